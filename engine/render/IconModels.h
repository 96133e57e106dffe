#pragma once
// Which model a sprite key is pictured from. Game code installs the lookup (a sprite key to
// a prefab key); the window build renders that model off-screen on first use, keeps the
// picture, and draws it wherever an image shows the sprite.
#include <functional>
#include <string>

namespace engine {

class IconModels {
public:
    using Lookup = std::function<std::string(const std::string& sprite)>;
    static void SetLookup(Lookup lookup);
    // The prefab key a sprite is pictured from; empty when none is known.
    static std::string ModelOf(const std::string& sprite);
};

}  // namespace engine
