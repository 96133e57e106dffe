/*
 * Feeds queued device events into the current Input and checks what the static getters and the
 * action map report after each stepped frame. Each test builds a Harness first, queues keys,
 * buttons, pointer moves, text or touches, then calls h.Step(), because a queued event becomes
 * readable only in a frame's input step. Down and up edges last a single frame, so the number of
 * Step calls between two checks is part of what is tested.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(Input, KeyEdgesLastOneFrame) {
    griya::test::Harness h;
    Input& in = Input::Current();
    in.QueueKey(Key::O, true);
    EXPECT_FALSE(Input::GetKey(Key::O));  // queued: not seen before the frame's input step
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::O));
    EXPECT_TRUE(Input::GetKey(Key::O));
    EXPECT_TRUE(Input::anyKeyDown());
    // A second down for a key that is already held must not make a new down edge; only the held
    // state goes on.
    in.QueueKey(Key::O, true);  // key repeat
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::O));
    EXPECT_TRUE(Input::GetKey(Key::O));
    in.QueueKey(Key::O, false);
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::O));
    EXPECT_FALSE(Input::GetKey(Key::O));
    // One more frame with no events, to show that the up edge ends by itself.
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::O));

    // A tap shorter than a frame is still seen: held for one frame, released at the next.
    in.QueueKey(Key::E, true);
    in.QueueKey(Key::E, false);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_FALSE(Input::GetKeyUp(Key::E));
    EXPECT_TRUE(Input::GetKey(Key::E));
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_FALSE(Input::GetKey(Key::E));
}

// Taps between two frames, as a fast typist or a scripted run sends them: each press is seen
// once by the raw keys and by the actions, in the order sent.
TEST(Input, TapsInsideOneFrameCountOnceEach) {
    struct Case {
        const char* what;
        std::vector<std::pair<Key, bool>> events;
        // One more than the number of times E changes state, so leftovers would show up: two taps
        // are four changes, hence five frames. A repeated down is not a change.
        int frames;
        int downs;      // frames in which E read as pressed this frame
        int interacts;  // frames in which the interact action was pressed this frame
        bool heldAtEnd;
    };
    const Case cases[] = {
        {"one tap", {{Key::E, true}, {Key::E, false}}, 3, 1, 1, false},
        {"two taps", {{Key::E, true}, {Key::E, false}, {Key::E, true}, {Key::E, false}}, 5, 2, 2, false},
        {"tap then hold", {{Key::E, true}, {Key::E, false}, {Key::E, true}}, 4, 2, 2, true},
        {"press with repeats, then release", {{Key::E, true}, {Key::E, true}, {Key::E, false}}, 3, 1, 1, false},
        {"another key's tap does not wait", {{Key::W, true}, {Key::W, false}, {Key::E, true}}, 2, 1, 1, true},
    };
    for (const Case& c : cases) {
        // A fresh Harness for each row, with Input fetched after it. "tap then hold" ends with E
        // down, and the next row could not count a new press if that state carried over.
        griya::test::Harness h;
        Input& in = Input::Current();
        for (auto [key, down] : c.events) in.QueueKey(key, down);
        int downs = 0, interacts = 0;
        for (int f = 0; f < c.frames; ++f) {
            h.Step();
            // Read once per frame, so two presses count as two only if they land in different
            // frames.
            if (Input::GetKeyDown(Key::E)) ++downs;
            if (Input::Actions().Get(InputAction::Interact).wasPressedThisFrame) ++interacts;
        }
        EXPECT_EQ(downs, c.downs) << c.what;
        EXPECT_EQ(interacts, c.interacts) << c.what;
        EXPECT_EQ(Input::GetKey(Key::E), c.heldAtEnd) << c.what;
    }

    // A click inside one frame, then focus lost in the same frame: the button is held one
    // frame and let go at the next; what was held before is let go at once.
    griya::test::Harness h;
    Input& in = Input::Current();
    in.QueueKey(Key::W, true);
    h.Step();
    in.QueueMouseButton(MouseButton::Left, true);
    in.QueueMouseButton(MouseButton::Left, false);
    in.QueueReleaseAll();
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
    // The release queued with the click and the one from QueueReleaseAll must end in a single up
    // edge, so a further frame shows none.
    h.Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::Left));
}

TEST(Input, ReadsAreSeenByUpdateOfTheSameFrame) {
    griya::test::Harness h;
    struct Probe : Behaviour {
        // Counts the Updates that saw the down edge. One press over three frames must give exactly
        // 1: a press lost before Update would give 0, an edge that lingers would give more.
        int seen = 0;
        void Update() override {
            if (Input::GetKeyDown(Key::Space)) ++seen;
        }
    };
    auto& probe = NewGameObject("Probe")->AddComponent<Probe>();
    Input::Current().QueueKey(Key::Space, true);
    h.Step(3);
    EXPECT_EQ(probe.seen, 1);
}

TEST(Input, MouseWheelTextAndReleaseOnFocusLoss) {
    griya::test::Harness h;
    Input& in = Input::Current();
    in.QueueMousePosition({100, 200});
    in.QueueMouseButton(MouseButton::Left, true);
    // Scroll and text add up within a frame: 1 + 2 reads as a delta of 3, and the two pieces of
    // text join in the order queued. Both are empty again in the next frame, while the button
    // stays held.
    in.QueueScroll({0, 1});
    in.QueueScroll({0, 2});
    in.QueueText("ka");
    in.QueueText("mar");
    in.QueueKey(Key::W, true);
    h.Step();
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 3));
    EXPECT_EQ(Input::inputString(), "kamar");
    h.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));

    // Lets go of the key and the button held since earlier frames. Both give ordinary up edges,
    // and the move action drops to zero because it no longer has W behind it.
    in.QueueReleaseAll();
    h.Step();
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(Input::Actions().move(), Vec2(0, 0));
}

TEST(Input, TouchLifecycleAndMouseAsTouch) {
    griya::test::Harness h;
    Input& in = Input::Current();
    in.QueueTouch(3, TouchPhase::Moved, {5, 5});  // never began: ignored
    in.QueueTouch(1, TouchPhase::Began, {10, 10});
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // No touch event in this frame: the finger stays listed but turns Stationary.
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Two moves in one frame merge into one. The delta runs from the position of the frame before
    // to the last one queued: (20, 13) - (10, 10) = (10, 3).
    in.QueueTouch(1, TouchPhase::Moved, {14, 10});
    in.QueueTouch(1, TouchPhase::Moved, {20, 13});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 3));
    in.QueueTouch(1, TouchPhase::Ended, {20, 13});
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for the frame that reports Ended, so readers can react to it,
    // and is dropped in the next.
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    in.simulateTouchWithMouse = true;
    // The position is queued ahead of the press, and the simulated touch is expected at that
    // point.
    in.QueueMousePosition({50, 60});
    in.QueueMouseButton(MouseButton::Left, true);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 60));
    in.QueueMousePosition({70, 60});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    in.QueueMouseButton(MouseButton::Left, false);
    // Two frames: one for the touch to end, one for it to leave the list.
    h.Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ActionMap, KeysMouseAndOnScreenControlsFeedTheSameActions) {
    griya::test::Harness h;
    Input& in = Input::Current();
    ActionMap& actions = Input::Actions();

    in.QueueKey(Key::W, true);
    in.QueueKey(Key::D, true);
    in.QueueKey(Key::Space, true);
    h.Step();
    // W and D together would give (1, 1), of length about 1.41; the move vector is brought back to
    // length 1.
    EXPECT_NEAR(glm::length(actions.move()), 1.0f, 1e-5f);  // diagonal no faster than straight
    EXPECT_GT(actions.move().x, 0.0f);
    EXPECT_GT(actions.move().y, 0.0f);
    EXPECT_TRUE(actions.jump());
    EXPECT_TRUE(actions.Get(InputAction::Jump).wasPressedThisFrame);
    h.Step();
    EXPECT_TRUE(actions.jump());
    EXPECT_FALSE(actions.Get(InputAction::Jump).wasPressedThisFrame);
    in.QueueKey(Key::Space, false);
    in.QueueKey(Key::W, false);
    in.QueueKey(Key::D, false);
    h.Step();
    EXPECT_TRUE(actions.Get(InputAction::Jump).wasReleasedThisFrame);
    EXPECT_EQ(actions.move(), Vec2(0, 0));

    // Mouse motion looks only while the cursor is locked.
    in.QueueMouseMotion({30, -10});
    h.Step();
    EXPECT_EQ(actions.look(), Vec2(0, 0));
    in.SetCursorLocked(true);
    // The earlier motion was dropped, not saved up: look holds this one alone, scaled by 0.1, so
    // 30 gives 3 and -10 gives -1.
    in.QueueMouseMotion({30, -10});
    h.Step();
    EXPECT_NEAR(actions.look().x, 3.0f, 1e-5f);
    EXPECT_NEAR(actions.look().y, -1.0f, 1e-5f);

    // On-screen stick and buttons.
    actions.SetVirtualMove({0, -0.5f});
    actions.SetVirtualButton(InputAction::Interact, true);
    actions.SetVirtualButton(InputAction::Sprint, true);
    h.Step();
    EXPECT_EQ(actions.move(), Vec2(0, -0.5f));  // analogue values kept below full
    EXPECT_TRUE(actions.interact());
    EXPECT_TRUE(actions.sprint());
    // A virtual button stays pressed until it is set to false, and letting go gives the same
    // release edge as a key.
    actions.SetVirtualButton(InputAction::Interact, false);
    h.Step();
    EXPECT_FALSE(actions.interact());
    EXPECT_TRUE(actions.Get(InputAction::Interact).wasReleasedThisFrame);
}
