/*
 * Carries the player's graphics choices from OtherData to the renderer, the virtual cameras and
 * GraphicsOptions. Start launches Init, which waits, applies the stored values through the setters
 * and only then connects the controls. From there a control's change runs the same setter, which
 * stores the value, applies it and saves it once the run is old enough. A preset is a batch of
 * setter calls followed by a refresh of the controls, while a single manual change moves the
 * preset dropdown to entry 3.
 */
#include "state/settings/SettingGraphics.h"

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "state/data/OtherData.h"
#include "state/settings/GraphicsOptions.h"

GRIYA_COMPONENT(SettingGraphics);

using Solvane::Data::OtherData;
using griya::state::AntiAliasing;
using griya::state::GraphicsOptions;

void SettingGraphics::Start() { StartCoroutine(Init()); }

engine::Routine SettingGraphics::Init() {
    co_yield engine::WaitForSeconds{2.0f};
    // The stored values are shown and applied before the listeners below exist, so start-up does
    // not pass through the change handlers.
    data = Instance::Get<OtherData>();
    UpdateSlider();
    SetRenderResolution(data->renderResolutionValue);
    SetRenderDistance(data->renderDistanceValue);
    SetLODBias(data->lodBiasValue);
    SetPedestrianAmount(data->pedestrianAmountValue);
    SetTrafficAmount(data->trafficAmountValue);
    SetAntiAliasing(data->antiAlias);
    engine::Ref<SettingGraphics> self(this);
    // Entry 3 lies past the three presets 0 to 2 and stands for a custom mix. It is set without
    // notifying, so SetQualityPreset does not run in answer.
    auto custom = [self] {
        if (self && self->dropdownPreset) self->dropdownPreset->SetValueWithoutNotify(3);
    };
    // The engine's slider reports each value change, not its release: the change is the
    // release here.
    if (sliderRenderResolution)
        sliderRenderResolution->onValueChanged.AddListener(this, [self](float) {
            if (self) self->OnSliderRenderScaleReleased();
        });
    if (sliderRenderDistance)
        sliderRenderDistance->onValueChanged.AddListener(this, [self, custom](float v) {
            if (!self) return;
            self->SetRenderDistance(v);
            custom();
        });
    // Binds one slider to a setter that takes a step number. The cast drops the fraction, so 1.9
    // becomes step 1. The member pointer is captured by value because the handler outlives this
    // lambda.
    auto bindInt = [this, self, custom](engine::Ref<engine::ui::Slider>& s, void (SettingGraphics::*fn)(int)) {
        if (s) s->onValueChanged.AddListener(this, [self, custom, fn](float v) {
            if (!self) return;
            (self.get()->*fn)(static_cast<int>(v));
            custom();
        });
    };
    bindInt(sliderLOD, &SettingGraphics::SetLODBias);
    bindInt(sliderPedestrian, &SettingGraphics::SetPedestrianAmount);
    bindInt(sliderTraffic, &SettingGraphics::SetTrafficAmount);
    if (dropdownAntiAliasing)
        dropdownAntiAliasing->onValueChanged.AddListener(this, [self, custom](int i) {
            if (!self) return;
            self->SetAntiAliasing(i);
            custom();
        });
    if (dropdownPreset)
        dropdownPreset->onValueChanged.AddListener(this, [self](int i) {
            if (self) self->SetQualityPreset(i);
        });
    // The dropdown starts on the custom entry even if the stored values match a preset, since no
    // preset number is read from OtherData.
    if (dropdownPreset) dropdownPreset->SetValueWithoutNotify(3);
    initialised_ = true;
}

void SettingGraphics::OnDestroy() {
    // The listeners are bound to this component's life, so they end with it.
}

// Called last by the setters. In a scene started later in the run the 3 s are already over, so
// Init's own setter calls save as well.
void SettingGraphics::SaveIfPastStartup() {
    if (engine::Time::realtimeSinceStartup > 3.0) data->Save();
}

// Maps the slider value linearly onto the scale range. With a slider from 0 to 10 and the default
// limits, 7 gives 0.1 + 0.9 / 10 * 7 = 0.73.
void SettingGraphics::SetRenderResolution(float v) {
    // A setter can be called before Init has fetched the data, so it looks it up on first use.
    if (!data) data = Instance::Get<OtherData>();
    data->renderResolutionValue = v;
    engine::RenderSettings::Current().renderScale =
        minRenderScale + (maxRenderScale - minRenderScale) / Span(sliderRenderResolution) * v;
    SaveIfPastStartup();
}

void SettingGraphics::SetRenderDistance(float v) {
    if (!data) data = Instance::Get<OtherData>();
    data->renderDistanceValue = v;
    // With a slider from 0 to 1 and the default limits, 0.5 gives 50 + 450 * 0.5 = 275.
    float far = minCamDistance + (maxCamDistance - minCamDistance) / Span(sliderRenderDistance) * v;
    // This reaches the virtual cameras found at the moment of the call; one created afterwards is
    // not touched by it.
    for (auto* cam : engine::Runtime::Current().FindObjectsOfType<engine::VirtualCamera>(true)) cam->Lens.FarClipPlane = far;
    SaveIfPastStartup();
}

void SettingGraphics::SetLODBias(int i) {
    if (!data) data = Instance::Get<OtherData>();
    data->lodBiasValue = i;
    // Step 0 is low and 2 is high; any other value falls to medium. The two amount setters below
    // choose in the same way.
    engine::RenderSettings::Current().lodBias = i == 0 ? lODBiasLow : i == 2 ? lODBiasHigh : lODBiasMed;
    SaveIfPastStartup();
}

void SettingGraphics::SetPedestrianAmount(int i) {
    if (!data) data = Instance::Get<OtherData>();
    data->pedestrianAmountValue = i;
    pedestrianAmount = i == 0 ? pedestrianAmountLow : i == 2 ? pedestrianAmountHigh : pedestrianAmountMed;
    // The step number goes to the saved data, but the spawner's cap is the amount it stands for:
    // with the defaults, step 2 is stored as 2 and published as 20.
    GraphicsOptions::Current().pedestrianAmount = pedestrianAmount;
    SaveIfPastStartup();
}

void SettingGraphics::SetTrafficAmount(int i) {
    if (!data) data = Instance::Get<OtherData>();
    data->trafficAmountValue = i;
    trafficAmount = i == 0 ? trafficAmountLow : i == 2 ? trafficAmountHigh : trafficAmountMed;
    GraphicsOptions::Current().trafficAmount = trafficAmount;
    SaveIfPastStartup();
}

void SettingGraphics::SetAntiAliasing(int i) {
    if (!data) data = Instance::Get<OtherData>();
    data->antiAlias = i;
    auto& g = GraphicsOptions::Current();
    // The cast is valid just for 0 to 3, the values AntiAliasing defines. Outside that range the
    // rendering options keep their previous values.
    if (i >= 0 && i <= 3) {
        g.postProcessing = i != 0;
        g.antiAliasing = static_cast<AntiAliasing>(i);
        // The window build draws every choice as multisampling of rising sample counts.
        engine::RenderSettings::Current().msaaSamples = i == 0 ? 1 : i == 1 ? 2 : i == 2 ? 4 : 8;
    }
    SaveIfPastStartup();
}

void SettingGraphics::SetQualityPreset(int i) {
    // An index outside the presets changes no graphics value; it is merely shown in the dropdown.
    // Choosing the custom entry, 3, ends here.
    if (i > 2 || i < 0) {
        if (dropdownPreset) dropdownPreset->SetValueWithoutNotify(i);
        return;
    }
    // The tables can be replaced with shorter ones, so a preset without an entry takes the
    // fallback. With only two render scales, preset 2 uses 9.0.
    auto at = [i](const auto& table, auto fallback) {
        return static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : fallback;
    };
    SetRenderResolution(at(preset_RenderScale, 9.0f));
    SetRenderDistance(at(preset_CamDistance, 0.8f));
    SetLODBias(at(preset_LODBias, 2));
    SetPedestrianAmount(at(preset_PedestrianAmount, 1));
    SetTrafficAmount(at(preset_TrafficAmount, 1));
    SetAntiAliasing(at(preset_AntiAliasingIndex, 3));
    // The setters do not move the controls. Refreshing them without notifying keeps their handlers
    // from marking the preset just chosen as custom.
    UpdateSlider();
}

// Reads the slider again instead of taking the reported value, then marks the mix as custom.
void SettingGraphics::OnSliderRenderScaleReleased() {
    if (sliderRenderResolution) SetRenderResolution(sliderRenderResolution->value());
    if (dropdownPreset) dropdownPreset->SetValueWithoutNotify(3);
}

// Copies the stored values into the controls silently; had they notified, each control would call
// its setter again.
void SettingGraphics::UpdateSlider() {
    if (!data) data = Instance::Get<OtherData>();
    if (sliderRenderResolution) sliderRenderResolution->SetValueWithoutNotify(data->renderResolutionValue);
    if (sliderRenderDistance) sliderRenderDistance->SetValueWithoutNotify(data->renderDistanceValue);
    if (sliderLOD) sliderLOD->SetValueWithoutNotify(static_cast<float>(data->lodBiasValue));
    if (sliderPedestrian) sliderPedestrian->SetValueWithoutNotify(static_cast<float>(data->pedestrianAmountValue));
    if (sliderTraffic) sliderTraffic->SetValueWithoutNotify(static_cast<float>(data->trafficAmountValue));
    if (dropdownAntiAliasing) dropdownAntiAliasing->SetValueWithoutNotify(data->antiAlias);
}
