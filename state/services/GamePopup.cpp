/*
 * Registers GamePopup as a component; its behaviour comes from PopupMenu.
 */
#include "state/services/GamePopup.h"

#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Gameplay {
GRIYA_COMPONENT(GamePopup);
}  // namespace Wiskara::Gameplay
