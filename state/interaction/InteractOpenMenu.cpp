/*
 * Opens its popup directly through MenuManager and never touches InteractionManager, so the object
 * can be used again while its offer lasts.
 */
#include "state/interaction/InteractOpenMenu.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Interaction {

GRIYA_COMPONENT(InteractOpenMenu);

void InteractOpenMenu::Interact() {
    using Solvane::UI::MenuManager;
    using Solvane::UI::PopupMenuType;
    if (!Icon.empty()) MenuManager::Popup(PopupMenuType::Icon, Title, Message, Icon);
    else MenuManager::Popup(PopupMenuType::Text, Title, Message);
}

}  // namespace Wiskara::Interaction
