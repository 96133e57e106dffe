#pragma once
// The current input of one player body (or of a vehicle): move, look, jump and sprint. The
// body's input-action component (PlayerInput: keys and mouse) and the on-screen controls
// (through UICanvasControllerInput) both write here. Look is a rate (the on-screen stick:
// scaled by the frame time where it is read) unless lookIsDelta says it is a distance the
// mouse moved this frame (then it is used as it is). With sprintToggle on (touch screens)
// every sprint call flips sprinting; otherwise sprinting follows the key.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/Image.h"

class MoviraInputs : public engine::Behaviour {
public:
    engine::Vec2 move{0.0f};
    engine::Vec2 look{0.0f};
    bool jump = false;
    bool sprint = false;
    bool analogMovement = false;
    bool cursorLocked = true;
    bool cursorInputForLook = true;
    bool sprintToggle = false;
    engine::Ref<engine::ui::Image> SprintBtn;
    std::string SprintOffBG, SprintOnBG;
    bool lookIsDelta = false;

    template <class V>
    void Visit(V& v) {
        v("analogMovement", analogMovement);
        v("cursorLocked", cursorLocked);
        v("cursorInputForLook", cursorInputForLook);
        v("SprintBtn", SprintBtn);
        v("SprintOffBG", SprintOffBG);
        v("SprintOnBG", SprintOnBG);
    }

    void MoveInput(engine::Vec2 newMoveDirection) { move = newMoveDirection; }
    // A look rate (on-screen controls).
    void LookInput(engine::Vec2 newLookDirection) {
        look = newLookDirection;
        lookIsDelta = false;
    }
    // A look distance moved this frame (the mouse).
    void LookDelta(engine::Vec2 delta) {
        look = delta;
        lookIsDelta = true;
    }
    void JumpInput(bool newJumpState) { jump = newJumpState; }
    void SprintInput(bool newSprintState);
    void SetCursorState(bool newState);
    // Everything released (a menu took over or the player was placed).
    void Clear() {
        move = look = engine::Vec2(0.0f);
        jump = false;
    }

    void Start() override;
};
