/*
 * Registers DialogueMenu as a component and defines nothing else for it.
 */
#include "state/services/DialogueMenu.h"

#include "engine/content/ComponentRegistry.h"

namespace Wiskara::Gameplay {
GRIYA_COMPONENT(DialogueMenu);
}  // namespace Wiskara::Gameplay
