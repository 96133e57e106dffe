/*
 * Keeps a per-run table from menu name to opener; Register fills it, and Has and Open treat a name
 * stored with an empty function like one that was not registered.
 */
#include "story/menus/NamedMenus.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/base/PerRun.h"

namespace griya::story {
namespace {
engine::PerRun<std::map<std::string, std::function<void()>, std::less<>>> openers;
}  // namespace

void NamedMenus::Register(const std::string& name, std::function<void()> open) { (*openers)[name] = std::move(open); }

bool NamedMenus::Has(const std::string& name) {
    // find, unlike the [] in Register, adds no blank entry for an unknown name.
    auto it = openers->find(name);
    return it != openers->end() && it->second;
}

bool NamedMenus::Open(const std::string& name) {
    auto it = openers->find(name);
    if (it == openers->end() || !it->second) {
        engine::Log::Error("No menu is registered under \"" + name + "\"");
        return false;
    }
    auto open = it->second;  // the opener may register again while it runs
    open();
    return true;
}

}  // namespace griya::story
