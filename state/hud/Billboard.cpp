#include "state/hud/Billboard.h"

#include "engine/base/Math.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(Billboard);

void Billboard::Update() {
    if (--UpdateTime >= 0) return;
    UpdateTime = 2;
    if (!Cam) return;
    // Forward points away from the camera, so the face looks at it.
    transform().SetRotation(engine::math::LookRotation(transform().position() - Cam->position(), engine::math::Up()));
}
