/*
 * Passes the brand type and its cinema variant to the content definitions macro.
 */
#include "market/kios/KiosInfo.h"

#include "engine/content/ContentTypes.h"

GRIYA_DEFINITIONS(KiosInfo);
GRIYA_DEFINITIONS(BioskopInfo);
