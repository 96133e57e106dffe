#pragma once
// The gameplay scene's conversation service (the core library's DialogueManager).
#include "core/dialogue/DialogueManager.h"

namespace Wiskara::Gameplay {

class DialogueMenu : public Solvane::Gameplay::Dialogue::DialogueManager {};

}  // namespace Wiskara::Gameplay
