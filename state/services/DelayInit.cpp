/*
 * Registers DelayInit as a component and adds no behaviour to it.
 */
#include "state/services/DelayInit.h"

#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Gameplay {
GRIYA_COMPONENT(DelayInit);
}  // namespace Wiskara::Gameplay
