/*
 * Switches between two lighting set-ups, each an ambient colour paired with the directional light
 * on or off. Start and the toggle's listener both go through Toggle, which applies the state and
 * stores it.
 */
#include "state/settings/SettingLightingDanShadow.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(SettingLightingDanShadow);

using Solvane::Data::OtherData;

void SettingLightingDanShadow::Start() {
    auto* data = Instance::Get<OtherData>();
    engine::Ref<SettingLightingDanShadow> self(this);
    if (toggle) {
        // Set silently, so the handler does not run before the explicit call below.
        toggle->SetIsOnWithoutNotify(data->lightingEnabled);
        toggle->onValueChanged.AddListener(this, [self](bool) {
            if (self) self->Toggle();
        });
    }
    // Applies the saved state to the scene; this also writes the same value back.
    Toggle();
}

void SettingLightingDanShadow::Toggle() {
    auto* data = Instance::Get<OtherData>();
    // Without a toggle control the saved flag is applied again, not flipped.
    bool on = toggle ? toggle->isOn() : data->lightingEnabled;
    if (on) SetLightingShadowHigh();
    else SetLightingShadowLow();
    data->lightingEnabled = on;
    data->Save();
}

void SettingLightingDanShadow::SetLightingShadowHigh() {
    engine::RenderSettings::Current().ambientLight = ambientColorOff;
    if (directionalLighting) directionalLighting->SetActive(true);
}

void SettingLightingDanShadow::SetLightingShadowLow() {
    engine::RenderSettings::Current().ambientLight = ambientColorOn;
    if (directionalLighting) directionalLighting->SetActive(false);
}
