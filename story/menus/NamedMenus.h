#pragma once
// Menus of the subsystems above the story (the store's shops) that story characters open by
// name: the menu's own code registers how it opens ("FurnitureMarketMenu"), a character names
// it in the scene. Opening a name nothing registered is an error line and does nothing.
#include <functional>
#include <string>

namespace griya::story {

class NamedMenus {
public:
    // A later registration of a name replaces the earlier; the list is per run.
    static void Register(const std::string& name, std::function<void()> open);
    static bool Has(const std::string& name);
    // False when no menu of that name is registered.
    static bool Open(const std::string& name);
};

}  // namespace griya::story
