#pragma once
// What a surface looks like: a colour and an optional texture slot. Textures are named by
// content key; until art exists the window build draws the colour alone.
#include <string>

#include "engine/base/Color.h"

namespace engine {

struct Material {
    Color color = Color::White();
    std::string texture;  // content key of the texture, empty for none

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("texture", texture);
    }
    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
