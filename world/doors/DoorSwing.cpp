/*
 * Turns the leaf at a steady speed toward the angle the animator's bool asks for.
 */
#include "world/doors/DoorSwing.h"

#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(DoorSwing);

void DoorSwing::Update() {
    if (!Anim || !Leaf) return;
    const float target = Anim->GetBool("Open") ? OpenAngle : 0.0f;
    // At 95 degrees over 0.6 s, a 0.02 s frame turns about 3.2 degrees; zero seconds snaps.
    const float step = SwingSeconds > 0.0f ? std::abs(OpenAngle) * engine::Time::deltaTime / SwingSeconds : 1e9f;
    angle_ = engine::math::MoveTowards(angle_, target, step);
    Leaf->SetLocalRotation(engine::math::Euler(0.0f, angle_, 0.0f));
}
