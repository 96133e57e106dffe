// The NPC base: named states without restarts, level one-second turns, and the one way
// every walking character is sent and arrives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "state/npc/NPC.h"
#include "tests/support/Harness.h"

namespace griya::test {
namespace {

// Heading about the vertical axis in degrees, read from the forward vector alone: +z gives 0, +x
// gives 90, -x gives -90. The range is -180 to 180, so a half turn may come back with either sign.
float Yaw(const engine::Transform& t) {
    engine::Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// Every case starts from a character turned to yaw 90, so 90 is what the cases expect for the
// default rotation. The player is a bare object that the cases move about.
class NPCTest : public ::testing::Test {
protected:
    NPCTest() {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        auto& rt = engine::Runtime::Current();
        // The rotation, the animator, its controller and the Anim link are all set inside the
        // batch, so the character is complete by the time EndBatch closes it.
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Npc");
        go->transform().SetEulerAngles({0, 90, 0});
        anim = &go->AddComponent<engine::Animator>();
        anim->controller = "Humanoid";
        npc = &go->AddComponent<NPC>();
        npc->Anim = anim;
        player = engine::NewGameObject("Player");
        rt.EndBatch();
        // The lambda reads the player's transform at each call, so a case may move the player at
        // any time before it asks for a turn.
        NPC::FindPlayer = [this] { return &player->transform(); };
        h.Step(1);
    }
    // Members are built before the constructor body runs, so the harness already exists when the
    // body asks for the current runtime.
    Harness h;
    engine::Animator* anim = nullptr;
    NPC* npc = nullptr;
    engine::GameObject* player = nullptr;
};

// Three outcomes of Play are told apart: from rest it fades, during a fade it switches at once,
// and for the state already playing it changes nothing.
TEST_F(NPCTest, PlayCrossFadesAndNeverRestartsTheCurrentState) {
    npc->Play("Duduk");
    h.Step(1);
    EXPECT_TRUE(anim->IsInTransition(0));
    npc->Play("Tidur");  // during a fade: at once
    h.Step(1);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Tidur"));
    h.Step(30);
    // Thirty steps let the state's time run well past its start, so a restart by the second Play
    // would show as a smaller value one step later.
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    npc->Play("Tidur");
    h.Step(1);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t) << "not restarted";
    EXPECT_FALSE(anim->IsInTransition(0));
}

// The cases put the player ahead at the same height, behind and above, to the side and below, and
// straight overhead. Only the horizontal direction may count, so height must not tilt the
// character.
TEST_F(NPCTest, TurnsToThePlayerLevelAndBack) {
    EXPECT_NEAR(Yaw(npc->transform()), 90.0f, 0.01f);
    struct Case {
        engine::Vec3 player;
        float yaw;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 5}, 0.0f}, {{0, 3, -5}, 180.0f}, {{-4, -2, 0}, -90.0f},
                                           {{0, 6, 0}, 90.0f}}) {  // straight above: keep facing
        // Each case starts from the same heading, so its result does not depend on where the
        // previous turn ended.
        npc->transform().SetEulerAngles({0, 90, 0});
        player->transform().SetPosition(c.player);
        npc->RotateToPlayer();
        // A turn lasts one second; the extra tenth leaves room for its last step.
        h.RunSeconds(1.1f);
        // Magnitudes are compared because a half turn can read as 180 or as -180.
        EXPECT_NEAR(std::fabs(Yaw(npc->transform())), std::fabs(c.yaw), 0.5f) << c.player.x << "," << c.player.y;
        EXPECT_NEAR(npc->transform().up().y, 1.0f, 1e-4f) << "a level turn";
        // With the player straight above, the level direction has zero length, and normalising it
        // would put NaN into the rotation.
        EXPECT_FALSE(std::isnan(npc->transform().rotation().w));
    }
    npc->RotateToLastRotation();
    h.RunSeconds(1.1f);
    EXPECT_NEAR(Yaw(npc->transform()), 90.0f, 0.5f) << "back to before the conversation";
}

// The turn from 90 towards 0 is interrupted after half a second, and the new turn must begin at
// the heading reached by then, not at either end of the first one.
TEST_F(NPCTest, ASecondTurnStartsFromWhereTheFirstHadGot) {
    npc->RotateTo(engine::math::Euler({0, 0, 0}));
    h.RunSeconds(0.5f);
    const float halfway = Yaw(npc->transform());
    // The wide bounds prove only that the turn is under way; they don't fix its speed curve.
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 89.0f);
    npc->RotateToDefaultRotation();
    h.Step(1);
    // The new turn may already have moved a little in this one step, hence the five degrees of
    // tolerance.
    EXPECT_NEAR(Yaw(npc->transform()), halfway, 5.0f) << "no jump";
    h.RunSeconds(1.1f);
    EXPECT_NEAR(Yaw(npc->transform()), 90.0f, 0.5f);
}

// An agent whose every answer the case sets.
struct StubAgent : NpcAgent {
    // Left alone, these answers describe an agent that has arrived: switched on, on the mesh,
    // nothing pending, no path, and 0 remaining against a stopping distance of 0.5. A case then
    // changes just the answer it is about.
    bool present = true, enabled = true, onMesh = true, pending = false, path = false;
    float remaining = 0.0f, stopping = 0.5f;
    // Counts the destinations received, so a refused walk can be shown never to have reached the
    // agent.
    int sent = 0;
    bool Present() const override { return present; }
    bool Enabled() const override { return enabled; }
    bool OnNavMesh() const override { return onMesh; }
    bool SetDestination(engine::Vec3) override {
        ++sent;
        return true;
    }
    bool PathPending() const override { return pending; }
    float RemainingDistance() const override { return remaining; }
    float StoppingDistance() const override { return stopping; }
    bool HasPath() const override { return path; }
};

TEST(NpcWalk, TheKindsDifferOnlyByTheirRule) {
    using A = NPC::Arrival;
    // A keeper has the default rule. A tenant drops the need for a switched-on agent, and a
    // shopper drops the need for the path to be gone.
    const NPC::WalkRule keeper{}, tenant{.agentMustBeOn = false}, shopper{.pathMustBeGone = false};
    struct Case {
        const char* what;
        NPC::WalkRule rule;
        StubAgent agent;
        bool moving;
        A expected;
    };
    auto agent = [](auto change) {
        StubAgent a;
        change(a);
        return a;
    };
    // The stopping distance is inclusive: 0.5 remaining arrives, 0.6 does not. NaN must count as
    // still walking; since every ordered comparison with NaN is false, a check that only asked
    // whether the remainder is greater would report an arrival.
    const Case cases[] = {
        {"no agent", keeper, agent([](StubAgent& a) { a.present = false; }), true, A::NoAgent},
        {"never sent", keeper, StubAgent{}, false, A::NotMoving},
        {"agent switched off", keeper, agent([](StubAgent& a) { a.enabled = false; }), true, A::AgentOff},
        {"a tenant ignores the switch", tenant, agent([](StubAgent& a) { a.enabled = false; }), true, A::Arrived},
        {"off the mesh", keeper, agent([](StubAgent& a) { a.onMesh = false; }), true, A::OffNavMesh},
        {"path still pending", keeper, agent([](StubAgent& a) { a.pending = true; }), true, A::OnTheWay},
        {"beyond the stopping distance", keeper, agent([](StubAgent& a) { a.remaining = 0.6f; }), true, A::OnTheWay},
        {"at the stopping distance", keeper, agent([](StubAgent& a) { a.remaining = 0.5f; }), true, A::Arrived},
        {"no distance known yet", keeper, agent([](StubAgent& a) { a.remaining = std::nanf(""); }), true, A::OnTheWay},
        {"still holding its path", keeper, agent([](StubAgent& a) { a.path = true; }), true, A::OnTheWay},
        {"a shopper arrives holding it", shopper, agent([](StubAgent& a) { a.path = true; }), true, A::Arrived},
    };
    for (const Case& c : cases) {
        // Arrive changes the flag through its argument, so each case works on a copy.
        bool moving = c.moving;
        EXPECT_EQ(NPC::Arrive(c.agent, moving, c.rule), c.expected) << c.what;
        EXPECT_EQ(moving, c.moving && c.expected != A::Arrived) << c.what << ": arriving clears the flag, only it";
    }
    EXPECT_STREQ(NPC::ArrivalLine(A::Arrived), "HasReachedDestination true");
    EXPECT_STREQ(NPC::ArrivalLine(A::AgentOff), "agent.enabled == false");
}

// Being on the mesh is needed under every rule tried here, while the agent's switch counts only
// when the rule asks for it. The markMoving option decides whether a successful send also raises
// the flag.
TEST(NpcWalk, SendingNeedsTheMeshAndByTheRuleASwitchedOnAgent) {
    struct Case {
        const char* what;
        NPC::WalkRule rule;
        bool enabled, onMesh;
        bool sent, moving;
    };
    const Case cases[] = {
        {"a keeper on the mesh", {}, true, true, true, true},
        {"a keeper with his agent off", {}, false, true, false, false},
        {"a tenant with his agent off", {.agentMustBeOn = false}, false, true, true, true},
        {"anyone off the mesh", {.agentMustBeOn = false}, true, false, false, false},
        {"a plain step leaves the flag", {.agentMustBeOn = false, .markMoving = false}, true, true, true, false},
    };
    for (const Case& c : cases) {
        StubAgent a;
        a.enabled = c.enabled;
        a.onMesh = c.onMesh;
        // Starts false, so a true afterwards can only come from Walk.
        bool moving = false;
        EXPECT_EQ(NPC::Walk(a, engine::Vec3(1.0f), moving, c.rule), c.sent) << c.what;
        EXPECT_EQ(a.sent, c.sent ? 1 : 0) << c.what;
        EXPECT_EQ(moving, c.moving) << c.what;
    }
    // The blend depends on speed, not direction: 0 at rest, 0.5 at exactly 4 m/s, and 1 at 4.1.
    EXPECT_EQ(NPC::LocomotionBlend(engine::Vec3(0.0f)), 0.0f);
    EXPECT_EQ(NPC::LocomotionBlend(engine::Vec3(0.0f, 0.0f, 4.0f)), 0.5f) << "4 m/s is still a walk";
    EXPECT_EQ(NPC::LocomotionBlend(engine::Vec3(4.1f, 0.0f, 0.0f)), 1.0f);
}

}  // namespace
}  // namespace griya::test
