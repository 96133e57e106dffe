#pragma once
// The HUD minimap: it projects its markers like the full map and every frame slides its map
// image so that the first active tracked marker sits at its centre; with none active the
// image stays where it is.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "world/map/Map.h"

class MapMarker;

class MiniMap : public engine::Behaviour, public Map {
public:
    std::vector<engine::Ref<MapMarker>> Markers;
    std::vector<engine::Ref<MapMarker>> TrackedMarkers;
    engine::Ref<engine::Transform> MapImage;
    engine::Vec2 worldScale{100.0f, 100.0f};
    engine::Vec2 worldOffset{50.0f, 50.0f};

    template <class V>
    void Visit(V& v) {
        v("Markers", Markers);
        v("TrackedMarkers", TrackedMarkers);
        v("Map", MapImage);
        v("worldScale", worldScale);
        v("worldOffset", worldOffset);
    }

    engine::Vec2 WorldScale() const override { return worldScale; }
    void SetWorldScale(engine::Vec2 s) override { worldScale = s; }
    engine::Vec2 WorldOffset() const override { return worldOffset; }
    void SetWorldOffset(engine::Vec2 o) override { worldOffset = o; }

    void Awake() override;
    void LateUpdate() override;
};
