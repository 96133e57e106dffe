/*
 * Holds the ranges, step values and preset tables that turn a control's position into a graphics
 * value, together with the controls themselves. Visit exposes these by name, while the setters
 * work on the shared OtherData pointer and the private helpers handle timing and slider scaling.
 * The controls are optional: the setters also work without them.
 */
#pragma once
// Graphics options: render scale, view distance, level of detail, pedestrian and traffic
// amounts, anti-aliasing and quality presets. Applied 2 s after the scene starts; a change
// in the first 3 s of the run is applied but not saved (the start-up application itself).
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/Routine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine
namespace Solvane::Data {
// A forward declaration is enough here, as the header holds just a pointer; the source file
// includes the full type.
class OtherData;
}

class SettingGraphics : public engine::Behaviour {
public:
    // Ends of the linear range that the render scale slider covers.
    float minRenderScale = 0.1f, maxRenderScale = 1.0f;
    // Far clip plane distances at the two ends of the view distance slider.
    float minCamDistance = 50.0f, maxCamDistance = 500.0f;
    // The low, medium and high biases all start at 0, so the three steps differ only once other
    // values are set.
    float lODBiasLow = 0.0f, lODBiasMed = 0.0f, lODBiasHigh = 0.0f;
    int pedestrianAmountLow = 0, pedestrianAmountMed = 10, pedestrianAmountHigh = 20;
    int trafficAmountLow = 0, trafficAmountMed = 10, trafficAmountHigh = 20;
    // In the preset tables the position is the preset number. These entries are slider values, not
    // scales: 9 is passed to SetRenderResolution, which converts it.
    std::vector<float> preset_RenderScale = {4, 7, 9};
    // Slider values too: with a slider from 0 to 1, 0.2 means a distance of 140.
    std::vector<float> preset_CamDistance = {0.2f, 0.5f, 0.8f};
    // Entries here and in the two amount tables are step numbers 0 to 2, not the biases or amounts
    // themselves.
    std::vector<int> preset_LODBias = {0, 1, 2};
    std::vector<int> preset_PedestrianAmount = {0, 1, 2};
    std::vector<int> preset_TrafficAmount = {0, 1, 2};
    // Values of AntiAliasing; the highest preset goes from FXAA straight to TAA and passes over 2,
    // SMAA.
    std::vector<int> preset_AntiAliasingIndex = {0, 1, 3};

    engine::Ref<engine::ui::Slider> sliderRenderResolution, sliderRenderDistance, sliderLOD, sliderPedestrian,
        sliderTraffic;
    engine::Ref<engine::ui::Dropdown> dropdownPreset, dropdownAntiAliasing;

    // The amounts last chosen by the setters. They are results, not settings, so Visit leaves them
    // out.
    int pedestrianAmount = 0;
    int trafficAmount = 0;

    void Start() override;
    void OnDestroy() override;

    void SetRenderResolution(float sliderValue);
    void SetRenderDistance(float sliderValue);
    void SetLODBias(int dropdownValue);
    void SetPedestrianAmount(int dropdownValue);
    void SetTrafficAmount(int dropdownValue);
    void SetAntiAliasing(int dropdownValue);
    void SetQualityPreset(int indexPreset);
    void OnSliderRenderScaleReleased();
    void UpdateSlider();

    template <class V>
    void Visit(V& v) {
        v("minRenderScale", minRenderScale);
        v("maxRenderScale", maxRenderScale);
        v("minCamDistance", minCamDistance);
        v("maxCamDistance", maxCamDistance);
        v("lODBiasLow", lODBiasLow);
        v("lODBiasMed", lODBiasMed);
        v("lODBiasHigh", lODBiasHigh);
        v("pedestrianAmountLow", pedestrianAmountLow);
        v("pedestrianAmountMed", pedestrianAmountMed);
        v("pedestrianAmountHigh", pedestrianAmountHigh);
        v("trafficAmountLow", trafficAmountLow);
        v("trafficAmountMed", trafficAmountMed);
        v("trafficAmountHigh", trafficAmountHigh);
        v("preset_RenderScale", preset_RenderScale);
        v("preset_CamDistance", preset_CamDistance);
        v("preset_LODBias", preset_LODBias);
        v("preset_PedestrianAmount", preset_PedestrianAmount);
        v("preset_TrafficAmount", preset_TrafficAmount);
        v("preset_AntiAliasingIndex", preset_AntiAliasingIndex);
        v("sliderRenderResolution", sliderRenderResolution);
        v("sliderRenderDistance", sliderRenderDistance);
        v("dropdownPreset", dropdownPreset);
        v("sliderLOD", sliderLOD);
        v("sliderPedestrian", sliderPedestrian);
        v("sliderTraffic", sliderTraffic);
        v("dropdownAntiAliasing", dropdownAntiAliasing);
    }

private:
    engine::Routine Init();
    void SaveIfPastStartup();
    // Length of the slider's range, used as a divisor. A missing slider or one with equal ends
    // gives 1, which avoids a division by zero.
    static float Span(const engine::Ref<engine::ui::Slider>& s) {
        return s && s->maxValue != s->minValue ? s->maxValue - s->minValue : 1.0f;
    }
    // Null until Init or the first setter call fetches it.
    Solvane::Data::OtherData* data = nullptr;
    std::vector<engine::ListenerId> handlers_;
    bool initialised_ = false;
};
