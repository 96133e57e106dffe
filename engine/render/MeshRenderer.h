#pragma once
// Draws one primitive shape with a material at its object's transform. Headless runs keep
// the data only; the window build reads every enabled renderer each frame.
#include "engine/base/Component.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    Material material;
    bool castShadows = true;

    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, Color color = Color::White()) : primitive(type) {
        material.color = color;
    }

    template <class V>
    void Visit(V& v) {
        v("primitive", primitive);
        v("material", material);
        v("castShadows", castShadows);
    }
};

}  // namespace engine
