#include "site/rubbish/RubbishWorkLists.h"

#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/rubbish/InteractableRubbish.h"

// Scenes place the shared lists as objects of their own, so the pieces, the setter and the
// cleaners of a plot group can name them.
GRIYA_COMPONENT(SampahListVar);
GRIYA_COMPONENT(ListKavlingRubishVar);
