// The on-screen driving buttons: a held button keeps its axis full and the output eases
// toward it; released, the wanted input falls back by 20 x frame time a frame and the
// output follows; three real seconds after the last push nothing more is sent; a finger
// sliding off stops the push; hiding the panel leaves nothing pushed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"
#include "world/controls/UIVirtualSteer.h"
#include "world/player/MoviraInputs.h"
#include "world/player/UICanvasControllerInput.h"

namespace griya::test {
namespace {

using engine::Vec2;

// Fixture for one panel of buttons. A press goes from a button through TargetSteer to the
// UIVirtualSteer, then through the forwarder into MoviraInputs::move, while the steer's output
// event is also recorded in outputs, so a test can check both ends of the path.
struct Steering {
    Steering() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* canvas = engine::NewGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>().Stretch();
        canvas->AddComponent<engine::ui::Canvas>();
        panel = engine::NewGameObject("Drive", &canvas->transform());
        panel->AddComponent<engine::ui::RectTransform>().Stretch();
        steer = &panel->AddComponent<UIVirtualSteer>();
        auto* fwd = engine::NewGameObject("Forwarder");
        forwarder = &fwd->AddComponent<UICanvasControllerInput>();
        inputs = &engine::NewGameObject("Vehicle")->AddComponent<MoviraInputs>();
        forwarder->moviraInputs = inputs;
        steer->Forwarder = forwarder;
        // Button() uses the enum value as an index into buttons, so this order has to match the
        // numeric order of SteerButtonType; a changed enum order would silently hand tests the
        // wrong button.
        const SteerButtonType types[] = {SteerButtonType::Left, SteerButtonType::Right, SteerButtonType::Accelerate,
                                         SteerButtonType::Brake, SteerButtonType::SteeringWheel};
        float x = 0.1f;
        for (auto t : types) {
            auto* go = engine::NewGameObject("Button", &panel->transform());
            auto& r = go->AddComponent<engine::ui::RectTransform>();
            // Equal anchors make sizeDelta the button's full size, 170 by 170. The anchors run
            // 0.1, 0.3, 0.5, 0.7, 0.9 across the panel.
            r.anchorMin = r.anchorMax = Vec2(x, 0.2f);
            r.sizeDelta = {170, 170};
            x += 0.2f;
            auto& b = go->AddComponent<UIVirtualSteerButton>();
            b.ButtonType = t;
            b.TargetSteer = steer;
            buttons.push_back(&b);
        }
        rt.EndBatch();
        // The lambda keeps this pointer, so a Steering must stay where it was built. It is added
        // before the first step, so a push sent while nothing is touched would be recorded too.
        steer->steerOutputEvent.Add([this](Vec2 v) { outputs.push_back(v); });
        h.Step(1);
    }
    UIVirtualSteerButton& Button(SteerButtonType t) { return *buttons[static_cast<size_t>(t)]; }
    Vec2 Centre(SteerButtonType t) {
        return engine::ui::RectTransform::WorldRectOf(Button(t).gameObject()).center();
    }
    std::vector<Vec2> outputs;  // outlives the runtime, whose teardown may still send
    Harness h;
    engine::GameObject* panel = nullptr;
    UIVirtualSteer* steer = nullptr;
    UICanvasControllerInput* forwarder = nullptr;
    MoviraInputs* inputs = nullptr;
    std::vector<UIVirtualSteerButton*> buttons;
};

TEST(Steer, HeldAccelerateKeepsTheTargetFullReleaseDecaysAndOutputStopsAfterThreeSeconds) {
    Steering s;
    EXPECT_EQ(s.steer->InputDampingSpeed, 1.0f);
    s.h.Step(5);
    EXPECT_TRUE(s.outputs.empty()) << "untouched, nothing is sent";
    const float dt = Harness::kDelta;
    auto& gas = s.Button(SteerButtonType::Accelerate);
    gas.OnPointerDown(s.Centre(SteerButtonType::Accelerate));
    float expected = 0.0f;
    // expected stays 0 over this step: the push made in this frame reaches the eased output from
    // the next frame on.
    s.h.Step(1);  // the first push
    for (int i = 0; i < 30; ++i) {
        s.h.Step(1);
        // Each frame closes a fraction 5 x dt of the remaining gap. With a dt of 0.02 that is a
        // tenth: 0, then 0.1, then 0.1 + 0.9 x 0.1 = 0.19.
        expected += (1.0f - expected) * 5.0f * dt;
        EXPECT_FLOAT_EQ(s.steer->TargetInput.y, 1.0f) << "held: full between frames, frame " << i;
        EXPECT_NEAR(s.steer->CurrentInput.y, expected, 1e-4f) << "eases toward it, frame " << i;
    }
    EXPECT_NEAR(s.outputs.back().y, s.steer->CurrentInput.y, 1e-6f);
    EXPECT_NEAR(s.inputs->move.y, s.steer->CurrentInput.y, 1e-6f) << "through the forwarder";
    EXPECT_FLOAT_EQ(s.steer->TargetInput.x, 0.0f);

    gas.OnPointerUp();
    EXPECT_FALSE(gas.Holding);
    float target = 1.0f;
    for (int i = 0; i < 10; ++i) {
        s.h.Step(1);
        // The order of these two updates matters: the output eases toward the target as it stood
        // before this frame's decay. With a dt of 0.02 the target goes 1, 0.6, 0.36, and the first
        // output step still aims at 1.
        expected += (target - expected) * 5.0f * dt;
        target -= target * 20.0f * dt;
        EXPECT_NEAR(s.steer->TargetInput.y, target, 1e-4f) << "decays by 20 x frame time, frame " << i;
        EXPECT_NEAR(s.steer->CurrentInput.y, expected, 1e-4f) << "the output follows, frame " << i;
    }
    // Three real seconds after the last push the output stops (here just under 3 s after the
    // release: the last push was the frame before it).
    const size_t before = s.outputs.size();
    s.h.RunRealSeconds(2.7f);
    const size_t during = s.outputs.size();
    // More than 150 sends in 2.7 seconds means at least 55 a second, so this also fails if the
    // output is sent in just some of the frames.
    EXPECT_GT(during, before + 150) << "still sending before three seconds";
    s.h.RunRealSeconds(0.5f);
    const size_t after = s.outputs.size();
    // This half second spans the three-second mark, so a few more sends are expected; the limit of
    // 30 leaves room for them.
    EXPECT_LT(after, during + 30) << "and stops at three";
    s.h.Step(60);
    EXPECT_EQ(s.outputs.size(), after) << "nothing more";
}

TEST(Steer, EachButtonPushesItsOwnAxisAndSideWithinOne) {
    struct Case {
        SteerButtonType type;
        Vec2 target;
    } cases[] = {
        {SteerButtonType::Left, {-1, 0}},      {SteerButtonType::Right, {1, 0}},
        {SteerButtonType::Accelerate, {0, 1}}, {SteerButtonType::Brake, {0, -1}},
        {SteerButtonType::SteeringWheel, {0, 0}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so neither a decaying target nor recorded output carries
        // over from the button before.
        Steering s;
        auto& b = s.Button(c.type);
        b.OnPointerDown(s.Centre(c.type));
        s.h.Step(20);
        EXPECT_EQ(s.steer->TargetInput, c.target) << static_cast<int>(c.type);
        // A target of (0, 0) is also what an untouched steer has, so the wheel needs this second
        // check on the output.
        if (c.type == SteerButtonType::SteeringWheel) {
            EXPECT_TRUE(s.outputs.empty()) << "the wheel pushes nothing";
        }
        b.OnPointerUp();
    }
    // Buttons of both axes combine; two of one axis cancel out.
    Steering s;
    s.Button(SteerButtonType::Left).OnPointerDown(s.Centre(SteerButtonType::Left));
    s.Button(SteerButtonType::Accelerate).OnPointerDown(s.Centre(SteerButtonType::Accelerate));
    s.h.Step(10);
    EXPECT_EQ(s.steer->TargetInput, Vec2(-1, 1));
    s.Button(SteerButtonType::Right).OnPointerDown(s.Centre(SteerButtonType::Right));
    s.h.Step(10);
    // Left already holds x at -1 when Right joins, so ten more frames must bring the axis back to
    // the middle.
    EXPECT_NEAR(s.steer->TargetInput.x, 0.0f, 1e-6f) << "left and right together";
}

TEST(Steer, SlidingOffAButtonStopsItAndHidingThePanelLeavesNothingPushed) {
    Steering s;
    auto& gas = s.Button(SteerButtonType::Accelerate);
    gas.OnPointerDown(s.Centre(SteerButtonType::Accelerate));
    s.h.Step(10);
    // The button reaches 85 from its centre on each side, so an offset of (20, 10) is still on it
    // and the later 400 is far off.
    gas.OnDrag(s.Centre(SteerButtonType::Accelerate) + Vec2(20, 10));
    EXPECT_TRUE(gas.Holding) << "still on the button";
    gas.OnDrag(s.Centre(SteerButtonType::Accelerate) + Vec2(400, 0));
    EXPECT_FALSE(gas.Holding) << "slid off";
    s.h.Step(10);
    EXPECT_LT(s.steer->TargetInput.y, 0.1f);

    gas.OnPointerDown(s.Centre(SteerButtonType::Accelerate));
    s.h.Step(30);
    // Without a real push on the vehicle first, the zero expected after hiding would prove
    // nothing.
    ASSERT_GT(s.inputs->move.y, 0.5f);
    // No frame is stepped before the next two checks, so the release has to happen inside the
    // deactivation itself.
    s.panel->SetActive(false);  // the player got off
    EXPECT_FALSE(gas.Holding);
    EXPECT_EQ(s.inputs->move, Vec2(0.0f)) << "the vehicle's input is released once";
    s.panel->SetActive(true);
    // Frames after showing the panel again would bring the push back if the button or the steer
    // had kept any of it.
    s.h.Step(10);
    EXPECT_EQ(s.steer->TargetInput, Vec2(0.0f));
    EXPECT_EQ(s.inputs->move, Vec2(0.0f)) << "the next ride starts from rest";
}

}  // namespace
}  // namespace griya::test
