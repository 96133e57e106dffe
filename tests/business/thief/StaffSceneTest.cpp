// The cleaners and thieves as placed in the gameplay scene: the plot groups prepared before
// the starting rubbish enters its work list, the group's cleaner sweeping it, and the thief
// volume noticing the player so that a rich landlord meets a thief.
#include <gtest/gtest.h>

#include "business/cleaner/NpcPembersih.h"
#include "business/thief/NpcPencuri.h"
#include "business/thief/PencuriManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "state/currency/Money.h"
#include "tests/state/StateFixture.h"
#include "world/player/PlayerController.h"

namespace griya::test {
namespace {

// Each test boots the gameplay scene afresh. The fixture member is constructed before the
// constructor's body runs, so it can be used there although it is declared below.
struct Game {
    Game() { f.BootIntoGameScene(false); }
    StateFixture f;
};

// The search passes true to include switched-off objects: Pembersih_DEF is inactive in this scene
// and would otherwise not be found. Returns null when no cleaner has the name, so callers assert
// first.
NpcPembersih* Cleaner(const std::string& name) {
    for (auto* c : engine::Runtime::Current().FindObjectsOfType<NpcPembersih>(true))
        if (c->gameObject().name == name) return c;
    return nullptr;
}

// The count of 3 is read straight after booting, before the cleaner has had time to work. The list
// must then reach 0 within 180 s of game time, and the cleaner must be back in its patrol state
// within another 10 s.
TEST(StaffInTheGame, TheGroupCleanerSweepsTheStartingRubbish) {
    Game g;
    NpcPembersih* abc = Cleaner("Pembersih_ABC");
    NpcPembersih* def = Cleaner("Pembersih_DEF");
    ASSERT_TRUE(abc && def);
    EXPECT_FALSE(def->gameObject().activeSelf()) << "no plots of that group on this site yet";
    ASSERT_TRUE(abc->sampahList);
    KavlingManager* site = KavlingManager::Main();
    ASSERT_TRUE(site);
    EXPECT_EQ(abc->sampahList->Count(), 3) << "the scene's pieces entered the group's list";
    EXPECT_TRUE(g.f.h.RunUntilGameTime([&] { return abc->sampahList->Count() == 0; }, 180.0f, 0.05f));
    EXPECT_TRUE(g.f.h.RunUntilGameTime([&] { return abc->CurrentState() == &abc->statePatroliIdle; }, 10.0f, 0.05f));
}

TEST(StaffInTheGame, ARichLandlordOnTheSiteMeetsAThief) {
    Game g;
    auto* spawner = engine::Runtime::Current().FindObjectOfType<PencuriManager>();
    PlayerController* player = PlayerController::Main();
    ASSERT_TRUE(spawner && player);
    // Well above the 500,000 a landlord must exceed before a thief is made, so a later balance
    // below this figure means money was stolen.
    Money::Set(2000000);
    player->Snap({12, 0.2f, -8}, engine::math::Identity());
    // Moving the player does not set the flag by itself; the volume notices the player during the
    // following steps, so the test waits for it.
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return spawner->isPlayerInRadius; }, 2.0f, 0.05f));
    player->Snap({-60, 0.2f, -17}, engine::math::Identity());
    g.f.h.Step(2);
    EXPECT_FALSE(spawner->isPlayerInRadius) << "out on the road";
    player->Snap({12, 0.2f, -8}, engine::math::Identity());
    // Ticks a second apart instead of the scene's 15 to 45 s (restarting the tick).
    spawner->intervalSpawn = {1, 2};
    spawner->DelayRandomSpawnMaling();
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return spawner->currentNpcInScene > 0; }, 10.0f, 0.1f));
    EXPECT_TRUE(g.f.h.RunUntilGameTime([&] { return Money::Main().Balance() < 2000000; }, 120.0f, 0.1f))
        << "the thief reaches a room and steals";
    // Thrown rocks hit the running thief.
    NpcPencuri* thief = nullptr;
    // The spawner's template is an NpcPencuri too and is skipped, as it is not the thief that is
    // running about.
    for (auto* t : engine::Runtime::Current().FindObjectsOfType<NpcPencuri>())
        if (t != spawner->templateNpcPencuri.get()) thief = t;
    ASSERT_NE(thief, nullptr);
    const int before = thief->health;
    // The thief keeps moving and may turn, so a throw can miss. Up to three rocks are thrown, each
    // aimed from the thief's current position, and the loop ends at the first that costs health.
    for (int i = 0; i < 3 && thief->health == before; ++i) {
        const engine::Vec3 at = thief->transform().position() + engine::Vec3(0, 1.0f, 0);
        auto* rock = engine::content::Instantiate(engine::content::Prefab::Find("Rock"), at + engine::Vec3(0, 0, -1.5f),
                                                  engine::math::Identity());
        ASSERT_NE(rock, nullptr);
        // Adding the thief's own velocity leaves the rock closing in at 15 units a second. It
        // starts 1.5 units away and so needs about 0.1 s, and the 12 steps of 1/60 s below give it
        // 0.2 s.
        rock->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vec3(0, 0, 15.0f) + thief->agent->velocity());
        g.f.h.Step(12, 1.0f / 60.0f);
    }
    EXPECT_LT(thief->health, before) << "a rock that hits the thief costs it health";
}

}  // namespace
}  // namespace griya::test
