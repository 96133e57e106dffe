#pragma once
// The one forwarder through which the on-screen controls feed whichever body or vehicle is
// in control; the player rig points it at the current one.
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "world/player/MoviraInputs.h"

class UICanvasControllerInput : public engine::Behaviour {
public:
    engine::Ref<MoviraInputs> moviraInputs;

    template <class V>
    void Visit(V& v) {
        v("moviraInputs", moviraInputs);
    }

    void VirtualMoveInput(engine::Vec2 v) {
        if (moviraInputs) moviraInputs->MoveInput(v);
    }
    void VirtualLookInput(engine::Vec2 v) {
        if (moviraInputs) moviraInputs->LookInput(v);
    }
    void VirtualJumpInput(bool state) {
        if (moviraInputs) moviraInputs->JumpInput(state);
    }
    void VirtualSprintInput(bool state) {
        if (moviraInputs) moviraInputs->SprintInput(state);
    }
};
