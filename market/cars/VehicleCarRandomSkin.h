#pragma once
// Gives a visitor car one of its bodies, drawn uniformly, one frame after the car starts: what
// stands under SkinParent is replaced by a copy of the drawn body. ToggleVisual shows or hides
// every renderer of the body, inactive ones included.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"

class VehicleCarRandomSkin : public engine::Behaviour {
public:
    std::vector<engine::content::Prefab> carSkins;
    engine::Ref<engine::Transform> SkinParent;
    template <class V>
    void Visit(V& v) {
        v("carSkins", carSkins);
        v("SkinParent", SkinParent);
    }

    void Start() override;
    // The body placed, or null when there is none to place.
    engine::GameObject* ChangeSkin();
    void ToggleVisual(bool ShowVisual);
};
