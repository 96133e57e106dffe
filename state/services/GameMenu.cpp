/*
 * Registers GameMenu as a component; its behaviour comes from Menu.
 */
#include "state/services/GameMenu.h"

#include "core/ui/MenuController.h"
#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Gameplay {
GRIYA_COMPONENT(GameMenu);
}  // namespace Wiskara::Gameplay
