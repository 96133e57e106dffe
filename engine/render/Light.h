#pragma once
// A light. The window build draws with the first enabled directional light as the sun:
// its forward is the direction the light travels.
#include "engine/data/Visit.h"
#include "engine/base/Color.h"
#include "engine/base/Component.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float shadowStrength = 1.0f;  // 0 no shadow .. 1 full shadow
    float range = 10.0f;          // point lights only

    template <class V>
    void Visit(V& v) {
        v("lightType", type);  // "type" names the component itself in scene documents
        v("color", color);
        v("intensity", intensity);
        v("shadowStrength", shadowStrength);
        v("range", range);
    }

    // The first enabled directional light in the scene, or null.
    static Light* Sun();
};

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::LightType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Directional", 0}, {"Point", 1}};
        return n;
    }
};
