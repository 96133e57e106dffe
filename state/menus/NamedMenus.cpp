/*
 * Keeps a per-run table from names to menus and the calls that show them. FileNamedMenu writes an
 * entry, and ShowNamedMenu runs its call only while the menu still exists.
 */
#include "state/menus/NamedMenus.h"

#include <map>

#include "core/ui/MenuController.h"
#include "engine/base/Log.h"
#include "engine/base/PerRun.h"

namespace griya::state {

namespace {
struct Entry {
    engine::Ref<Solvane::UI::MenuController> menu;
    std::function<void()> show;
};
// std::less<> lets find take a string_view without building a string.
engine::PerRun<std::map<std::string, Entry, std::less<>>> g_menus;
}  // namespace

void FileNamedMenu(std::string name, Solvane::UI::MenuController& menu, std::function<void()> show) {
    (*g_menus)[std::move(name)] = Entry{engine::Ref<Solvane::UI::MenuController>(&menu), std::move(show)};
}

bool ShowNamedMenu(std::string_view name) {
    auto& menus = *g_menus;
    auto it = menus.find(name);
    // The menu test comes before the call because show may use a menu that is gone; an empty show
    // is turned away too, since calling it would throw.
    if (it == menus.end() || !it->second.menu || !it->second.show) {
        engine::Log::Warning("No menu is filed under \"" + std::string(name) + "\"");
        return false;
    }
    it->second.show();
    return true;
}

}  // namespace griya::state
