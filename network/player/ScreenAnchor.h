#pragma once
// Keeps the widgets of a canvas over a point in the world: canvases draw on the screen, so a
// player's name tag and chat bubble are placed each frame where the point above the player
// shows through the main camera, and the canvas is not drawn while that point is behind it.
// Each direct child keeps its own size and pivot; only its anchors follow the point.
#include "engine/base/Component.h"
#include "engine/base/Transform.h"

class ScreenAnchor : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Target;

    template <class V>
    void Visit(V& v) {
        v("Target", Target);
    }

    void LateUpdate() override;
};
