#pragma once
// A menu of the gameplay scene (the core library's Menu, as a game-side component).
#include "core/ui/Menu.h"

namespace Wiskara::Gameplay {

class GameMenu : public Solvane::UI::Menu {};

}  // namespace Wiskara::Gameplay
