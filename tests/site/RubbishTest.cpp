// Rubbish: cleaning once per piece, the plot groups' work lists, the caps of spawner, area and
// scene, and spawn points given back when their rubbish is cleaned.
#include <gtest/gtest.h>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/content/PrefabLibrary.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishManager.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "state/data/GameEvent.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

using Solvane::Data::GameEvent;

// A manager with one area of `spawners` spawners, each with a floor box of `boxSize`.
struct RubbishScene {
    // Only boots a game. The site is not built here, so a test that needs plots calls BuildSite
    // itself.
    SiteGame g;
    RubbishManager* manager = nullptr;
    RubbishArea* area = nullptr;
    // Filled together with `boxes`, so the same index gives a spawner and its own floor box.
    std::vector<RubbishSpawner*> spawners;
    std::vector<SpawnArea*> boxes;

    // Builds the chain by hand: the manager lists the area, the area lists the spawners, and each
    // spawner refers to its box. The step comes last, so that all links are set before the first
    // frame runs.
    explicit RubbishScene(int spawnerCount = 1, float boxSize = 20.0f) {
        auto* root = engine::NewGameObject("Rubbish");
        manager = &root->AddComponent<RubbishManager>();
        RubbishTemplate floor;
        floor.Prefab = engine::content::PrefabLibrary::Shared().Get("Sampah_Botol");
        EXPECT_TRUE(floor.Prefab.valid());
        manager->floorRubbish.push_back(floor);
        auto* areaGo = engine::NewGameObject("Area");
        area = &areaGo->AddComponent<RubbishArea>();
        manager->rubbishAreas.emplace_back(area);
        for (int i = 0; i < spawnerCount; ++i) {
            auto* sg = engine::NewGameObject("Spawner");
            sg->transform().SetParent(&areaGo->transform());
            auto& spawner = sg->AddComponent<RubbishSpawner>();
            // Only the floor templates and the floor box are filled in here, so a piece of another
            // type would have nothing to come from.
            spawner.chanceRubbishTypeIsFloor = 1.1f;  // always a floor piece
            // High enough to stay out of the way; the test of the caps lowers it.
            spawner.maxActiveRubbish = 100;
            auto& both = sg->AddComponent<RubbishSpawnArea>();
            auto* bg = engine::NewGameObject("Floor");
            bg->transform().SetParent(&sg->transform());
            auto& box = bg->AddComponent<SpawnArea>();
            box.areaSize = engine::Vec3{boxSize, 0.0f, boxSize};
            box.minimumDistance = 0.5f;
            both.floorSpawnArea = engine::Ref<SpawnArea>(&box);
            spawner.RubbishSpawnArea_ = engine::Ref<RubbishSpawnArea>(&both);
            // The spawner must be in its area's list, or its Spawn fails, as a test below shows by
            // clearing the list.
            area->rubbishSpawners.emplace_back(&spawner);
            spawners.push_back(&spawner);
            boxes.push_back(&box);
        }
        g.f.h.Step(1);
    }
    // Asks one spawner directly, without the manager's random choice. The new piece is the last in
    // the spawner's list; null means that the spawn was refused.
    InteractableRubbish* Spawn(int spawner = 0) {
        bool ok = false;
        spawners[static_cast<size_t>(spawner)]->Spawn(ok);
        return ok ? spawners[static_cast<size_t>(spawner)]->rubbishSpawned.back().get() : nullptr;
    }
    // Four steps of one second outlast the 3 seconds that cleaning takes. The piece is gone
    // afterwards, so the caller must not use its reference again.
    void Clean(InteractableRubbish& piece) {
        piece.Interact();
        g.f.h.Step(4, 1.0f);
    }
};

TEST(Rubbish, APieceIsCleanedOnceWhenThePlayerAndTheCleanerBothInteract) {
    RubbishScene s;
    InteractableRubbish* piece = s.Spawn();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->InteractLabel(), "Bersihkan");
    EXPECT_EQ(piece->transform().parent(), &s.spawners[0]->transform());
    int callbacks = 0;
    // Wraps the callback the piece already carries instead of replacing it, so whatever it does
    // for a cleaned piece still happens while the test counts the calls.
    auto inner = piece->OnCleaned;
    piece->OnCleaned = [&, inner](InteractableRubbish* p) {
        ++callbacks;
        inner(p);
    };
    // This handle turns false once the piece is destroyed, which the raw pointer could not show.
    // `piece` itself must not be read after the cleaning.
    engine::Ref<InteractableRubbish> handle(piece);
    const int before = GameEvent::Get("Trash_Cleaned");
    // Two calls with no step between them stand for the player and the cleaner reaching the piece
    // in the same frame.
    piece->Interact();
    piece->Interact();
    EXPECT_TRUE(piece->isCleaning);
    EXPECT_FALSE(piece->col->enabled()) << "the probe no longer finds a piece being cleaned";
    s.g.f.h.Step(2, 1.0f);
    EXPECT_EQ(callbacks, 0) << "cleaning takes 3 s of game time";
    // Together with the two seconds before, this makes 5, past the 3 that cleaning needs.
    s.g.f.h.Step(3, 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(GameEvent::Get("Trash_Cleaned") - before, 1);
    EXPECT_FALSE(handle) << "the cleaned piece is gone";
    // The piece has to leave three places: the manager's total, the area's list and the spawner's
    // list.
    EXPECT_EQ(s.manager->GetActiveRubbishAmount(), 0);
    EXPECT_TRUE(s.area->rubbishSpawned.empty());
    EXPECT_TRUE(s.spawners[0]->rubbishSpawned.empty());
}

TEST(Rubbish, CapsOfSpawnerAreaAndSceneHoldAtTheCap) {
    // In each row a different cap is the lowest, and that one is the expected amount: 2, 10 and 30
    // give 2, while 10, 10 and 3 give 3.
    struct Case {
        const char* what;
        int spawnerCap, areaCap, sceneCap, expected;
    } cases[] = {
        {"spawner", 2, 10, 30, 2},
        {"area", 10, 5, 30, 5},
        {"scene", 10, 10, 3, 3},
    };
    for (const auto& c : cases) {
        RubbishScene s;
        s.spawners[0]->maxActiveRubbish = c.spawnerCap;
        s.area->maxActiveRubbish = c.areaCap;
        s.manager->MaxRubbishActive = c.sceneCap;
        // Twenty tries exceed each expected amount, so the later ones run against a cap that is
        // already reached.
        for (int i = 0; i < 20; ++i) s.manager->RandomSpawn();
        EXPECT_EQ(s.manager->GetActiveRubbishAmount(), c.expected) << c.what;
        // The spawner answers no even when it is the area or the scene that is full, as with 5 of
        // its own 10 pieces in the second row.
        EXPECT_FALSE(s.spawners[0]->IsAbleToSpawn()) << c.what;
    }
}

TEST(Rubbish, NothingSpawnsWithoutAnActiveAreaOrFromASpawnerNoAreaLists) {
    RubbishScene s;
    s.area->isAreaActive = false;
    s.manager->RandomSpawn();
    EXPECT_EQ(s.manager->GetActiveRubbishAmount(), 0);
    s.area->isAreaActive = true;
    // The area is active again, so the missing entry in its list is the only reason left for the
    // spawn to fail.
    s.area->rubbishSpawners.clear();
    engine::Log::StartCapture();
    EXPECT_EQ(s.Spawn(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("ERROR GA KETEMU"));
    engine::Log::StopCapture();
}

TEST(Rubbish, AFullBoxSpawnsAgainOnceItsRubbishIsCleaned) {
    // A side of 0.1 gives a diagonal of about 0.14, which is less than the spacing, so no second
    // point fits beside the first.
    RubbishScene s(1, 0.1f);  // room for a single point at a spacing of 0.5
    InteractableRubbish* first = s.Spawn();
    ASSERT_NE(first, nullptr);
    engine::Log::StartCapture();
    EXPECT_EQ(s.Spawn(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Failed to find a valid spawn position after multiple attempts."));
    engine::Log::StopCapture();
    // Still one point after two tries, so the failed try left none behind.
    EXPECT_EQ(s.boxes[0]->spawnedPositions.size(), 1u);
    s.Clean(*first);
    EXPECT_TRUE(s.boxes[0]->spawnedPositions.empty()) << "the cleaned piece gives its point back";
    EXPECT_NE(s.Spawn(), nullptr);
}

TEST(Rubbish, ScenePiecesJoinTheWorkListsOfTheirPlotGroups) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    ASSERT_GE(m.Kavlings.size(), 2u);
    Kavling* a = m.Kavlings[0].get();
    Kavling* b = m.Kavlings[1].get();
    auto* lists = engine::NewGameObject("Lists");
    auto& abc = lists->AddComponent<SampahListVar>();
    auto& def = lists->AddComponent<SampahListVar>();
    auto& plotsAbc = lists->AddComponent<ListKavlingRubishVar>();
    auto& plotsDef = lists->AddComponent<ListKavlingRubishVar>();
    // Plot b is in both groups and plot a only in the first, so two pieces should give the lists 2
    // entries and 1 entry.
    plotsAbc.Kavlings = {engine::Ref<Kavling>(a), engine::Ref<Kavling>(b)};
    plotsDef.Kavlings = {engine::Ref<Kavling>(b)};
    auto place = [&](Kavling* plot) {
        // These pieces come from no spawner. Their plot and lists are set before the step below,
        // after which the lists are counted.
        auto* go = engine::NewGameObject("Sampah");
        auto& piece = go->AddComponent<InteractableRubbish>();
        piece.kavlingPosition = engine::Ref<Kavling>(plot);
        piece.sampahListABC = engine::Ref<SampahListVar>(&abc);
        piece.sampahListDEF = engine::Ref<SampahListVar>(&def);
        piece.listKavlingRubishABC = engine::Ref<ListKavlingRubishVar>(&plotsAbc);
        piece.listKavlingRubishDEF = engine::Ref<ListKavlingRubishVar>(&plotsDef);
        return &piece;
    };
    InteractableRubbish* onA = place(a);
    InteractableRubbish* onB = place(b);
    g.f.h.Step(1);
    EXPECT_EQ(abc.Count(), 2);
    EXPECT_EQ(def.Count(), 1) << "only the plot of both groups reaches the second list";
    const int before = GameEvent::Get("Trash_Cleaned");
    onB->Interact();
    onA->Interact();
    g.f.h.Step(4, 1.0f);
    EXPECT_EQ(abc.Count(), 0);
    EXPECT_EQ(def.Count(), 0);
    // One event for each piece, although the piece on b stood in two lists.
    EXPECT_EQ(GameEvent::Get("Trash_Cleaned") - before, 2);
}

TEST(Rubbish, TheSiteTimerSpawnsOnlyWhileTrashMaySpawn) {
    RubbishScene s;
    KavlingManager& m = s.g.BuildSite();
    m.SetCanSpawnTrash(false);
    // Nearly run out, so the steps that follow bring the countdown to its end.
    m.trashSpawnTime = 0.01f;
    s.g.f.h.Step(2);
    EXPECT_EQ(s.manager->GetActiveRubbishAmount(), 0);
    EXPECT_GT(m.trashSpawnTime, 0.0f) << "the countdown re-arms";
    m.SetCanSpawnTrash(true);
    m.trashSpawnTime = 0.01f;
    s.g.f.h.Step(2);
    // Exactly one piece after two steps: the countdown was set anew after the spawn and did not
    // fire again at once.
    EXPECT_EQ(s.manager->GetActiveRubbishAmount(), 1);
}

}  // namespace
}  // namespace griya::test
