#pragma once
// What a surface looks like: a colour and an optional picture (a key of TextureLibrary) that
// the colour tints, repeated `tiling` times per metre of the surface along each direction.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

struct Material {
    Color color = Color::White();
    std::string texture;  // content key of the texture, empty for none
    Vec2 tiling{1.0f, 1.0f};

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("texture", texture);
        v("tiling", tiling);
    }
    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
