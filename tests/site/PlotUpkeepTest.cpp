// Upkeep that follows the plots in the gameplay scene: each bought plot's rubbish area spawns
// pieces that name that plot (so they reach its group's work list), an unbought plot's area
// spawns none, and the short timer picks only lines of bought plots.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "site/leaks/KonsletTimer.h"
#include "site/leaks/SaluranListrik.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishManager.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

TEST(PlotUpkeep, EachBoughtPlotsAreaSpawnsRubbishNamingThatPlot) {
    OutdoorScene s;
    s.g.manager->SetCanSpawnTrash(false);  // only the spawns below
    s.g.SetMoney(5000000);
    ASSERT_EQ(s.g.manager->ExecuteUnlockKavling(s.g.manager->Kavlings[1].get()), KavlingManager::UnlockRefusal::None);
    RubbishManager* rubbish = RubbishManager::Main();
    ASSERT_NE(rubbish, nullptr);
    rubbish->MaxRubbishActive = 100;
    for (int i = 0; i < 40; ++i) rubbish->RandomSpawn();
    s.g.f.h.Step(1);
    std::map<std::string, int> byArea;
    for (const auto& area : rubbish->rubbishAreas) {
        for (const auto& piece : area->rubbishSpawned) {
            ASSERT_TRUE(piece);
            ASSERT_TRUE(piece->kavlingPosition) << area->gameObject().name;
            EXPECT_EQ(piece->kavlingPosition.get(), area->kavling.get()) << area->gameObject().name;
            EXPECT_TRUE(piece->gameObject().activeInHierarchy());
        }
        byArea[area->gameObject().name] = static_cast<int>(area->rubbishSpawned.size());
    }
    EXPECT_GT(byArea["Area_A"], 0);
    EXPECT_GT(byArea["Area_B"], 0);
    EXPECT_EQ(byArea["Area_C"], 0) << "plot C is not bought";
    // The group's work list also holds the pieces lying in the scene from the start, and the
    // group's cleaner works it meanwhile: what matters is that every spawned piece is on it.
    auto& abc = s.At<SampahListVar>("Rubbish/DaftarSampah/ABC");
    auto listed = [&](const InteractableRubbish* p) {
        return std::any_of(abc.Items.begin(), abc.Items.end(), [&](const auto& r) { return r.get() == p; });
    };
    for (const auto& area : rubbish->rubbishAreas)
        for (const auto& p : area->rubbishSpawned) EXPECT_TRUE(listed(p.get())) << "the cleaner of plots A to C finds it";
    EXPECT_EQ(s.At<SampahListVar>("Rubbish/DaftarSampah/DEF").Count(), 0);

    engine::Ref<InteractableRubbish> piece(rubbish->rubbishSpawned.front().get());
    piece->Interact();
    s.g.f.h.RunSeconds(3.5f);
    EXPECT_FALSE(piece && listed(piece.get())) << "a cleaned piece leaves the work list";
}

TEST(PlotUpkeep, TheShortTimerShortsOnlyLinesOfBoughtPlots) {
    OutdoorScene s;
    auto& timer = s.At<KonsletTimer>("Upkeep");
    ASSERT_EQ(timer.Lines.size(), 3u);
    EXPECT_GE(timer.konsletSpawnTime, timer.RandomKonsletTime.x);
    EXPECT_LE(timer.konsletSpawnTime, timer.RandomKonsletTime.y);
    SaluranListrik& a = *timer.Lines[0];
    SaluranListrik& b = *timer.Lines[1];
    timer.konsletSpawnTime = 0.05f;
    s.g.f.h.RunSeconds(0.2f);
    EXPECT_TRUE(a.isKonslet) << "the timer ran out and plot A's line shorted";
    EXPECT_EQ(a.currentKonslet.size(), 1u);
    EXPECT_FALSE(b.isKonslet);
    EXPECT_GE(timer.konsletSpawnTime, timer.RandomKonsletTime.x) << "re-armed from its range";
    EXPECT_FALSE(timer.SpawnKonslet()) << "A already has a short and B, C are not bought";
}

}  // namespace
}  // namespace griya::test
