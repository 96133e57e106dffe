#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input::Input() : runtime_(&Runtime::Current()) {
    hook_ = runtime_->AddHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() { runtime_->RemoveHook(FramePhase::Input, hook_); }

void Input::QueueKey(Key k, bool down) { queue_.push_back(KeyEvent{k, down}); }
void Input::QueueMouseButton(MouseButton b, bool down) { queue_.push_back(ButtonEvent{b, down}); }
void Input::QueueMousePosition(Vec2 pixels) { queue_.push_back(PositionEvent{pixels}); }
void Input::QueueMouseMotion(Vec2 delta) { queue_.push_back(MotionEvent{delta}); }
void Input::QueueScroll(Vec2 notches) { queue_.push_back(ScrollEvent{notches}); }
void Input::QueueText(std::string utf8) { queue_.push_back(TextEvent{std::move(utf8)}); }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 pixels) {
    queue_.push_back(TouchEvent{fingerId, phase, pixels});
}
void Input::QueueReleaseAll() { queue_.push_back(ReleaseAllEvent{}); }

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

void Input::SetKey(int i, bool down) {
    if (i <= 0 || i >= kKeyCount || held_[i] == down) return;  // key repeat changes nothing
    held_[i] = down;
    (down ? down_ : up_)[i] = true;
    if (down) anyDown_ = true;
}

void Input::SetButton(int i, bool down) {
    if (i < 0 || i >= kMouseButtonCount || mouseHeld_[i] == down) return;
    mouseHeld_[i] = down;
    (down ? mouseDown_ : mouseUp_)[i] = true;
    if (down) anyDown_ = true;
    if (i == 0 && simulateTouchWithMouse) TouchAt(0, down ? TouchPhase::Began : TouchPhase::Ended, mousePosition_);
}

void Input::TouchAt(int finger, TouchPhase phase, Vec2 pixels) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == finger; });
    if (phase == TouchPhase::Began) {
        if (it == touches_.end()) {
            touches_.push_back(Touch{finger, pixels, Vec2(0.0f), TouchPhase::Began});
        } else {
            // a finger that never ended (a lost event): start over at the new place
            *it = Touch{finger, pixels, Vec2(0.0f), TouchPhase::Began};
        }
        return;
    }
    if (it == touches_.end()) return;  // moves or ends of a finger we never saw begin
    it->deltaPosition += pixels - it->position;
    it->position = pixels;
    if (phase == TouchPhase::Moved) {
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = phase;  // Ended / Canceled: reported for this frame, dropped at the next
    }
}

void Input::Apply(const Event& e, std::vector<Event>& later) {
    if (auto* k = std::get_if<KeyEvent>(&e)) {
        const int i = Index(k->key);
        // A second change of a key in one frame (the release of a tap) waits, and so does
        // everything queued after it for that key.
        if (keyWaits_[i] || ((down_[i] || up_[i]) && held_[i] != k->down)) {
            keyWaits_[i] = true;
            later.push_back(e);
            return;
        }
        SetKey(i, k->down);
    } else if (auto* b = std::get_if<ButtonEvent>(&e)) {
        const int i = static_cast<int>(b->button);
        if (i < 0 || i >= kMouseButtonCount) return;
        if (buttonWaits_[i] || ((mouseDown_[i] || mouseUp_[i]) && mouseHeld_[i] != b->down)) {
            buttonWaits_[i] = true;
            later.push_back(e);
            return;
        }
        SetButton(i, b->down);
    } else if (auto* p = std::get_if<PositionEvent>(&e)) {
        mousePosition_ = p->pixels;
        if (simulateTouchWithMouse && mouseHeld_[0]) TouchAt(0, TouchPhase::Moved, p->pixels);
    } else if (auto* m = std::get_if<MotionEvent>(&e)) {
        mouseDelta_ += m->delta;
    } else if (auto* s = std::get_if<ScrollEvent>(&e)) {
        scroll_ += s->notches;
    } else if (auto* t = std::get_if<TextEvent>(&e)) {
        text_ += t->text;
    } else if (auto* tc = std::get_if<TouchEvent>(&e)) {
        TouchAt(tc->finger, tc->phase, tc->pixels);
    } else if (std::holds_alternative<ReleaseAllEvent>(e)) {
        // What went down in this frame (or still waits) is released at the next one, after
        // its own events; the rest is released now.
        for (int i = 1; i < kKeyCount; ++i) {
            if (keyWaits_[i] || (held_[i] && down_[i])) {
                keyWaits_[i] = true;
                later.push_back(KeyEvent{static_cast<Key>(i), false});
            } else {
                SetKey(i, false);
            }
        }
        for (int i = 0; i < kMouseButtonCount; ++i) {
            if (buttonWaits_[i] || (mouseHeld_[i] && mouseDown_[i])) {
                buttonWaits_[i] = true;
                later.push_back(ButtonEvent{static_cast<MouseButton>(i), false});
            } else {
                SetButton(i, false);
            }
        }
        for (Touch& touch : touches_) touch.phase = TouchPhase::Canceled;
    }
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    anyDown_ = false;
    mouseDelta_ = Vec2(0.0f);
    scroll_ = Vec2(0.0f);
    text_.clear();
    // Touches that ended last frame go; the rest stand still until moved again.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    std::vector<Event> events;
    events.swap(queue_);
    keyWaits_.fill(false);
    buttonWaits_.fill(false);
    std::vector<Event> later;
    for (const Event& e : events) Apply(e, later);
    queue_ = std::move(later);  // the waiting events come first at the next frame
    actions_.Refresh(*this);
}

}  // namespace engine
