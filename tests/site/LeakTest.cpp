// Leaks and shorts: the line's cap, markers placed and repaired through the two repair games,
// the all-fixed report, the plot's count and its one save, and the water meter's effects.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "site/leaks/MeteranAir.h"
#include "site/leaks/RepairMarkers.h"
#include "site/leaks/SaluranListrik.h"
#include "site/leaks/SaluranMeteranAir.h"
#include "site/repair/Pipe.h"
#include "site/repair/PipeGameManager.h"
#include "site/repair/WireMatchManager.h"
#include "tests/site/SiteFixture.h"
#include "tests/support/UiDriver.h"
#include "world/fx/ParticleEffect.h"

namespace griya::test {
namespace {

// The position is the centre of the box. A box 1 high placed at y 0.5 therefore has its top face
// at y 1.0, the height at which a leak is expected.
SpawnArea& Box(const char* name, engine::Vec3 at) {
    auto* go = engine::NewGameObject(name);
    go->transform().SetPosition(at);
    auto& box = go->AddComponent<SpawnArea>();
    box.areaSize = engine::Vec3{2.0f, 1.0f, 2.0f};
    return box;
}

// Builds a line with one spawn box and one prefab, capped at the given number of leaks. It belongs
// to no plot until a test puts it into a plot's WaterPumps.
SaluranMeteranAir& WaterLine(int cap) {
    auto* go = engine::NewGameObject("SaluranAir");
    auto& line = go->AddComponent<SaluranMeteranAir>();
    line.maxBocorActive = cap;
    line.areaBocor.emplace_back(&Box("AreaBocor", engine::Vec3{3.0f, 0.5f, 0.0f}));
    // Markers go under the line itself. The box is a separate object, so the line's child count is
    // the number of markers.
    line.parentBocor = engine::Ref<engine::Transform>(&go->transform());
    line.bocorPrefabs.push_back(engine::content::PrefabLibrary::Shared().Get("Bocor"));
    return line;
}

struct Counts {
    int any = 0, fixedAll = 0;
};
// The handlers keep a reference to the counts, so the counts must live as long as the line can
// still report.
void Count(SaluranMeteranAir& line, Counts& c) {
    line.OnAnyBocor.Add([&c] { ++c.any; });
    line.OnFixedAllBocor.Add([&c] { ++c.fixedAll; });
}

// Turns each pipe until it reports the right rotation. An ASSERT that fails in here leaves only
// this helper, and the calling test goes on to its own checks.
void SolvePipeGame(SiteGame& g) {
    PipeGameManager* game = PipeGameManager::instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->currentLevel);
    for (auto& p : game->currentLevel->Pipes)
        while (!p->IsCorrectlyRotated()) {
            p->Rotate();
            // Each turn gets 30 frames before the pipe is asked again or the next one is turned.
            g.f.h.Step(30);
        }
}

// Finds the matching socket for each wire and drags the wire there through the event system, as a
// pointer would, instead of calling the match directly.
void SolveWireGame(SiteGame& g) {
    WireMatchManager* game = WireMatchManager::instance();
    ASSERT_NE(game, nullptr);
    auto centre = [](const engine::GameObject& o) { return engine::ui::RectTransform::WorldRectOf(o).center(); };
    for (auto& wire : game->wires) {
        DropZone* socket = nullptr;
        // Searches all sockets by asking each whether it fits this wire, so the helper does not
        // depend on how the sockets are ordered.
        for (auto& s : game->wireSlotDrop)
            if (auto* z = s->GetComponent<DropZone>(); z->IsCorrectMatch(wire.get())) socket = z;
        ASSERT_NE(socket, nullptr);
        auto& events = engine::ui::EventSystem::Current();
        // Both centres are read before the drag begins, so the path stays fixed even if the wire
        // moves along with the pointer.
        const engine::Vec2 from = centre(wire->gameObject()), to = centre(socket->gameObject());
        ASSERT_TRUE(events.BeginDrag(from));
        // Moves in quarters, at 0.25, 0.5, 0.75 and 1 of the way, so the drag passes through
        // points between and reaches the socket before it is dropped.
        for (int i = 1; i <= 4; ++i) events.DragTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
        events.EndDrag(to);
        g.f.h.Step(1);
    }
}

TEST(WaterLine, TwoLeaksAtCapTwoAndTheLastRepairReportsAllFixedOnce) {
    SiteGame g;
    SaluranMeteranAir& line = WaterLine(2);
    Counts c;
    Count(line, c);
    EXPECT_TRUE(line.SpawnBocor());
    EXPECT_TRUE(line.SpawnBocor());
    EXPECT_FALSE(line.SpawnBocor()) << "the cap holds";
    ASSERT_EQ(line.currentBocor.size(), 2u);
    EXPECT_EQ(c.any, 2);
    EXPECT_TRUE(line.IsBocor());
    // A plain pointer is enough here, because it is last used before the frame in which the
    // repaired marker is destroyed.
    Interactable_Bocor* first = line.currentBocor[0].get();
    EXPECT_EQ(first->InteractLabel(), "Benerin");
    EXPECT_EQ(first->saluranMeteran.get(), &line);
    EXPECT_EQ(first->transform().parent(), &line.transform());
    EXPECT_FLOAT_EQ(first->transform().position().y, 1.0f) << "on the top face of its box";
    line.BocorFixed(first);
    EXPECT_TRUE(line.isBocor);
    EXPECT_EQ(c.fixedAll, 0);
    // A repaired marker leaves the list at once, so index 0 now holds the second leak. Only this
    // repair empties the list and raises the all-fixed report.
    line.BocorFixed(line.currentBocor[0].get());
    EXPECT_FALSE(line.isBocor);
    EXPECT_EQ(c.fixedAll, 1);
    // Destruction takes effect with the frame, so the children are counted after a step.
    g.f.h.Step(1);
    EXPECT_EQ(line.transform().childCount(), 0) << "repaired markers are destroyed";
}

TEST(WaterLine, APlotSavesItsLeakOnlyWhenALeakSpawns) {
    struct Case {
        // With cap 0 the line refuses the leak, and the plot must then neither count, report nor
        // save. With cap 1 each of these happens once.
        int cap, saves, events, count;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}};
    for (const auto& tc : cases) {
        SiteGame g;
        KavlingManager& m = g.BuildSite();
        Kavling& plot = *m.Kavlings[0];
        SaluranMeteranAir& line = WaterLine(tc.cap);
        // Replaces the plot's own pumps, so the test line alone decides whether a leak can spawn.
        plot.WaterPumps = {engine::Ref<engine::Behaviour>(&line)};
        int events = 0;
        plot.OnWaterLeaking.Add([&] { ++events; });
        // Building the site may have saved already, so the counting starts here.
        g.ResetCounts();
        plot.SpawnLeakingWater();
        EXPECT_EQ(g.siteSaves, tc.saves) << "cap " << tc.cap;
        EXPECT_EQ(events, tc.events) << "cap " << tc.cap;
        EXPECT_EQ(plot.LeakingWaters(), tc.count) << "cap " << tc.cap;
    }
}

TEST(WaterLine, ALeakIsRepairedThroughThePipeGame) {
    SiteGame g;
    KavlingManager& m = g.BuildGameScene();
    Kavling& plot = *m.Kavlings[0];
    ASSERT_FALSE(plot.WaterPumps.empty());
    // The plot keeps its pumps as plain behaviours; the cast gives null if the first one is not a
    // water line.
    auto* authored = dynamic_cast<SaluranMeteranAir*>(plot.WaterPumps[0].get());
    ASSERT_NE(authored, nullptr);
    SaluranMeteranAir& line = *authored;
    Counts c;
    Count(line, c);
    plot.SpawnLeakingWater();
    ASSERT_EQ(line.currentBocor.size(), 1u);
    // A Ref, not a plain pointer, because it turns false once its object is destroyed, and the
    // check after the win relies on that.
    engine::Ref<Interactable_Bocor> marker = line.currentBocor[0];
    // Reset after the spawn, which saves too. The single save expected below is then the repair's.
    g.ResetCounts();
    marker->Interact();
    g.f.h.Step(1);
    EXPECT_TRUE(engine::ui::IsShownPath("Canvas/PipeGame/Panel"));
    SolvePipeGame(g);
    g.f.h.Step(1);
    EXPECT_FALSE(marker) << "winning removes the marker";
    EXPECT_FALSE(line.isBocor);
    EXPECT_EQ(c.fixedAll, 1);
    EXPECT_EQ(plot.LeakingWaters(), 0);
    EXPECT_EQ(g.siteSaves, 1) << "the plot's cleared count is saved once";
}

TEST(WaterLine, AGameWonAfterItsMarkerWentAwaySkipsTheRepair) {
    SiteGame g;
    g.BuildGameScene();
    SaluranMeteranAir& line = WaterLine(1);
    Counts c;
    Count(line, c);
    ASSERT_TRUE(line.SpawnBocor());
    Interactable_Bocor* marker = line.currentBocor[0].get();
    marker->Interact();
    g.f.h.Step(1);
    // The marker goes while its game is still open, and the step completes the destruction.
    // Solving the game afterwards calls back for an object that no longer exists.
    engine::Destroy(&marker->gameObject());
    g.f.h.Step(1);
    SolvePipeGame(g);
    EXPECT_EQ(c.fixedAll, 0) << "the gone marker's callback is skipped";
}

// The electrical counterpart of the pipe repair: a cap of 1 refuses the second short, and winning
// the wire game removes the only marker, which also raises the all-fixed report.
TEST(ElectricalLine, AShortIsRepairedThroughTheWireGame) {
    SiteGame g;
    g.BuildGameScene();
    auto* go = engine::NewGameObject("SaluranListrik");
    auto& line = go->AddComponent<SaluranListrik>();
    line.maxKonsletActive = 1;
    line.areaKonslet.emplace_back(&Box("AreaKonslet", engine::Vec3{0.0f}));
    line.parentKonslet = engine::Ref<engine::Transform>(&go->transform());
    line.konsletPrefabs.push_back(engine::content::PrefabLibrary::Shared().Get("Konslet"));
    int any = 0, fixedAll = 0;
    line.OnAnyKonslet.Add([&] { ++any; });
    line.OnFixedAllKonslet.Add([&] { ++fixedAll; });
    ASSERT_TRUE(line.SpawnKonslet());
    EXPECT_FALSE(line.SpawnKonslet());
    EXPECT_EQ(any, 1);
    EXPECT_TRUE(line.isKonslet);
    engine::Ref<Interactable_Konslet> marker = line.currentKonslet[0];
    // Capture starts before the game opens and lasts through the frame after the win, so the
    // message logged on the way falls inside it.
    engine::Log::StartCapture();
    marker->Interact();
    g.f.h.Step(1);
    EXPECT_TRUE(engine::ui::IsShownPath("Canvas/WireGame/Panel"));
    SolveWireGame(g);
    g.f.h.Step(1);
    EXPECT_TRUE(engine::Log::Contains("FIXED"));
    engine::Log::StopCapture();
    EXPECT_FALSE(marker);
    EXPECT_FALSE(line.isKonslet);
    EXPECT_EQ(fixedAll, 1);
}

TEST(WaterMeter, PlaysTheEffectsOfTheFirstShownModelOnly) {
    SiteGame g;
    auto* go = engine::NewGameObject("MeteranAir");
    auto& meter = go->AddComponent<MeteranAir>();
    std::vector<ParticleEffect*> fx;
    for (int i = 0; i < 2; ++i) {
        auto* model = engine::NewGameObject("Model");
        auto* spray = engine::NewGameObject("Spray");
        spray->transform().SetParent(&model->transform());
        fx.push_back(&spray->AddComponent<ParticleEffect>());
        // Only the sprays are hidden; both models stay shown. Both would qualify, so it is their
        // order in Visuals that picks the first.
        spray->SetActive(false);
        meter.Visuals.emplace_back(model);
    }
    std::vector<bool> status;
    meter.OnStatusChanged.Add([&](bool b) { status.push_back(b); });
    // Lets the meter start before its state is changed.
    g.f.h.Step(1);
    meter.SetBroken();
    EXPECT_TRUE(meter.IsBroken);
    EXPECT_TRUE(fx[0]->isPlaying()) << "an effect not shown is played too";
    EXPECT_FALSE(fx[1]->isPlaying());
    meter.Fix();
    EXPECT_FALSE(fx[0]->isPlaying());
    EXPECT_EQ(status, (std::vector<bool>{true, false}));
}

// Each water line of the site carries its meter: the line's first leak breaks it (the spray
// plays), the last repair mends it; a second leak changes nothing more.
TEST(WaterMeter, TheSitesMetersFollowTheirWaterLines) {
    SiteGame g;
    g.BuildSite();
    // The argument includes inactive objects, so the lines of plots that are not shown yet are
    // counted and checked as well.
    auto lines = engine::Runtime::Current().FindObjectsOfType<SaluranMeteranAir>(true);
    ASSERT_EQ(lines.size(), 6u) << "two water lines on each of the three plots";
    for (SaluranMeteranAir* line : lines) {
        auto* meter = line->GetComponentInChildren<MeteranAir>(true);
        ASSERT_NE(meter, nullptr) << line->gameObject().name << " has its meter";
        ASSERT_FALSE(meter->Visuals.empty());
        ASSERT_NE(meter->Visuals[0]->GetComponentInChildren<ParticleEffect>(true), nullptr) << "a spray to play";
    }
    // Without the argument only active lines are found. The rest of the test needs one of these,
    // since its spray has to play.
    auto active = engine::Runtime::Current().FindObjectsOfType<SaluranMeteranAir>();
    ASSERT_FALSE(active.empty());
    SaluranMeteranAir& line = *active.front();
    auto* meter = line.GetComponentInChildren<MeteranAir>(true);
    // Room for two leaks, so that a second one can spawn while the meter is already broken.
    line.maxBocorActive = 2;
    std::vector<bool> status;
    meter->OnStatusChanged.Add([&](bool b) { status.push_back(b); });
    ASSERT_TRUE(line.SpawnBocor());
    EXPECT_TRUE(meter->IsBroken);
    EXPECT_TRUE(meter->Visuals[0]->GetComponentInChildren<ParticleEffect>(true)->isPlaying());
    ASSERT_TRUE(line.SpawnBocor());
    line.BocorFixed(line.currentBocor[0].get());
    EXPECT_TRUE(meter->IsBroken) << "one leak is still there";
    line.BocorFixed(line.currentBocor[0].get());
    EXPECT_FALSE(meter->IsBroken);
    // Two leaks and two repairs give just two reports: the meter speaks when its state changes,
    // not for each leak.
    EXPECT_EQ(status, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace griya::test
