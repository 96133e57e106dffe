#pragma once
// Lighting and shadow on or off: ambient colour and the sun light.
#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/ui/Toggle.h"

class SettingLightingDanShadow : public engine::Behaviour {
public:
    engine::Color ambientColorOff{0.35f, 0.37f, 0.42f, 1.0f};  // goes with lighting on
    engine::Color ambientColorOn{0.75f, 0.75f, 0.75f, 1.0f};   // goes with lighting off
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::GameObject> directionalLighting;

    void Start() override;
    void Toggle();
    void SetLightingShadowHigh();
    void SetLightingShadowLow();

    template <class V>
    void Visit(V& v) {
        v("ambientColorOff", ambientColorOff);
        v("ambientColorOn", ambientColorOn);
        v("toggle", toggle);
        v("directionalLighting", directionalLighting);
    }
};
