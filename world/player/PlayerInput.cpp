/*
 * Polls the action map each frame and passes on changes, so what the on-screen controls wrote
 * survives while keys and mouse are idle.
 */
#include "world/player/PlayerInput.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"

GRIYA_COMPONENT(PlayerInput);

void PlayerInput::Awake() {
    if (!Inputs) Inputs = GetComponent<MoviraInputs>();
}

void PlayerInput::OnDisable() {
    // Forgotten on disable, so a key still held counts as a change and is sent again once enabled.
    lastMove_ = engine::Vec2(0.0f);
    lookSent_ = false;
}

void PlayerInput::Update() {
    if (!Inputs) return;
    auto& input = engine::Input::Current();
    const engine::ActionMap& actions = input.Actions();
    const engine::Vec2 move = actions.move();
    if (move != lastMove_) {
        Inputs->MoveInput(move);
        lastMove_ = move;
    }
    // The mouse moved this frame: a distance. Screen y grows upward and a positive pitch
    // looks down, so the vertical motion is turned round.
    engine::Vec2 look(0.0f);
    if (input.cursorLocked()) {
        const engine::Vec2 m = input.MouseMotion() * actions.mouseLookScale;
        look = {m.x, -m.y};
    }
    if (Inputs->cursorInputForLook && (look != engine::Vec2(0.0f) || lookSent_)) {
        Inputs->LookDelta(look);
        // Lets one zero through after the last motion, so the view stops turning; then look is
        // left alone.
        lookSent_ = look != engine::Vec2(0.0f);
    }
    const auto& jump = actions.Get(engine::InputAction::Jump);
    if (jump.wasPressedThisFrame) Inputs->JumpInput(true);
    else if (jump.wasReleasedThisFrame) Inputs->JumpInput(false);
    const auto& sprint = actions.Get(engine::InputAction::Sprint);
    // In toggle mode a release is dropped, or it would flip sprint straight back.
    if (sprint.wasPressedThisFrame) Inputs->SprintInput(true);
    else if (sprint.wasReleasedThisFrame && !Inputs->sprintToggle) Inputs->SprintInput(false);
}
