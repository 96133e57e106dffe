#pragma once
// Menus that other parts of the game open by name, without knowing the menu's class: a
// conversation's answer opens the furniture shop ("FurnitureMarketMenu"), a scene trigger a
// shop. The menu files itself when it is created (usually in Awake) with the call that
// shows it; a name filed again replaces the earlier entry, and a menu that has gone is
// shown no more. The names are per run.
#include <functional>
#include <string>
#include <string_view>

namespace Solvane::UI {
class MenuController;
}

namespace griya::state {

void FileNamedMenu(std::string name, Solvane::UI::MenuController& menu, std::function<void()> show);
// Shows the menu filed under `name`; false when there is none (or it has gone).
bool ShowNamedMenu(std::string_view name);

}  // namespace griya::state
