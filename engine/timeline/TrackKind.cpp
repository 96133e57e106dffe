/*
 * Keeps a map from names to factories; a lookup by name runs the factory, so each call gets
 * whatever it makes.
 */
#include "engine/timeline/TrackKind.h"

namespace engine {

std::map<std::string, std::function<std::unique_ptr<TrackKind>()>>& TrackKinds::Table() {
    // Built on the first call, so registering during static initialisation finds a ready map.
    static std::map<std::string, std::function<std::unique_ptr<TrackKind>()>> table;
    return table;
}

void TrackKinds::Register(const std::string& name, std::function<std::unique_ptr<TrackKind>()> factory) {
    Table()[name] = std::move(factory);
}

bool TrackKinds::Has(const std::string& name) { return Table().count(name) != 0; }

std::unique_ptr<TrackKind> TrackKinds::Make(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

}  // namespace engine
