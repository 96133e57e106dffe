#pragma once
// A body's input-action component: the keyboard and mouse actions of the engine's action
// map (WASD move, mouse look while the cursor is locked, Space jump, Left Shift sprint)
// delivered to the body's MoviraInputs when they change, as action callbacks arrive. Mouse
// look arrives as a distance. Switched off and on by the player rig.
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "world/player/MoviraInputs.h"

class PlayerInput : public engine::Behaviour {
public:
    engine::Ref<MoviraInputs> Inputs;  // the same object's when not set

    template <class V>
    void Visit(V& v) {
        v("Inputs", Inputs);
    }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vec2 lastMove_{0.0f};
    bool lookSent_ = false;
};
