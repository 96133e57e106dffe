#pragma once
// The full map: a menu whose markers project through (worldScale, worldOffset). It always
// opens at zoom 1 (the slider moved there quietly); while open, the zoom pivot's scale
// eases toward the slider's zoom by clamp01(5 x frame time) of the gap each frame.
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "world/map/Map.h"

class MapMarker;

class MapMenu : public Solvane::UI::MenuController, public Map {
public:
    std::vector<engine::Ref<MapMarker>> Markers;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::Transform> ZoomPivot;
    engine::Vec2 worldScale{100.0f, 100.0f};
    engine::Vec2 worldOffset{50.0f, 50.0f};
    engine::Ref<engine::ui::Slider> ZoomSlider;
    // The HUD button that opens the map, and the map's close button.
    engine::Ref<engine::ui::Button> OpenButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Markers", Markers);
        v("Menu", Menu);
        v("ZoomPivot", ZoomPivot);
        v("worldScale", worldScale);
        v("worldOffset", worldOffset);
        v("ZoomSlider", ZoomSlider);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
    }

    float CurrentZoom = 1.0f;

    engine::Vec2 WorldScale() const override { return worldScale; }
    void SetWorldScale(engine::Vec2 s) override { worldScale = s; }
    engine::Vec2 WorldOffset() const override { return worldOffset; }
    void SetWorldOffset(engine::Vec2 o) override { worldOffset = o; }

    static MapMenu* Main();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show();
    void Close();
    void SetZoom(float zoom) { CurrentZoom = zoom; }
};
