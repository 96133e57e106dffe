#pragma once
// The gameplay scene's popup (the core library's PopupMenu, as a game-side component).
#include "core/ui/PopupMenu.h"

namespace Wiskara::Gameplay {

class GamePopup : public ::PopupMenu {};

}  // namespace Wiskara::Gameplay
