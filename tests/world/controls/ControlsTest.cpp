// On-screen controls: the stick's knob and length limit, the swipe pad's per-frame travel,
// releases output zero once, touches reach the control they began on, buttons feed jump by
// state and sprint by tap; and the orbit camera keeps its distance to the target.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"
#include "world/controls/SmoothCameraOrbit.h"
#include "world/controls/UIVirtualButton.h"
#include "world/controls/UIVirtualJoystick.h"
#include "world/controls/UIVirtualTouchZone.h"
#include "world/player/MoviraInputs.h"
#include "world/player/UICanvasControllerInput.h"

namespace griya::test {
namespace {

// Tests the on-screen controls from touch to player input, and the orbit camera on its own. Rect
// pins an element to a single anchor point, which makes sizeDelta its full size. Controls builds a
// stick, a swipe pad and two buttons on one canvas; each passes its output to a shared forwarder,
// which writes it into the MoviraInputs that the tests read. Some tests call the pointer methods
// directly, while the touch test queues touches and steps frames, so that it also covers which
// control receives them.
engine::ui::RectTransform& Rect(engine::GameObject& go, engine::Vec2 anchor, engine::Vec2 size) {
    auto& r = go.AddComponent<engine::ui::RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    return r;
}

struct Controls {
    Controls() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* canvasObj = engine::NewGameObject("Canvas");
        auto& cr = canvasObj->AddComponent<engine::ui::RectTransform>();
        cr.Stretch();
        canvasObj->AddComponent<engine::ui::Canvas>();
        auto* stickObj = engine::NewGameObject("Stick", &canvasObj->transform());
        Rect(*stickObj, {0.25f, 0.25f}, {600, 600});
        stick = &stickObj->AddComponent<UIVirtualJoystick>();
        auto* body = engine::NewGameObject("Body", &stickObj->transform());
        // The width of 200 sets how far the knob may travel: 0.7 x 200 = 140.
        stick->JoystickBody = &Rect(*body, {0.5f, 0.5f}, {200, 200});
        auto* head = engine::NewGameObject("Head", &body->transform());
        stick->JoystickHead = &Rect(*head, {0.5f, 0.5f}, {60, 60});
        auto* padObj = engine::NewGameObject("Pad", &canvasObj->transform());
        Rect(*padObj, {0.75f, 0.5f}, {800, 900});
        pad = &padObj->AddComponent<UIVirtualJoystick>();
        // The pad is the same class as the stick; with this off it reports the finger's travel per
        // frame instead of a knob position.
        pad->AsJoystick = false;
        pad->sensitivity = 0.5f;
        auto* jumpObj = engine::NewGameObject("Jump", &canvasObj->transform());
        Rect(*jumpObj, {0.9f, 0.2f}, {150, 150});
        jump = &jumpObj->AddComponent<UIVirtualButton>();
        auto* sprintObj = engine::NewGameObject("Sprint", &canvasObj->transform());
        Rect(*sprintObj, {0.9f, 0.45f}, {150, 150});
        sprint = &sprintObj->AddComponent<UIVirtualButton>();
        auto* fwd = engine::NewGameObject("Forwarder");
        forwarder = &fwd->AddComponent<UICanvasControllerInput>();
        inputs = &engine::NewGameObject("Body")->AddComponent<MoviraInputs>();
        forwarder->moviraInputs = inputs;
        // The first entry spells out the pair type so that the bare braces after it convert to it,
        // which lets sticks and buttons share one list through their base class.
        for (auto [c, feed] : {std::pair<VirtualControl*, VirtualInputTarget>{stick, VirtualInputTarget::Move},
                               {pad, VirtualInputTarget::Look}, {jump, VirtualInputTarget::Jump},
                               {sprint, VirtualInputTarget::Sprint}}) {
            c->Forwarder = forwarder;
            c->Feeds = feed;
        }
        rt.EndBatch();
        h.Step(1);
        // Makes a tap flip sprint instead of holding it while pressed; the sprint test depends on
        // this.
        inputs->sprintToggle = true;  // touch screens
    }
    Harness h;
    UIVirtualJoystick *stick = nullptr, *pad = nullptr;
    UIVirtualButton *jump = nullptr, *sprint = nullptr;
    UICanvasControllerInput* forwarder = nullptr;
    MoviraInputs* inputs = nullptr;
};

TEST(Controls, StickLimitsItsKnobAndItsLength) {
    Controls c;
    std::vector<engine::Vec2> out;
    c.stick->joystickOutputEvent.Add([&](engine::Vec2 v) { out.push_back(v); });
    const engine::Vec2 press{480, 270};
    c.stick->OnPointerDown(press);
    EXPECT_TRUE(c.stick->JoystickBody->gameObject().activeSelf());
    c.stick->OnDrag(press + engine::Vec2(280, 0));  // twice the 140 allowed (0.7 x 200)
    // The knob is held at the limit while the finger is at 280, and the output is limited along
    // with it: 280 / 140 = 2 is cut to a length of 1.
    EXPECT_NEAR(glm::distance(c.stick->JoystickHead->position(), c.stick->JoystickBody->position()), 140.0f, 0.01f);
    ASSERT_FALSE(out.empty());
    EXPECT_NEAR(glm::length(out.back()), 1.0f, 1e-5f);
    EXPECT_EQ(c.inputs->move, out.back()) << "the stick feeds the body's move";
    c.stick->OnPointerUp();
    EXPECT_EQ(out.back(), engine::Vec2(0.0f));
    EXPECT_FALSE(c.stick->JoystickBody->gameObject().activeSelf());
    // The count is taken after the release. Listeners hear nothing further from an idle stick, so
    // they must keep the zero they were given.
    const size_t n = out.size();
    c.h.Step(3);
    EXPECT_EQ(out.size(), n) << "zero once, then quiet";
}

TEST(Controls, SwipePadOutputsEachFramesTravel) {
    Controls c;
    std::vector<engine::Vec2> out;
    c.pad->joystickOutputEvent.Add([&](engine::Vec2 v) { out.push_back(v); });
    c.pad->OnPointerDown({1400, 500});
    // The first frame after the press has no travel yet. The press position is only the starting
    // point and must not appear as a jump.
    c.h.Step(1);
    EXPECT_EQ(out.back(), engine::Vec2(0.0f)) << "a finger held still";
    c.pad->OnDrag({1410, 500});
    c.h.Step(1);
    EXPECT_EQ(out.back(), engine::Vec2(5.0f, 0.0f)) << "10 units x sensitivity 0.5";
    EXPECT_EQ(c.inputs->look, engine::Vec2(5.0f, 0.0f));
    EXPECT_FALSE(c.inputs->lookIsDelta) << "on-screen look keeps the rate form";
    c.h.Step(1);
    // No drag came in this frame, so the output falls back to zero although the finger is still
    // down. Repeating the last value would keep the view turning.
    EXPECT_EQ(out.back(), engine::Vec2(0.0f));
    c.pad->OnPointerUp();
    EXPECT_EQ(out.back(), engine::Vec2(0.0f));
}

TEST(Controls, TouchesReachTheControlTheyBeganOn) {
    Controls c;
    auto& input = engine::Input::Current();
    // The touch is sent through the input system, so the canvas has to pick the control under it.
    input.QueueTouch(0, engine::TouchPhase::Began, {480, 270});  // on the stick
    c.h.Step(1);
    EXPECT_TRUE(c.stick->dragging);
    EXPECT_FALSE(c.pad->dragging);
    // The new point lies inside the pad's area, so only the rule that a touch stays with its first
    // control keeps the pad idle. The finger is far beyond the knob's limit, which gives a move of
    // length 1.
    input.QueueTouch(0, engine::TouchPhase::Moved, {1400, 270});  // dragged across to the pad
    c.h.Step(1);
    EXPECT_FALSE(c.pad->dragging) << "the pad did not get a touch begun elsewhere";
    EXPECT_NEAR(glm::length(c.inputs->move), 1.0f, 1e-5f);
    // Lifted over the pad, yet it is the stick that has to be released and its move set to zero.
    input.QueueTouch(0, engine::TouchPhase::Ended, {1400, 270});
    c.h.Step(1);
    EXPECT_FALSE(c.stick->dragging);
    EXPECT_EQ(c.inputs->move, engine::Vec2(0.0f));
}

TEST(Controls, JumpFollowsTheButtonAndSprintFlipsPerTap) {
    Controls c;
    // Taken from the laid-out rectangle, so the press lands on the button wherever the anchors put
    // it.
    const engine::Vec2 on = engine::ui::RectTransform::WorldRectOf(c.jump->gameObject()).center();
    c.jump->OnPointerDown(on);
    EXPECT_TRUE(c.inputs->jump);
    c.jump->OnPointerUp();
    EXPECT_FALSE(c.inputs->jump);
    const engine::Vec2 s = engine::ui::RectTransform::WorldRectOf(c.sprint->gameObject()).center();
    int clicks = 0;
    c.sprint->buttonClickOutputEvent.Add([&] { ++clicks; });
    // Sprint changes once per full tap, press and release on the button: on after the first, off
    // after the second.
    c.sprint->OnPointerDown(s);
    c.sprint->OnPointerUp();
    EXPECT_TRUE(c.inputs->sprint);
    c.sprint->OnPointerDown(s);
    c.sprint->OnPointerUp();
    EXPECT_FALSE(c.inputs->sprint);
    c.sprint->OnPointerDown(s);
    // The button is 150 wide, so 500 to the side is well clear of it. The release then neither
    // clicks nor flips sprint.
    c.sprint->OnDrag(s + engine::Vec2(500, 0));  // slid off the button
    c.sprint->OnPointerUp();
    EXPECT_EQ(clicks, 2) << "a press released elsewhere is no tap";
    EXPECT_FALSE(c.inputs->sprint);
}

TEST(OrbitCamera, TurnsWithTheLeftButtonAndKeepsItsDistance) {
    Harness h;
    auto* target = engine::NewGameObject("Target");
    target->transform().SetPosition({0, 1, 0});
    auto* cam = engine::NewGameObject("Cam");
    cam->transform().SetPosition({0, 1, -5});
    auto& orbit = cam->AddComponent<SmoothCameraOrbit>();
    orbit.target = &target->transform();
    // The target is assigned after the component was added, so OnEnable is run again to start the
    // orbit from this target and the camera's present distance of 5.
    orbit.OnEnable();
    h.Step(1);
    auto& input = engine::Input::Current();
    input.QueueMouseButton(engine::MouseButton::Left, true);
    for (int i = 0; i < 60; ++i) {
        input.QueueMouseMotion({2.0f, 0.0f});
        h.Step(1);
    }
    input.QueueMouseButton(engine::MouseButton::Left, false);
    // Frames without input give the smoothed motion time to settle before the angle and distance
    // are read.
    h.Step(60);
    // 60 x 2 x 200 x 0.02 = 480 degrees: the angle is summed without wrapping at 360.
    EXPECT_NEAR(orbit.XDeg(), 60 * 2.0f * 200.0f * 0.02f, 1.0f);
    EXPECT_NEAR(glm::distance(cam->transform().position(), target->transform().position()), 5.0f, 0.01f);
    input.QueueScroll({0, 1});
    h.Step(1);
    // One scroll step takes off 0.02 x 40 x 5 = 4, which leaves a desired distance of 1.
    EXPECT_NEAR(orbit.DesiredDistance(), 5.0f - 0.02f * 40 * 5.0f, 1e-3f);
    // No target is assigned here, and it is read straight after AddComponent, so the component
    // must have made one while being added.
    auto* lone = engine::NewGameObject("Lone")->AddComponent<SmoothCameraOrbit>().target.get();
    EXPECT_NE(lone, nullptr) << "a target is made when none is set";
    EXPECT_NE(engine::GameObject::Find("Cam Target"), nullptr);
}

}  // namespace
}  // namespace griya::test
