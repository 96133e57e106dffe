#pragma once
// The input state game code reads: keys, mouse, wheel, touches, typed text, the cursor
// lock, and the player actions (ActionMap). Back ends (the window, tests) queue events at
// any time; the frame's Input step applies them in order, so a key pressed before frame N
// reads as "down this frame" for all of frame N and as held after. A key or mouse button
// changes at most once a frame: a tap pressed and released between two frames is held for
// one frame and released at the next, so code that reads held keys or actions sees it
// once. Headless runs have the same state with nothing queued.
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom left
    Vec2 deltaPosition{0.0f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input : public RuntimeService {
public:
    Input();
    ~Input() override;

    static Input& Current() { return Runtime::Current().Get<Input>(); }

    // --- Reading (the current runtime's state)
    static bool GetKey(Key k) { return Current().held_[Index(k)]; }
    static bool GetKeyDown(Key k) { return Current().down_[Index(k)]; }
    static bool GetKeyUp(Key k) { return Current().up_[Index(k)]; }
    static bool anyKeyDown() { return Current().anyDown_; }
    static bool GetMouseButton(MouseButton b) { return Current().mouseHeld_[static_cast<int>(b)]; }
    static bool GetMouseButtonDown(MouseButton b) { return Current().mouseDown_[static_cast<int>(b)]; }
    static bool GetMouseButtonUp(MouseButton b) { return Current().mouseUp_[static_cast<int>(b)]; }
    static Vec2 mousePosition() { return Current().mousePosition_; }  // pixels, origin bottom left
    static Vec2 mouseDelta() { return Current().mouseDelta_; }        // pixels this frame
    static Vec2 mouseScrollDelta() { return Current().scroll_; }      // wheel notches this frame
    static int touchCount() { return static_cast<int>(Current().touches_.size()); }
    static const Touch& GetTouch(int i) { return Current().touches_.at(static_cast<size_t>(i)); }
    static const std::string& inputString() { return Current().text_; }  // UTF-8 typed this frame
    static ActionMap& Actions() { return Current().actions_; }
    static int screenWidth() { return Current().screenWidth_; }
    static int screenHeight() { return Current().screenHeight_; }

    // Instance readers, for code that holds a particular runtime's Input.
    bool IsKeyHeld(Key k) const { return held_[Index(k)]; }
    Vec2 MouseMotion() const { return mouseDelta_; }

    // --- Cursor: locked means hidden at the centre of the view, mouse motion turns the view.
    bool cursorLocked() const { return cursorLocked_; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    // The left mouse button acts as finger 0 (for the on-screen controls on a desktop).
    bool simulateTouchWithMouse = false;

    // --- Feeding (back ends and tests); applied at the next Input step, in order.
    void QueueKey(Key k, bool down);
    void QueueMouseButton(MouseButton b, bool down);
    void QueueMousePosition(Vec2 pixels);  // origin bottom left
    void QueueMouseMotion(Vec2 deltaPixels);
    void QueueScroll(Vec2 notches);
    void QueueText(std::string utf8);
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 pixels);
    // Focus left the window: everything held is released.
    void QueueReleaseAll();
    void SetScreenSize(int width, int height);

    // The Input step of the frame (also callable by hand in tools).
    void BeginFrame();

private:
    static int Index(Key k) {
        int i = static_cast<int>(k);
        return i >= 0 && i < kKeyCount ? i : 0;
    }
    struct KeyEvent { Key key; bool down; };
    struct ButtonEvent { MouseButton button; bool down; };
    struct PositionEvent { Vec2 pixels; };
    struct MotionEvent { Vec2 delta; };
    struct ScrollEvent { Vec2 notches; };
    struct TextEvent { std::string text; };
    struct TouchEvent { int finger; TouchPhase phase; Vec2 pixels; };
    struct ReleaseAllEvent {};
    using Event = std::variant<KeyEvent, ButtonEvent, PositionEvent, MotionEvent, ScrollEvent, TextEvent,
                               TouchEvent, ReleaseAllEvent>;

    // Applies one event, or moves it to `later` when its key or button has already changed
    // in this frame (it is applied at the next one, in its order).
    void Apply(const Event& e, std::vector<Event>& later);
    void SetKey(int index, bool down);
    void SetButton(int index, bool down);
    void TouchAt(int finger, TouchPhase phase, Vec2 pixels);

    std::vector<Event> queue_;
    std::array<bool, kKeyCount> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    // Keys and buttons whose events wait for the next frame, so their order is kept.
    std::array<bool, kKeyCount> keyWaits_{};
    std::array<bool, kMouseButtonCount> buttonWaits_{};
    bool anyDown_ = false;
    Vec2 mousePosition_{0.0f}, mouseDelta_{0.0f}, scroll_{0.0f};
    std::string text_;
    std::vector<Touch> touches_;
    ActionMap actions_;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    int screenWidth_ = 1920, screenHeight_ = 1080;
    ListenerId hook_ = 0;
    Runtime* runtime_ = nullptr;
};

}  // namespace engine
