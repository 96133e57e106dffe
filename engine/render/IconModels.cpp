/*
 * Keeps one process-wide lookup that SetLookup replaces; ModelOf returns an empty string until one
 * is installed, or for an empty sprite.
 */
#include "engine/render/IconModels.h"

namespace engine {

namespace {
IconModels::Lookup& Installed() {
    static IconModels::Lookup lookup;
    return lookup;
}
}  // namespace

void IconModels::SetLookup(Lookup lookup) { Installed() = std::move(lookup); }

std::string IconModels::ModelOf(const std::string& sprite) {
    const Lookup& lookup = Installed();
    return lookup && !sprite.empty() ? lookup(sprite) : std::string{};
}

}  // namespace engine
