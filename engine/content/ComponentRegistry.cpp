#include "engine/content/ComponentRegistry.h"

#include <cstdio>

namespace engine::content {

ComponentRegistry& ComponentRegistry::Instance() {
    // Made on first use, so registrations from static objects of any library find it ready.
    static ComponentRegistry registry;
    return registry;
}

std::string ComponentRegistry::ShortName(std::string_view qualified) {
    auto pos = qualified.rfind("::");
    if (pos != std::string_view::npos) qualified.remove_prefix(pos + 2);
    while (!qualified.empty() && qualified.front() == ' ') qualified.remove_prefix(1);
    return std::string(qualified);
}

bool ComponentRegistry::Add(ComponentType type) {
    if (auto it = byName_.find(type.name); it != byName_.end()) {
        if (it->second->type == type.type) return true;  // the same type again (a header included twice)
        // Registration runs before main, when the log may not be set up yet.
        std::fprintf(stderr, "engine: component name '%s' is registered by two types; the first is kept\n",
                     type.name.c_str());
        clashes_.push_back(type.name + ": registered by " + it->second->type.name() + " and by " + type.type.name());
        return false;
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    const ComponentType* p = owned.get();
    types_.push_back(std::move(owned));
    byName_.emplace(std::string_view(p->name), p);
    byType_.emplace(p->type, p);
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine::content
