// The NPC base: named states without restarts, and level one-second turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "state/npc/NPC.h"
#include "tests/support/Harness.h"

namespace griya::test {
namespace {

float Yaw(const engine::Transform& t) {
    engine::Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

class NPCTest : public ::testing::Test {
protected:
    NPCTest() {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Npc");
        go->transform().SetEulerAngles({0, 90, 0});
        anim = &go->AddComponent<engine::Animator>();
        anim->controller = "Humanoid";
        npc = &go->AddComponent<NPC>();
        npc->Anim = anim;
        player = engine::NewGameObject("Player");
        rt.EndBatch();
        NPC::FindPlayer = [this] { return &player->transform(); };
        h.Step(1);
    }
    ~NPCTest() override { NPC::FindPlayer = nullptr; }
    Harness h;
    engine::Animator* anim = nullptr;
    NPC* npc = nullptr;
    engine::GameObject* player = nullptr;
};

TEST_F(NPCTest, PlayCrossFadesAndNeverRestartsTheCurrentState) {
    npc->Play("Duduk");
    h.Step(1);
    EXPECT_TRUE(anim->IsInTransition(0));
    npc->Play("Tidur");  // during a fade: at once
    h.Step(1);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Tidur"));
    h.Step(30);
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    npc->Play("Tidur");
    h.Step(1);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t) << "not restarted";
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(NPCTest, TurnsToThePlayerLevelAndBack) {
    EXPECT_NEAR(Yaw(npc->transform()), 90.0f, 0.01f);
    struct Case {
        engine::Vec3 player;
        float yaw;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 5}, 0.0f}, {{0, 3, -5}, 180.0f}, {{-4, -2, 0}, -90.0f},
                                           {{0, 6, 0}, 90.0f}}) {  // straight above: keep facing
        npc->transform().SetEulerAngles({0, 90, 0});
        player->transform().SetPosition(c.player);
        npc->RotateToPlayer();
        h.RunSeconds(1.1f);
        EXPECT_NEAR(std::fabs(Yaw(npc->transform())), std::fabs(c.yaw), 0.5f) << c.player.x << "," << c.player.y;
        EXPECT_NEAR(npc->transform().up().y, 1.0f, 1e-4f) << "a level turn";
        EXPECT_FALSE(std::isnan(npc->transform().rotation().w));
    }
    npc->RotateToLastRotation();
    h.RunSeconds(1.1f);
    EXPECT_NEAR(Yaw(npc->transform()), 90.0f, 0.5f) << "back to before the conversation";
}

TEST_F(NPCTest, ASecondTurnStartsFromWhereTheFirstHadGot) {
    npc->RotateTo(engine::math::Euler({0, 0, 0}));
    h.RunSeconds(0.5f);
    const float halfway = Yaw(npc->transform());
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 89.0f);
    npc->RotateToDefaultRotation();
    h.Step(1);
    EXPECT_NEAR(Yaw(npc->transform()), halfway, 5.0f) << "no jump";
    h.RunSeconds(1.1f);
    EXPECT_NEAR(Yaw(npc->transform()), 90.0f, 0.5f);
}

}  // namespace
}  // namespace griya::test
