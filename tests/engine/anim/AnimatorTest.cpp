/*
 * Exercises the animator from loading a controller to playing it: parsing and refusal of bad JSON,
 * direct play, cross-fades, parameters with transitions, blending and timed events. Most tests put
 * a shipped controller on a fresh object, give the animator an order, let the harness run for a
 * known time and then query the state or pose. The expected numbers therefore depend on the state
 * lengths, fade times and event times in the content files, and editing those can break a test
 * here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // Load finds controllers by key below this directory, so it has to be set before any test
    // calls Make.
    void SetUp() override { AnimatorController::SetContentDirectory(GRIYA_CONTENT_DIR); }
    Harness h;
    // Every call creates a new object, so two animators in one test do not share state. The
    // returned pointer belongs to that object.
    Animator* Make(const std::string& key) {
        auto* go = NewGameObject("Body");
        auto& a = go->AddComponent<Animator>();
        a.SetController(AnimatorController::Load(key));
        return &a;
    }
};

TEST_F(AnimatorTest, EveryControllerInContentLoads) {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::string(GRIYA_CONTENT_DIR) + "/anim")) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        EXPECT_NE(AnimatorController::Load(entry.path().stem().string()), nullptr) << entry.path();
    }
    // Guards against an empty folder, with which the loop above would pass without checking
    // anything.
    EXPECT_GE(count, 3);
    // Loading must also be quiet: a controller that loads but logs a complaint fails here.
    EXPECT_EQ(h.LogCount("Animator controller"), 0u);
}

TEST_F(AnimatorTest, MalformedControllersAndUnsafeKeysAreRefused) {
    std::string error;
    EXPECT_EQ(AnimatorController::FromJsonText("{", "x", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The JSON itself is well formed; it is refused because the transition leads to a state the
    // layer does not list.
    EXPECT_EQ(AnimatorController::FromJsonText(
                  R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"to":"B"}]}]})", "x", &error),
              nullptr);
    EXPECT_NE(error.find("unknown state"), std::string::npos);
    // Normalised time is a share of the state's length, which has no meaning for a length of 0.
    EXPECT_EQ(AnimatorController::FromJsonText(R"({"layers":[{"states":[{"name":"A","length":0}]}]})", "x", &error),
              nullptr);
    EXPECT_EQ(AnimatorController::FromJsonText(R"({"layers":[{"states":[{"name":"A","lenght":1}]}]})", "x", &error),
              nullptr);
    // The message gives the full path to the field, so a typing mistake can be found in a large
    // file.
    EXPECT_EQ(error, "layers[0].states[0].lenght: unknown field 'lenght'");
    EXPECT_EQ(AnimatorController::FromJsonText(R"({"parameters":[{"name":"P","type":"Flot"}],"layers":[{"states":[{"name":"A"}]}]})",
                                               "x", &error),
              nullptr);
    EXPECT_NE(error.find("parameters[0].type"), std::string::npos) << error;
    // A valid controller with much left out, to pin the defaults: a bool is kept as the number 1,
    // an unnamed layer is named by its index, a transition without a source starts from Any, and
    // giving an exit time is enough to switch it on.
    auto flags = AnimatorController::FromJsonText(
        R"({"parameters":[{"name":"P","type":"Bool","default":true}],"layers":[{"states":[{"name":"A"}],
            "transitions":[{"to":"A","exitTime":0.5}]}]})",
        "x", &error);
    ASSERT_NE(flags, nullptr) << error;
    EXPECT_FLOAT_EQ(flags->parameters[0].defaultValue, 1.0f);
    EXPECT_EQ(flags->layers[0].name, "Layer 0");
    EXPECT_EQ(flags->layers[0].transitions[0].from, "Any");
    EXPECT_TRUE(flags->layers[0].transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(flags->layers[0].transitions[0].exitTime, 0.5f);
    EXPECT_EQ(AnimatorController::Load("../etc/passwd"), nullptr);
    // This key is a plain name, so it gets past the name check and fails only because there is no
    // such controller.
    EXPECT_EQ(AnimatorController::Load("NoSuchController"), nullptr);
    EXPECT_TRUE(h.LogContains("not a plain name"));
    // An animator without a controller answers quietly.
    auto* go = NewGameObject("Empty");
    auto& a = go->AddComponent<Animator>();
    a.Play("Idle");
    a.SetFloat("Speed", 1);
    h.Step(5);
    // Asking for layer 0 when there are no layers gives an empty state name instead of failing.
    EXPECT_EQ(a.layerCount(), 0);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "");
}

TEST_F(AnimatorTest, PlayAndStateQueries) {
    auto* a = Make("Humanoid");
    ASSERT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerName(1), "Action");
    EXPECT_EQ(a->GetLayerIndex("Action"), 1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Empty"));
    a->Play("Duduk");  // layer -1: the first layer that has it
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Duduk"));
    h.RunSeconds(1.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f);  // 2 s long
    a->Play("Duduk");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f) << "already playing: time kept";
    // An explicit start time restarts the state even though it is already playing, unlike the call
    // above.
    a->Play("Duduk", 0, 0.0f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Naming a layer turns off the search through the others: the call is logged and the current
    // state goes on.
    a->Play("Bayar", 0);  // not on layer 0
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Duduk"));
    EXPECT_TRUE(h.LogContains("'Bayar' could not be found"));
    a->speed = 2.0f;
    // Half a second at double speed covers 1 s of the 2 s state, again 0.5.
    h.RunSeconds(0.5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f);
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeOnALayerWithOffset) {
    auto* a = Make("ThirdPerson");
    // The arguments after the name are the fade time in seconds, the layer and the start offset in
    // seconds.
    a->CrossFadeInFixedTime("Talk", 0.3f, 1, 0.5f);
    EXPECT_TRUE(a->IsInTransition(1));
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(1).IsName("Talk"));
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(1).normalizedTime, 0.25f, 1e-4f);  // 0.5 s of a 2 s state
    EXPECT_EQ(a->ShownStateName(1), "Empty") << "the fade has only begun";
    // Half of the 0.3 s fade. One frame is about 0.056 of it, which the tolerance of 0.06 allows
    // for.
    h.RunSeconds(0.15f);
    auto pose = a->GetLayerPose(1);
    EXPECT_EQ(pose.state, "Empty");
    EXPECT_EQ(pose.nextState, "Talk");
    EXPECT_NEAR(pose.transition, 0.5f, 0.06f);
    // Now 0.23 s into the fade, about 0.77 of it, so the incoming state counts as the one shown
    // although the transition still runs.
    h.RunSeconds(0.08f);
    EXPECT_TRUE(a->IsInTransition(1));
    EXPECT_EQ(a->ShownStateName(1), "Talk") << "past the middle of the fade";
    EXPECT_EQ(a->ShownStateName(0), a->GetCurrentAnimatorStateInfo(0).name);
    EXPECT_EQ(a->ShownStateName(7), "") << "no such layer";
    // At 0.35 s the fade is over: the next state has become the current one and the next slot is
    // empty.
    h.RunSeconds(0.12f);
    EXPECT_FALSE(a->IsInTransition(1));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Talk"));
    EXPECT_TRUE(a->GetLayerPose(1).nextState.empty());
    // An empty duration switches at once; a normalised cross-fade scales by the state's length.
    a->CrossFadeInFixedTime("Idle", 0.0f, 1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Idle"));
    a->CrossFade("Talk", 0.5f, 1);
    // The fade takes 0.5 of the 1 s state being left, so it still runs at 0.45 s and is over at
    // 0.55 s. Scaled by the 2 s Talk state it would need a full second.
    h.RunSeconds(0.45f);
    EXPECT_TRUE(a->IsInTransition(1)) << "half of the 1 s Idle state";
    h.RunSeconds(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Talk"));
}

TEST_F(AnimatorTest, ParametersTriggersAndTransitions) {
    auto* a = Make("ThirdPerson");
    a->SetFloat("Speed", 3.5f);
    a->SetBool("Jump", true);
    // Writes over the 3.5 set above, so the float reads back as 2.
    a->SetInteger("Speed", 2);  // ints and floats share the number
    EXPECT_EQ(a->GetFloat("Speed"), 2.0f);
    EXPECT_TRUE(a->GetBool("Jump"));
    a->SetBool("NoSuchFlag", true);
    EXPECT_TRUE(h.LogContains("parameter 'NoSuchFlag' does not exist"));
    a->SetBool("Jump", false);

    a->SetTrigger("Throw");
    // Setting a trigger only marks it; the transition is chosen when the animator updates, which
    // takes a step.
    h.Step(1);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(1).IsName("Throw")) << "the trigger starts the transition";
    EXPECT_FALSE(a->GetBool("Throw")) << "and is used up";
    h.RunSeconds(1.2f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Empty")) << "back after its exit time";

    auto* door = Make("Door");
    // A bool keeps its value, unlike a trigger, so the door stays open until it is set to false.
    door->SetBool("Open", true);
    h.RunSeconds(0.9f);
    EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("Opened"));
    door->SetBool("Open", false);
    h.RunSeconds(0.9f);
    EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
}

TEST_F(AnimatorTest, OneDimensionalBlend) {
    auto* a = Make("Humanoid");
    // The three motions sit at 0, 0.5 and 1. A value between two of them is shared by distance:
    // 0.25 is halfway from idle to walk, so each gets 0.5. Values outside the range, here -1 and
    // 3, give the nearest end full weight.
    struct Case {
        float value, idle, walk, run;
    } cases[] = {{0, 1, 0, 0}, {0.25f, 0.5f, 0.5f, 0}, {0.5f, 0, 1, 0}, {0.75f, 0, 0.5f, 0.5f}, {1, 0, 0, 1},
                 {-1, 1, 0, 0}, {3, 0, 0, 1}};
    for (const auto& c : cases) {
        a->SetFloat("Locomotion", c.value);
        // No step is needed in between: the pose is worked out from the parameter as it is now.
        auto pose = a->GetLayerPose(0);
        ASSERT_EQ(pose.motions.size(), 3u);
        EXPECT_NEAR(pose.motions[0].second, c.idle, 1e-5f) << c.value;
        EXPECT_NEAR(pose.motions[1].second, c.walk, 1e-5f) << c.value;
        EXPECT_NEAR(pose.motions[2].second, c.run, 1e-5f) << c.value;
    }
    bool listed = false;
    // Only the blend is clamped; the parameter itself still holds the 3 of the last case.
    for (auto& p : a->parameters()) listed = listed || (p.name == "Locomotion" && p.value == 3.0f);
    EXPECT_TRUE(listed);
}

// Sits on the animator's own object and keeps a copy of each event it receives, in order.
class StepListener : public Behaviour, public AnimationEventReceiver {
public:
    std::vector<AnimationEvent> heard;
    void OnAnimationEvent(const AnimationEvent& e) override { heard.push_back(e); }
};

TEST_F(AnimatorTest, EventsFireAsTheirTimesPassWithWeights) {
    auto* a = Make("Humanoid");
    auto& listener = a->gameObject().AddComponent<StepListener>();
    int raised = 0;
    a->onAnimationEvent.Add([&](const AnimationEvent&) { ++raised; });
    // The events come at 0.25, 0.75, 1.25 and 1.75 s, so four are heard by the component and four
    // by the delegate.
    h.RunSeconds(2.0f);  // two loops of a 1 s state with events at 0.25 and 0.75
    ASSERT_EQ(listener.heard.size(), 4u);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(listener.heard[0].functionName, "Footstep");
    EXPECT_EQ(listener.heard[0].stateName, "Locomotion");
    EXPECT_FLOAT_EQ(listener.heard[0].weight, 1.0f);

    // During a cross-fade the fading state's events carry its remaining share.
    listener.heard.clear();
    // Starting at 0.2 puts the event at 0.25 only 0.05 s away. By then about a twentieth of the 1
    // s fade has passed, leaving the old state a weight near 0.95.
    a->Play("Locomotion", 0, 0.2f);
    a->CrossFadeInFixedTime("Duduk", 1.0f, 0);
    h.RunSeconds(0.1f);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_GT(listener.heard[0].weight, 0.8f);
    EXPECT_LT(listener.heard[0].weight, 1.0f);

    // A disabled animator stands still and fires nothing.
    listener.heard.clear();
    a->SetEnabled(false);
    // Read after disabling, so any later change would mean that the animator still moves.
    float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    h.RunSeconds(1.0f);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

}  // namespace
