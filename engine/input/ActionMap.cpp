/*
 * Turns held keys, mouse motion and on-screen input into one state per action. Refresh gathers the
 * move sum, the held buttons and the look value, then stores them in states_ and finds press and
 * release edges by comparing with the previous call. Virtual values persist between calls until
 * set again or cleared.
 */
#include "engine/input/ActionMap.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"

namespace engine {

ActionMap::ActionMap() : bindings_(DefaultBindings()) {}

std::vector<KeyBinding> ActionMap::DefaultBindings() {
    return {
        {InputAction::Move, Key::W, {0, 1}},         {InputAction::Move, Key::S, {0, -1}},
        {InputAction::Move, Key::A, {-1, 0}},        {InputAction::Move, Key::D, {1, 0}},
        {InputAction::Move, Key::UpArrow, {0, 1}},   {InputAction::Move, Key::DownArrow, {0, -1}},
        {InputAction::Move, Key::LeftArrow, {-1, 0}}, {InputAction::Move, Key::RightArrow, {1, 0}},
        {InputAction::Jump, Key::Space},             {InputAction::Sprint, Key::LeftShift},
        {InputAction::Interact, Key::E},
    };
}

void ActionMap::SetVirtualButton(InputAction action, bool down) {
    int i = static_cast<int>(action);
    if (i >= 0 && i < kInputActionCount) virtualButtons_[i] = down;
}

// Wiping states_ gives no release edge, and a key still held counts as a fresh press at the next
// Refresh.
void ActionMap::Clear() {
    states_ = {};
    virtualButtons_ = {};
    virtualMove_ = virtualLook_ = Vec2(0.0f);
}

void ActionMap::Refresh(const Input& input) {
    Vec2 move(0.0f);
    // Works on a copy, so held keys add to the on-screen buttons without sticking in
    // virtualButtons_.
    std::array<bool, kInputActionCount> held = virtualButtons_;
    for (const KeyBinding& b : bindings_) {
        if (!input.IsKeyHeld(b.key)) continue;
        if (b.action == InputAction::Move) move += b.direction;
        else held[static_cast<int>(b.action)] = true;
    }
    // W + D gives (1, 1), scaled below to about (0.71, 0.71); a sum shorter than 1 keeps its
    // length.
    move += virtualMove_;
    // Two keys at once (W + D) must not walk faster than one.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);

    Vec2 look = virtualLook_;
    if (input.cursorLocked()) {
        // Screen y grows upward, so moving the mouse up looks up.
        Vec2 m = input.MouseMotion();
        look += m * mouseLookScale;
    }

    for (int i = 0; i < kInputActionCount; ++i) {
        auto a = static_cast<InputAction>(i);
        ActionState& s = states_[i];
        bool now;
        if (a == InputAction::Move) {
            s.value = move;
            now = move != Vec2(0.0f);
        } else if (a == InputAction::Look) {
            s.value = look;
            now = look != Vec2(0.0f);
        } else {
            now = held[i];
            s.value = Vec2(now ? 1.0f : 0.0f, 0.0f);
        }
        // Both edges need the old pressed value, so it is overwritten last.
        s.wasPressedThisFrame = now && !s.pressed;
        s.wasReleasedThisFrame = !now && s.pressed;
        s.pressed = now;
    }
}

}  // namespace engine
