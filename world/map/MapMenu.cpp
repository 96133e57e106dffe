/*
 * Awake registers the menu for Main and gives itself to its markers as both map and lifetime host.
 * Start wires the slider and buttons, whose listeners hold a reference and do nothing once the
 * menu is gone. The slider only sets CurrentZoom; Update does the scaling.
 */
#include "world/map/MapMenu.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "world/map/MapMarker.h"

GRIYA_COMPONENT(MapMenu);

MapMenu* MapMenu::Main() { return Instance::Has<MapMenu>() ? Instance::Get<MapMenu>() : nullptr; }

void MapMenu::Awake() {
    Instance::Set(this);
    for (auto& m : Markers)
        if (m) m->SetMap(this, this);
}

void MapMenu::Start() {
    const engine::Ref<MapMenu> self(this);
    if (ZoomSlider) ZoomSlider->onValueChanged.AddListener([self](float zoom) {
        if (self) self->SetZoom(zoom);
    });
    if (OpenButton) OpenButton->onClick.AddListener([self] {
        if (self) self->Show();
    });
    if (CloseButton) CloseButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
}

void MapMenu::Show() {
    ShowMenu(Menu.get());
    // Only the goal is set here; Update eases the pivot from whatever scale it was left at.
    CurrentZoom = 1.0f;
    if (ZoomSlider) ZoomSlider->SetValueWithoutNotify(1.0f);
}

void MapMenu::Close() { HideMenu(Menu.get()); }

void MapMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void MapMenu::Update() {
    if (!Active || !ZoomPivot) return;
    const engine::Vec3 scale = ZoomPivot->localScale();
    // A 0.02 s frame gives 0.1, so from scale 1 toward 2 the pivot reaches 1.1, then 1.19; the
    // clamp stops frames over 0.2 s from overshooting.
    const float t = std::clamp(engine::Time::deltaTime * 5.0f, 0.0f, 1.0f);
    ZoomPivot->SetLocalScale(scale + (engine::Vec3(CurrentZoom) - scale) * t);
}
