// Two games one after the other in one process: the second starts from nothing the first
// left (registry, events, hooks, wallets, the record set, the run mode).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "core/missions/MissionManager.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/GameEvent.h"
#include "state/npc/NPC.h"
#include "state/startup/RunMode.h"
#include "tests/state/StateFixture.h"

namespace {

using Solvane::Data::CurrencyData;
using Solvane::Data::GameData;
using Solvane::Data::GameEvent;
using Solvane::Gameplay::Missions::MissionManager;

// Declared only in this test, so nothing but the first block below can have filed it in the
// registry.
struct Leftover {
    int value = 7;
};

TEST(RunIsolation, ASecondGameSeesNothingOfTheFirst) {
    // Lives outside the first game's block because the listeners capture it by reference: one that
    // survived into the second game would still count into a live variable.
    int firstRunHeard = 0;
    GameData* firstMain = nullptr;
    {
        // Runs as Phone, not the Development mode expected of the second game, so a mode carried
        // over would show.
        griya::test::StateFixture f(griya::state::RunMode::Phone);
        f.Boot();
        f.h.Step(1);
        firstMain = GameData::Main;
        ASSERT_NE(firstMain, nullptr);
        Instance::Set(std::make_shared<Leftover>());
        MissionManager::OnEventRegistered.Add([&](const std::string&) { ++firstRunHeard; });
        GameEvent::OnEventAdded.Add([&](Solvane::Data::GameEventInfo&) { ++firstRunHeard; });
        MissionManager::AddMoney = [&](int32_t) { ++firstRunHeard; };
        NPC::FindPlayer = [] { return static_cast<engine::Transform*>(nullptr); };
        // Moves the wallet off its starting amount; a balance carried over would then miss the
        // 750000 expected below.
        if (Money::HasMain()) Money::Main() = Money::Main() + 1000;
        ASSERT_TRUE(Instance::Has<Leftover>());
    }

    // Built only after the first fixture is destroyed, and checked before Boot, which files
    // records and wallets of its own and would hide leftovers.
    griya::test::StateFixture f;  // the development run
    EXPECT_FALSE(Instance::Has<Leftover>());
    EXPECT_EQ(Instance::Find<Leftover>(), nullptr);
    EXPECT_FALSE(Instance::Has<CurrencyData>()) << "a record of the first game is still filed";
    EXPECT_EQ(GameData::Main, nullptr);
    EXPECT_FALSE(Money::HasMain());
    EXPECT_FALSE(Diamond::HasMain());
    EXPECT_TRUE(MissionManager::OnEventRegistered.Empty());
    EXPECT_TRUE(GameEvent::OnEventAdded.Empty());
    EXPECT_FALSE(MissionManager::AddMoney);
    EXPECT_FALSE(NPC::FindPlayer);
    EXPECT_EQ(*griya::state::GameRun::mode, griya::state::RunMode::Development);

    f.Boot();
    f.h.Step(1);
    ASSERT_TRUE(Money::HasMain());
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 750000) << "a new game's starting money";
    GameEvent::Register("Test");
    // Invoke raises the listener list directly, so a handler kept from the first game would raise
    // the count above 0.
    MissionManager::OnEventRegistered.Invoke("Test");
    EXPECT_EQ(firstRunHeard, 0) << "a listener of the first game was called";
}

TEST(RunIsolation, AChangeAppliesOnlyToTheWalletItWasWorkedOutFor) {
    griya::test::StateFixture f;
    f.Boot();
    f.h.Step(1);
    // Counted after the start has done its own writes, so only a save by the refused assignment
    // can change the number.
    const size_t writes = f.store->WriteLog().size();
    // The sum remembers the wallet it came from: assigning it to the other one throws, while Money
    // to Money, as in the test above, is accepted.
    EXPECT_THROW(Money::Main() = Diamond::Main() + 5, std::logic_error);
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 750000);
    EXPECT_EQ(f.store->WriteLog().size(), writes) << "a refused change saved";
}

}  // namespace
