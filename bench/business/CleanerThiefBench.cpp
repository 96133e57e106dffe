// One frame of the site's unhired staff on the tenants' small site: two cleaners (one
// sweeping a steady trickle of rubbish, one patrolling) and three thieves (coming in, running
// around, beaten and retreating). "staff_ms" is the frame's update and task step (their state
// machines, timers and arrival waits), "nav_ms" the navigation update beside it in the same
// frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "business/cleaner/NpcPembersih.h"
#include "business/thief/NpcPencuri.h"
#include "business/thief/PencuriManager.h"
#include "engine/base/Frame.h"
#include "engine/nav/NavMeshAgent.h"
#include "site/kavling/Kavling.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "state/currency/Money.h"

#define GRIYA_FIXTURE_NO_GTEST
#include "tests/business/BusinessFixture.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;
using engine::Vec3;

namespace {

// Sets up one cleaner at the given spot with its own list, toilet queue and patrol points. The
// points are separate objects in world coordinates, numbered from P0, and the chair stands 4 units
// further along z: a cleaner at z = 10 gets its chair at z = 14.
NpcPembersih& MakeCleaner(const std::string& name, Vec3 at, SampahListVar& list, TenantNgantriManager* toilet,
                          std::vector<Vec3> points) {
    auto* go = engine::NewGameObject(name);
    go->transform().SetPosition(at);
    auto& agent = go->AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.3f;
    agent.speed = 2.6f;
    agent.stoppingDistance = 0.25f;
    auto& c = go->AddComponent<NpcPembersih>();
    c.sampahList = &list;
    c.wcNgantriManager = toilet;
    for (size_t i = 0; i < points.size(); ++i)
        c.pointMondarMandir.emplace_back(Point(name + "/P" + std::to_string(i), points[i]));
    c.posisiKursi = Point(name + "/Kursi", at + Vec3(0, 0, 4));
    return c;
}

// Three hooks stamp the clock inside every step, and the loop sums the gaps between the stamps.
// The benchmark's own time covers the whole iteration, rubbish drops included; the split between
// staff and navigation comes only from the counters.
void BM_CleanersAndThievesFrame(benchmark::State& state) {
    BootedState boot;
    auto& rt = engine::Runtime::Current();
    Clock::time_point t0, t1, t2;
    // Registered before the navigation exists, so it runs ahead of the crowd update.
    rt.AddHook(engine::FramePhase::Input, [&] { t0 = Clock::now(); });
    rt.AddHook(engine::FramePhase::Animate, [&] { t1 = Clock::now(); });
    TenantFixture f(boot.s.h);
    // Registered after the fixture, in the same phase as the t1 hook. The two stamps therefore
    // enclose the navigation update hooked in between; moving either line across the fixture would
    // break the split.
    rt.AddHook(engine::FramePhase::Animate, [&] { t2 = Clock::now(); });
    Money::Set(50000000);

    auto* lists = engine::NewGameObject("Lists");
    auto& work = lists->AddComponent<SampahListVar>();
    auto& idle = lists->AddComponent<SampahListVar>();
    auto& plots = lists->AddComponent<ListKavlingRubishVar>();
    auto& none = lists->AddComponent<ListKavlingRubishVar>();
    Kavling* plot = &engine::NewGameObject("Kavling_A")->AddComponent<Kavling>();
    // The plot goes into this list and not into the second one. Each dropped piece is handed both,
    // along with the work and idle lists, which is how one cleaner has rubbish to sweep while the
    // other patrols.
    plots.Kavlings.emplace_back(plot);
    MakeCleaner("PembersihABC", {0, 0, 10}, work, f.rooms[0]->toilet, {{8, 0, 10}, {-8, 0, 10}});
    MakeCleaner("PembersihDEF", {0, 0, -12}, idle, f.rooms[1]->toilet, {{10, 0, -12}, {-10, 0, -12}});

    auto* root = engine::NewGameObject("Pencuri");
    auto& spawner = root->AddComponent<PencuriManager>();
    spawner.posisiSpawn = Point("Pencuri/Spawn", {-30, 0, -30});
    auto* tgo = engine::NewGameObject("NpcPencuri", &root->transform());
    // Switched off before its components are added, so the template can be filled in without
    // taking part in the scene itself.
    tgo->SetActive(false);
    auto& ta = tgo->AddComponent<engine::NavMeshAgent>();
    ta.radius = 0.3f;
    ta.speed = 3.2f;
    ta.stoppingDistance = 0.3f;
    auto& tmpl = tgo->AddComponent<NpcPencuri>();
    tmpl.posisiSpawnPointPencuri = spawner.posisiSpawn;
    tmpl.posisiMasukPencuri = Point("Masuk", {-10, 0, -10});
    tmpl.posisiKeluarPencuri = Point("Keluar", {-20, 0, 0});
    tmpl.posisiKaburKalah = Point("Kalah", {-35, 0, 35});
    tmpl.listPosisiKamarKost = {Point("Kamar", {0, 0, -4})};
    // Six flight points in a row at z = 25, with x running from -30 to 20 in steps of 10.
    for (int i = 0; i < 6; ++i) tmpl.listPosisiKaburKeliling.emplace_back(Point("Kabur", {-30.0f + 10.0f * i, 0, 25}));
    spawner.templateNpcPencuri = &tmpl;
    boot.s.h.Step(1);
    spawner.isPlayerInRadius = true;  // after its start, which clears it
    std::vector<NpcPencuri*> thieves;
    for (int i = 0; i < 3; ++i)
        if (NpcPencuri* t = spawner.SpawnMaling()) thieves.push_back(t);
    // A null result was not stored above, so the count shows a failed spawn. Stopping here keeps a
    // lighter frame from being reported, and makes the index 2 used below valid.
    if (thieves.size() != 3) {
        state.SkipWithError("no thieves");
        return;
    }
    spawner.ctsSpawn.Cancel();  // three and no more
    // 900 untimed steps bring the staff and thieves into their routines before the third thief is
    // hit, so its retreat falls into the measured frames.
    boot.s.h.RunSeconds(30.0f, 1.0f / 30.0f);
    for (int i = 0; i < 5; ++i) thieves[2]->OnRockHit();

    auto drop = [&](int n) {
        auto* go = engine::NewGameObject("Sampah");
        // Spreads the pieces over nine x positions and three z rows. Piece 1 lands at x = -7.5, z
        // = 5; piece 9 would be back at the place of piece 0, x = -10, z = 4.
        go->transform().SetPosition({-10.0f + static_cast<float>(n % 9) * 2.5f, 0.05f, 4.0f + static_cast<float>(n % 3)});
        auto& piece = go->AddComponent<InteractableRubbish>();
        piece.kavlingPosition = plot;
        piece.sampahListABC = &work;
        piece.sampahListDEF = &idle;
        piece.listKavlingRubishABC = &plots;
        piece.listKavlingRubishDEF = &none;
    };
    double staffSec = 0, navSec = 0;
    int64_t frames = 0;
    int dropped = 0;
    for (auto _ : state) {
        // With 1800 iterations this is true at frames 0, 600 and 1200, so three pieces fall in
        // each repetition.
        if (frames % 600 == 0) drop(dropped++);  // a piece every 10 s of game time
        boot.s.h.Step(1, 1.0f / 60.0f);
        staffSec += std::chrono::duration<double>(t1 - t0).count();
        navSec += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    state.counters["staff_ms"] = frames ? staffSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["nav_ms"] = frames ? navSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["thieves"] = spawner.currentNpcInScene;
    state.counters["work_list"] = work.Count();
}
// The fixed count makes each repetition cover the same 30 s of game time (1800 / 60) from a
// freshly booted world, so the aggregates compare like with like.
BENCHMARK(BM_CleanersAndThievesFrame)->Unit(benchmark::kMillisecond)->Iterations(1800)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
