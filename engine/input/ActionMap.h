#pragma once
// The player actions (move, look, jump, sprint, interact) and the one table that binds them
// to keys, the mouse and the on-screen controls. Game code reads actions, never raw keys,
// so keyboard, mouse and touch all reach it the same way.
#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/Key.h"

namespace engine {

class Input;

enum class InputAction { Move, Look, Jump, Sprint, Interact, Count };
inline constexpr int kInputActionCount = static_cast<int>(InputAction::Count);

struct ActionState {
    Vec2 value{0.0f};        // Move / Look: the 2D value; buttons: x is 1 while held
    bool pressed = false;    // held this frame
    bool wasPressedThisFrame = false;
    bool wasReleasedThisFrame = false;
};

// One key binding: a button action, or one direction of the move axis.
struct KeyBinding {
    InputAction action;
    Key key;
    Vec2 direction{0.0f};  // Move only
};

class ActionMap {
public:
    ActionMap();

    // The default bindings: WASD and arrows move, mouse moves look (while the cursor is
    // locked), Space jumps, Left Shift sprints, E interacts.
    static std::vector<KeyBinding> DefaultBindings();
    std::vector<KeyBinding>& Bindings() { return bindings_; }

    // Degrees of look per pixel of mouse travel.
    float mouseLookScale = 0.1f;

    // On-screen controls feed these; they add to the keys and the mouse.
    void SetVirtualMove(Vec2 v) { virtualMove_ = v; }
    void SetVirtualLook(Vec2 v) { virtualLook_ = v; }
    void SetVirtualButton(InputAction action, bool down);

    const ActionState& Get(InputAction a) const { return states_[static_cast<int>(a)]; }
    Vec2 move() const { return Get(InputAction::Move).value; }
    Vec2 look() const { return Get(InputAction::Look).value; }
    bool jump() const { return Get(InputAction::Jump).pressed; }
    bool sprint() const { return Get(InputAction::Sprint).pressed; }
    bool interact() const { return Get(InputAction::Interact).pressed; }

    // Recomputes every action from the input state of this frame (the Input service calls
    // it once a frame, after the raw state has been updated).
    void Refresh(const Input& input);
    void Clear();

private:
    std::vector<KeyBinding> bindings_;
    std::array<ActionState, kInputActionCount> states_{};
    std::array<bool, kInputActionCount> virtualButtons_{};
    Vec2 virtualMove_{0.0f};
    Vec2 virtualLook_{0.0f};
};

}  // namespace engine
