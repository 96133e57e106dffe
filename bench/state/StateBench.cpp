// Saving a big game and starting the game over it.
//   BM_SaveAll_Local      GameData.SaveAll of a big save into the SQLite store (development run)
//   BM_SaveAll_WithCloud  the same with every record also committed to the snapshot folder
//   BM_RawSqlite          the reference: the texts a save must store (those that changed)
//                         written straight to the SQLite store in one transaction
//   BM_EncodeAll          the seven JSON texts made, not written
//   BM_EncodeChanged      the same after a change in every room, slot and kiosk
//   BM_Payout_OneGroup    a payout's two records (money, site) saved in one save group, with
//                         the cloud copy: one store transaction, one cloud generation
//   BM_Payout_TwoSaves    the same two records saved one after the other (two of each)
//   BM_Payout_RawSqlite   the same two texts written straight to the store in one transaction
//   BM_ColdStart          a new runtime from scene 0 to the gameplay scene with the big save
//                         loaded from the cloud snapshots; the designed waits cost frames only.
//                         Arg 1: the navmesh bakes kept in a bake folder by an earlier start
//                         (warm); arg 0: no bake folder, Recast runs at every start (cold)
//   BM_VersionProcess     the reference for the start: `griya --version` as a process
//   BM_HeadlessPlay       60 s of game time in the gameplay scene as a default headless run plays
//                         it (auto-save and cloud copy on); "x_real_time" is game time / wall time,
//                         "allocs_per_frame" the heap allocations of an average frame; "lib_ms" the
//                         time of a frame spent in DetourCrowd's and Bullet's own calls, its
//                         reference ("frame_ms" / "lib_ms" is "x_libraries")
//   BM_PeakRss            the peak resident memory ("peak_rss_mb") of `griya --headless` playing
//                         the gameplay scene for 20 s of game time over the big save (navmesh
//                         bakes kept by an earlier start), beside "version_rss_mb", the peak of
//                         `griya --version` (the process and its libraries alone)
// The save benchmarks take the number of storage slots (1,000: the big save; 10,000).
// Every iteration writes a save that differs from the one before in every room (SQLite
// skips pages whose bytes did not change, so writing one text again measures almost nothing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/support/PeakRss.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/data/SqliteStore.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "market/data/PasarData.h"
#include "site/data/KavlingData.h"
#include "state/data/CurrencyData.h"
#include "state/data/GameEvent.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/startup/GameInit.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/RecordText.h"
#include "state/startup/RunMode.h"
#include "state/startup/Startup.h"

namespace fs = std::filesystem;
using namespace Solvane::Data;

// Counts heap allocations, so a frame can show what it allocates. (GCC cannot see that the
// replaced new and delete pair malloc with free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

fs::path Folder(const char* what) {
    fs::path p = fs::temp_directory_path() / ("griya-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// `slots` storage slots, 60 rooms on three plots with running rents, a full market.
void FillBigSave(int slots = 1000) {
    auto* inv = Instance::Get<InventoryData>();
    inv->Items.clear();
    for (int i = 0; i < slots; ++i) inv->Items.push_back({nullptr, "Item_" + std::to_string(i % 97), "", 1 + i % 20});
    auto* site = Instance::Get<KavlingData>();
    site->Kavlings.clear();
    for (const char* block : {"A", "B", "C"}) {
        KavlingDataInfo plot;
        plot.Block = block;
        plot.Kosts.assign(20, KostData{});
        for (auto& k : plot.Kosts) {
            k.Occupied = true;
            k.Level = 2;
            k.Rent->Tenants = {TenantData{"Budi", Gender::Male, 3, false}, TenantData{"Sari", Gender::Female, 1, false}};
            k.Rent->TotalRentTime = 7;
            k.Rent->RemainingRentTime = 3.5f;
            k.Rent->RentPrice = 350000;
            k.Furnitures = {"Bed_Kayu", "Carpet_Merah", "Couch_A", "Cupboard_A", "Desk_A", "Fan_A",
                            "Fridge_A", "Hanger_A", "Kitchen_A", "Shower_A", "TrashCan_A", "TV_A"};
        }
        site->Kavlings.push_back(plot);
    }
    auto* pasar = Instance::Get<PasarData>();
    pasar->Floors.clear();
    for (int f = 0; f < 4; ++f) {
        PasarFloorData floor(f);
        for (int r = 0; r < 12; ++r) {
            PasarKiosData kios(r);
            kios.AssignedKiosKey = "Brand_" + std::to_string(r);
            kios.RentData = {5, 2.5f, 400000, 12.5f, 15000};
            for (int t = 0; t < 3; ++t) kios.Trashes.push_back({"Sampah_" + std::to_string(t), {}, {}});
            floor.Kios.push_back(kios);
        }
        pasar->Floors.push_back(floor);
    }
    auto* other = Instance::Get<OtherData>();
    for (int e = 0; e < 200; ++e) other->Events.push_back({"Event_" + std::to_string(e), e});
}

struct SaveSetup {
    explicit SaveSetup(griya::state::RunMode mode, int slots = 1000) {
        engine::Log::SetMuted(true);
        dir = Folder("save");
        runtime = std::make_unique<engine::Runtime>();
        griya::state::StartupOptions so;
        so.dataDir = dir;
        so.handleSignals = false;
        so.development = mode == griya::state::RunMode::Development;
        griya::state::ConfigureStartup(so);
        griya::state::InstallRecordHooks(GameInit::Store());
        data = griya::state::MakeGameData();
        if (mode == griya::state::RunMode::Phone) {
            // The cloud copy as start-up wires it after sign-in.
            auto* obj = engine::NewGameObject("GPG");
            gpg = &obj->AddComponent<GooglePlayData>();
            auto& p = engine::platform::Platform::Current();
            p.signIn->Authenticate([](engine::platform::SignInStatus) {});
            gpg->Init(data.get(), nullptr);
        }
        FillBigSave(slots);
    }
    ~SaveSetup() {
        runtime.reset();  // its objects (the cloud copy) let go of the records first
        data.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<GameData> data;
    GooglePlayData* gpg = nullptr;
};

// Flips one value in every room, slot and kiosk between the two versions of the save.
void Flip(int version) {
    for (auto& plot : Instance::Get<KavlingData>()->Kavlings)
        for (auto& k : plot.Kosts) k.Rent->RentPrice = 350000 + version;
    for (auto& slot : Instance::Get<InventoryData>()->Items) slot.Count = 1 + version;
    for (auto& floor : Instance::Get<PasarData>()->Floors)
        for (auto& kios : floor.Kios) kios.RentData.AccumulatedTax = 15000 + version;
}

void BM_SaveAll_Local(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Development, static_cast<int>(state.range(0)));
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Flip(version ^= 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(GameData::SaveAll());
    }
    size_t bytes = 0;
    for (auto& r : s.data->Datas) bytes += r->ToJson().size();
    state.counters["save_bytes"] = static_cast<double>(bytes);
}

void BM_SaveAll_WithCloud(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Phone, static_cast<int>(state.range(0)));
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Flip(version ^= 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(GameData::SaveAll());
    }
}

// The plain best write of what a save must store: the texts that differ between the two
// versions of the save, in one transaction (a save writes nothing for a record that did not
// change, and stores a group in one transaction).
void BM_RawSqlite(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Development, static_cast<int>(state.range(0)));
    std::vector<std::pair<std::string, std::string>> texts[2];
    for (int version = 0; version < 2; ++version) {
        Flip(version);
        for (auto& r : s.data->Datas) texts[version].emplace_back(r->Key, r->ToJson());
    }
    std::vector<engine::data::KeyValue> entries[2];
    for (size_t i = 0; i < texts[0].size(); ++i) {
        if (texts[0][i].second == texts[1][i].second) continue;
        for (int version = 0; version < 2; ++version)
            entries[version].emplace_back(texts[version][i].first, texts[version][i].second);
    }
    auto& store = *GameInit::Store();
    int version = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.SetMany(entries[version ^= 1]));
    state.counters["records"] = static_cast<double>(entries[0].size());
}

// A payout as the game makes it (money and the site record, the big save, with the cloud
// copy): one save group, against the two saves one after the other it used to make, and the
// raw store write of the same two texts.
void PayoutChange(int version) {
    Instance::Get<CurrencyData>()->Money = 750000 + version;
    auto& room = Instance::Get<KavlingData>()->Kavlings[0].Kosts[0];
    room.Occupied = version != 0;
    Instance::Get<KavlingData>()->TotalIncome = static_cast<uint64_t>(version);
}

void BM_Payout_OneGroup(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Phone);
    GameData::SaveAll();
    int version = 0;
    for (auto _ : state) {
        PayoutChange(version ^= 1);
        GameData::SaveGroup group;
        Instance::Get<CurrencyData>()->Save();
        Instance::Get<KavlingData>()->Save();
        benchmark::DoNotOptimize(group.Close());
    }
}

void BM_Payout_TwoSaves(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Phone);
    GameData::SaveAll();
    int version = 0;
    for (auto _ : state) {
        PayoutChange(version ^= 1);
        benchmark::DoNotOptimize(Instance::Get<CurrencyData>()->Save());
        benchmark::DoNotOptimize(Instance::Get<KavlingData>()->Save());
    }
}

void BM_Payout_RawSqlite(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Development);
    std::string texts[2][2];
    for (int version = 0; version < 2; ++version) {
        PayoutChange(version);
        texts[version][0] = Instance::Get<CurrencyData>()->ToJson();
        texts[version][1] = Instance::Get<KavlingData>()->ToJson();
    }
    auto& store = *GameInit::Store();
    int version = 0;
    for (auto _ : state) {
        auto& t = texts[version ^= 1];
        const engine::data::KeyValue entries[] = {{"Currency", t[0]}, {"Kavling", t[1]}};
        benchmark::DoNotOptimize(store.SetMany(entries));
    }
}

// The encoding part of a save alone: the JSON texts of the seven records.
void BM_EncodeAll(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Development);
    for (auto _ : state)
        for (auto& r : s.data->Datas) benchmark::DoNotOptimize(r->ToJson());
}

// The same after a change in every room, slot and kiosk (what a save of the benchmarks above
// encodes).
void BM_EncodeChanged(benchmark::State& state) {
    SaveSetup s(griya::state::RunMode::Development);
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Flip(version ^= 1);
        state.ResumeTiming();
        for (auto& r : s.data->Datas) benchmark::DoNotOptimize(r->ToJson());
    }
}

void BM_ColdStart(benchmark::State& state) {
    engine::Log::SetMuted(true);
    const bool warm = state.range(0) != 0;
    const fs::path bakes = Folder("bakes");
    engine::NavWorld::SetBakeFolder(warm ? bakes : fs::path());
    fs::path dir = Folder("start");
    {
        // Write the big save once: the local store and the snapshots.
        SaveSetup s(griya::state::RunMode::Phone);
        for (auto& r : s.data->Datas) r->Save();
        fs::remove_all(dir);
        fs::copy(s.dir, dir, fs::copy_options::recursive);
    }
    // One start over the save: the frames to the gameplay scene (5000: it never came) and
    // the seconds it took; an empty error unless start-up refused.
    struct Start {
        int frames = 0;
        double seconds = 0.0;
        std::string error;
    };
    auto start = [&dir] {
        Start out;
        griya::state::StartupOptions so;
        so.dataDir = dir;
        so.handleSignals = false;
        {
            engine::Runtime runtime;
            if (!griya::state::ConfigureStartup(so, &out.error)) return out;
            auto begin = std::chrono::steady_clock::now();
            engine::content::InstallSceneLoader(runtime);
            runtime.Scenes().LoadSceneNow("Boot");
            for (; out.frames < 5000; ++out.frames) {
                if (runtime.Scenes().GetActiveScene().name == "Game" && Instance::Get<GameInit>()->DataLoaded) break;
                runtime.Step(1.0f / 60.0f);
            }
            // The save at the end of the run is not part of the start.
            out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        griya::state::ShutdownStartup();
        return out;
    };
    if (warm) start();  // keeps the bakes
    int frames = 0;
    for (auto _ : state) {
        Start r = start();
        frames = r.frames;
        if (!r.error.empty()) {
            state.SkipWithError(("start-up refused: " + r.error).c_str());
            break;
        }
        if (r.frames == 5000) {
            state.SkipWithError("the gameplay scene never came");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["frames"] = frames;
    engine::NavWorld::SetBakeFolder({});
    fs::remove_all(dir);
    fs::remove_all(bakes);
}

void BM_VersionProcess(benchmark::State& state) {
#ifdef GRIYA_EXE
    char exe[] = GRIYA_EXE;
    char flag[] = "--version";
    char* argv[] = {exe, flag, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, exe, &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("griya --version did not run");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
#else
    state.SkipWithError("built without the griya executable");
#endif
}

void BM_HeadlessPlay(benchmark::State& state) {
    engine::Log::SetMuted(true);
    fs::path dir = Folder("play");
    {
        SaveSetup s(griya::state::RunMode::Phone);
        GameData::SaveAll();
        fs::remove_all(dir);
        fs::copy(s.dir, dir, fs::copy_options::recursive);
    }
    double ratio = 0, allocationsPerFrame = 0, frameMs = 0, libMs = 0;
    for (auto _ : state) {
        griya::state::StartupOptions so;
        so.dataDir = dir;
        so.handleSignals = false;
        {
            engine::Runtime runtime;
            griya::state::ConfigureStartup(so);
            engine::content::InstallSceneLoader(runtime);
            runtime.Scenes().LoadSceneNow("Boot");
            for (int i = 0; i < 5000; ++i) {
                if (runtime.Scenes().GetActiveScene().name == "Game" && Instance::Get<GameInit>()->DataLoaded) break;
                runtime.Step(1.0f / 60.0f);
            }
            const long long allocationsBefore = g_allocations.load();
            auto libraries = [] {
                return engine::NavWorld::Current().librarySeconds() + engine::PhysicsWorld::Current().librarySeconds();
            };
            const double librariesBefore = libraries();
            const auto begin = std::chrono::steady_clock::now();
            for (int i = 0; i < 3600; ++i) runtime.Step(1.0f / 60.0f);
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            frameMs = 1000.0 * wall / 3600.0;
            libMs = 1000.0 * (libraries() - librariesBefore) / 3600.0;
            allocationsPerFrame = static_cast<double>(g_allocations.load() - allocationsBefore) / 3600.0;
            state.SetIterationTime(wall);
            ratio = 60.0 / wall;
        }
        griya::state::ShutdownStartup();
    }
    state.counters["x_real_time"] = ratio;
    state.counters["allocs_per_frame"] = allocationsPerFrame;
    state.counters["frame_ms"] = frameMs;
    state.counters["lib_ms"] = libMs;
    state.counters["x_libraries"] = libMs > 0 ? frameMs / libMs : 0.0;
    fs::remove_all(dir);
}

void BM_PeakRss(benchmark::State& state) {
    engine::Log::SetMuted(true);
    fs::path dir = Folder("rss");
    {
        SaveSetup s(griya::state::RunMode::Phone);
        GameData::SaveAll();
        fs::remove_all(dir);
        fs::copy(s.dir, dir, fs::copy_options::recursive);
    }
    const std::vector<std::string> play = {"--headless", "--seconds", "20", "--data", dir.string()};
    griya::bench::PeakRssOfGriya(play);  // keeps the navmesh bakes, as every start after the first finds them
    griya::bench::MeasurePeakBesideVersion(state, play);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_HeadlessPlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(2)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveAll_Local)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveAll_WithCloud)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSqlite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Payout_OneGroup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Payout_TwoSaves)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Payout_RawSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EncodeAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EncodeChanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStart)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PeakRss)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VersionProcess)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (int code = griya::bench::RunAsPeakLauncher(argc, argv); code >= 0) return code;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
