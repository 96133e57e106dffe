/*
 * Hands itself to its markers in Awake so they can project, then reads a tracked marker's result
 * back in LateUpdate to place the image.
 */
#include "world/map/MiniMap.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "world/map/MapMarker.h"

GRIYA_COMPONENT(MiniMap);

void MiniMap::Awake() {
    for (auto& m : Markers)
        if (m) m->SetMap(this, this);
}

void MiniMap::LateUpdate() {
    // After the markers' own updates, so the image follows this frame's position.
    if (!MapImage) return;
    for (auto& m : TrackedMarkers) {
        if (!m || !m->Active) continue;
        // The image moves opposite to the marker: one at (120, -40) puts it at (-120, 40).
        const engine::Vec2 at = -m->MapPosition();
        if (auto* rt = MapImage->gameObject().GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = at;
        MapImage->SetLocalPosition(engine::Vec3(at, 0.0f));
        return;
    }
}
