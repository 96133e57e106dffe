// The window build in the gameplay scene, reached as a player reaches it (the start-up scene,
// then "Game") over a big save whose graphics settings are at their highest: lighting and
// sun shadows on, 8x multisampling, full render scale, the farthest view distance, the
// highest level of detail and the most pedestrians and cars. At 1280x720:
//   BM_GameFrame      one frame, split into our share (the game step, gathering the draw list
//                     with its shadow casters, building the UI draw lists) and the GL share
//                     (submitting the scene with its shadow pass and the UI, finishing and
//                     presenting); medians. A picture of the last benched frame is written.
//   BM_StorageIcons   icons are drawn lazily, the first time a sprite shows: the frame that
//                     first opens the storage (holding every catalogue item) beside the frame
//                     that opens it again, and the pictures the first one made
//   BM_IconsAtOnce    every item's and skin's icon rendered into a new cache at once: time
//                     and count, beside the median frame of BM_GameFrame
//   BM_WindowPeakRss  the peak resident memory of `griya` (this build) playing the gameplay
//                     scene in a window for a fixed number of frames, over a fresh data folder
//                     (arg 0: a new game at the default settings) or over the big save at the
//                     highest settings (arg 1), beside `griya --version` of the same binary
// Needs a display: run it with run-window-bench.sh (Xvfb, Mesa's software renderer).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "bench/support/PeakRss.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Definitions.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/GlApi.h"
#include "engine/window/IconCache.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/Screenshot.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowApp.h"
#include "site/data/KavlingData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/items/ItemReference.h"
#include "state/startup/GameInit.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/RecordText.h"
#include "state/startup/Startup.h"
#include "state/storage/Inventory.h"
#include "store/menus/MarketPromotionMenu.h"
#include "world/skins/PlayerSkin.h"
#include "world/vehicle/CarSkin.h"

#ifndef GRIYA_VERSION
#define GRIYA_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Solvane::Data;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kDelta = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// This process's resident memory now (MiB), from /proc/self/status.
double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return static_cast<double>(kib) / 1024.0;
}

fs::path Folder(const std::string& what) {
    fs::path p = fs::temp_directory_path() / ("griya-winbench-" + what + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The highest the graphics settings offer: every slider at its end and the last
// anti-aliasing choice (the "Tinggi" preset stops short of the render scale and the view
// distance), with lighting and shadows on.
void HighestGraphics(OtherData& other) {
    other.lightingEnabled = true;
    other.renderResolutionValue = 10.0f;
    other.renderDistanceValue = 1.0f;
    other.lodBiasValue = 2;
    other.pedestrianAmountValue = 2;
    other.trafficAmountValue = 2;
    other.antiAlias = 3;
}

// A returning player's big game: the three plots bought with all eight rooms built,
// furnished and let, every catalogue item in the storage, the settings at their highest.
void FillBigSave() {
    const std::vector<std::string> furniture[] = {
        {"Bed_Lipat", "Bed_Kayu", "Bed_Besi", "Bed_Mewah"},
        {"Carpet_Tikar", "Carpet_Bulu", "Carpet_Persia"},
        {"Couch_Bangku", "Couch_Sofa", "Couch_Kulit"},
        {"Cupboard_Plastik", "Cupboard_Kayu", "Cupboard_Jati"},
        {"Desk_Lipat", "Desk_Belajar", "Desk_Kerja"},
        {"Fan_Meja", "Fan_Dinding", "Fan_AC"},
        {"Fridge_Mini", "Fridge_DuaPintu"},
        {"Hanger_Dinding", "Hanger_Berdiri"},
        {"Kitchen_Kompor", "Kitchen_Set", "Kitchen_Modern"},
        {"Shower_Gayung", "Shower_Shower", "Shower_Panas"},
        {"TrashCan_Ember", "TrashCan_Tutup"},
        {"TV_Tabung", "TV_LED", "TV_Smart"},
    };
    auto* site = Instance::Get<KavlingData>();
    site->Kavlings.clear();
    int room = 0;
    for (const char* block : {"A", "B", "C"}) {
        KavlingDataInfo plot;
        plot.Block = block;
        plot.Kosts.assign(8, KostData{});
        for (auto& k : plot.Kosts) {
            k.Occupied = true;
            k.Level = 2;
            k.Rent->Tenants = {TenantData{"Budi", Gender::Male, 3, false},
                               TenantData{"Sari", Gender::Female, 1, false}};
            k.Rent->TotalRentTime = 7;
            k.Rent->RemainingRentTime = 3.5f;
            k.Rent->RentPrice = 350000;
            auto pick = [&](int slot) { return furniture[slot][static_cast<size_t>(room) % furniture[slot].size()]; };
            k.Furnitures = {pick(0), pick(1), pick(2), pick(3), pick(4),  pick(5),
                            pick(6), pick(7), pick(8), pick(9), pick(10), pick(11)};
            ++room;
        }
        site->Kavlings.push_back(plot);
    }
    auto* inv = Instance::Get<InventoryData>();
    inv->Items.clear();
    int n = 0;
    for (const InventoryItem* item : ItemReference::Shared().Items)
        if (item) inv->Items.push_back({nullptr, item->Key, "", 1 + n++ % 5});
    auto* other = Instance::Get<OtherData>();
    other->FirstOpen = false;
    other->LastPlayedVersion = GRIYA_VERSION;
    HighestGraphics(*other);
}

// Writes the big save into `dir` (the local store and the cloud copy), as a run of the
// game on a phone leaves it.
void WriteBigSave(const fs::path& dir) {
    {
        engine::Runtime runtime;
        griya::state::StartupOptions so;
        so.dataDir = dir;
        so.handleSignals = false;
        so.version = GRIYA_VERSION;
        griya::state::ConfigureStartup(so);
        griya::state::InstallRecordHooks(GameInit::Store());
        auto data = griya::state::MakeGameData();
        auto* obj = engine::NewGameObject("GPG");
        auto* gpg = &obj->AddComponent<GooglePlayData>();
        engine::platform::Platform::Current().signIn->Authenticate([](engine::platform::SignInStatus) {});
        gpg->Init(data.get(), nullptr);
        FillBigSave();
        GameData::SaveAll();
        runtime.DestroyImmediate(obj);
        data.reset();
    }
    griya::state::ShutdownStartup();
}

// Per-frame times of one drawn frame, split as the counters report them.
struct FrameParts {
    Clock::duration drawList{}, sceneSubmit{}, uiBuild{}, uiSubmit{};
    Clock::duration Hook() const { return drawList + sceneSubmit + uiBuild + uiSubmit; }
};

// The window, its renderers and a game started over the big save, shared by the in-window
// benchmarks (a start takes seconds).
class Session {
public:
    static Session* Get(std::string& error) {
        if (!session_ && failed_.empty()) {
            auto s = std::unique_ptr<Session>(new Session());
            if (s->Start(failed_)) session_ = std::move(s);
        }
        error = failed_;
        return session_.get();
    }
    // Ends the game and closes the window (before the process exits, while GL is there).
    static void End() { session_.reset(); }

    ~Session() {
        if (runtime_) runtime_->RemoveHook(engine::FramePhase::Draw, hook_);
        ui.Shutdown();
        scene.reset();
        runtime_.reset();
        griya::state::ShutdownStartup();
        window.reset();
        fs::remove_all(dir_);
    }

    // One frame as the window build runs it; `draw` false steps it without drawing.
    // Returns the whole frame's time; the parts are in `parts`, the step in `step`.
    Clock::duration Frame(bool draw = true) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) ui.HandleEvent(e);
        drawing_ = draw;
        parts = {};
        const auto start = Clock::now();
        runtime_->Step(kDelta);
        step = Clock::now() - start;
        if (draw) {
            glFinish();
            window->Swap();
        }
        return Clock::now() - start;
    }

    engine::Runtime& runtime() { return *runtime_; }

    // The frame drawn now (stepped without showing it), top row first.
    engine::Image Picture() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) ui.HandleEvent(e);
        drawing_ = true;
        runtime_->Step(kDelta);
        glFinish();
        engine::Image img = engine::ReadFramebuffer(width, height);
        window->Swap();
        return img;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SceneRenderer> scene;
    engine::UiRenderer ui;
    engine::DrawList list;
    FrameParts parts;
    Clock::duration step{};
    int width = 0, height = 0;
    double frameMedianMs = 0.0;  // BM_GameFrame's, the reference of the icon figures

private:
    Session() = default;

    bool Start(std::string& error) {
        if (!engine::DisplayAvailable()) {
            error = "no display: run under run-window-bench.sh (xvfb-run)";
            return false;
        }
        engine::Log::SetMuted(true);
        engine::Random::InitState(42);
        dir_ = Folder("game");
        WriteBigSave(dir_);

        runtime_ = std::make_unique<engine::Runtime>();
        griya::state::StartupOptions so;
        so.dataDir = dir_;
        so.handleSignals = false;
        so.version = GRIYA_VERSION;
        if (!griya::state::ConfigureStartup(so, &error)) return false;
        window = std::make_unique<engine::Window>();
        engine::WindowConfig cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.vsync = false;
        cfg.resizable = false;
        if (!window->Open(cfg, &error)) return false;
        scene = std::make_unique<engine::SceneRenderer>();
        if (!scene->Init(&error) || !ui.Init(*window, &error)) return false;
        window->DrawableSize(width, height);
        runtime_->Get<engine::Input>().SetScreenSize(width, height);
        engine::ui::EventSystem::Current().screenSize =
            engine::Vec2(static_cast<float>(width), static_cast<float>(height));
        hook_ = runtime_->AddHook(engine::FramePhase::Draw, [this] {
            if (!drawing_) return;
            const auto t0 = Clock::now();
            engine::DrawListBuilder::Build(*runtime_, static_cast<float>(width) / static_cast<float>(height), list);
            const auto t1 = Clock::now();
            scene->Render(list, width, height);
            const auto t2 = Clock::now();
            ui.Build(*runtime_, width, height);
            const auto t3 = Clock::now();
            ui.Submit();
            const auto t4 = Clock::now();
            parts = {t1 - t0, t2 - t1, t3 - t2, t4 - t3};
        });

        // The start as a player's: scene 0, its splash and the load, then the gameplay scene.
        if (!engine::content::InstallSceneLoader(*runtime_) || runtime_->Scenes().BuildList().empty()) {
            error = "the game's content could not be read";
            return false;
        }
        if (!runtime_->Scenes().LoadSceneNow(runtime_->Scenes().BuildList().front())) {
            error = "the start-up scene could not be loaded";
            return false;
        }
        int frames = 0;
        for (; frames < 5000; ++frames) {
            if (runtime_->Scenes().GetActiveScene().name == "Game" && Instance::Get<GameInit>()->DataLoaded) break;
            Frame(false);
        }
        if (frames == 5000) {
            error = "the gameplay scene never came";
            return false;
        }
        // The graphics settings apply 2 s after the scene starts; the world settles after.
        for (int i = 0; i < 240; ++i) Frame(false);
        // The start's sale offer covers the scene: the player closes it first.
        if (auto* offer = runtime_->FindObjectOfType<MarketPromotionMenu>()) offer->Close();
        // Shader compiles, buffer growth, the glyph atlas and the HUD's icons.
        for (int i = 0; i < 10; ++i) Frame(true);
        return true;
    }

    static inline std::unique_ptr<Session> session_;
    static inline std::string failed_;
    std::unique_ptr<engine::Runtime> runtime_;
    fs::path dir_;
    engine::ListenerId hook_{};
    bool drawing_ = false;
};

void BM_GameFrame(benchmark::State& state) {
    std::string error;
    Session* s = Session::Get(error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> frame, ours, gl, step, drawList, uiBuild, sceneSubmit, uiSubmit, present;
    for (auto _ : state) {
        const double total = Ms(s->Frame());
        const double hook = Ms(s->parts.Hook());
        const double gameStep = Ms(s->step) - hook;
        const double finishPresent = total - Ms(s->step);
        frame.push_back(total);
        step.push_back(gameStep);
        drawList.push_back(Ms(s->parts.drawList));
        uiBuild.push_back(Ms(s->parts.uiBuild));
        sceneSubmit.push_back(Ms(s->parts.sceneSubmit));
        uiSubmit.push_back(Ms(s->parts.uiSubmit));
        present.push_back(finishPresent);
        ours.push_back(gameStep + Ms(s->parts.drawList + s->parts.uiBuild));
        gl.push_back(Ms(s->parts.sceneSubmit + s->parts.uiSubmit) + finishPresent);
    }
    const double f = Median(frame), o = Median(ours), g = Median(gl);
    s->frameMedianMs = f;
    state.counters["frame_ms"] = f;
    state.counters["ours_ms"] = o;
    state.counters["gl_ms"] = g;
    state.counters["ours_share"] = f > 0 ? o / f : 0;
    state.counters["game_step_ms"] = Median(step);
    state.counters["draw_list_ms"] = Median(drawList);
    state.counters["ui_build_ms"] = Median(uiBuild);
    state.counters["scene_submit_ms"] = Median(sceneSubmit);
    state.counters["ui_submit_ms"] = Median(uiSubmit);
    state.counters["finish_present_ms"] = Median(present);
    size_t casters = 0;
    for (const auto& c : s->list.casters) casters += c.size();
    state.counters["instances"] = static_cast<double>(s->list.InstanceCount());
    state.counters["shadow_casters"] = static_cast<double>(casters);
    state.counters["draw_calls"] = s->scene->lastDrawCalls;
    state.counters["msaa_samples"] = s->scene->lastSamples;
    state.counters["render_scale"] = s->list.settings.EffectiveRenderScale();
    state.counters["shadows_on"] = s->list.hasSun && s->list.shadowStrength > 0.0f ? 1 : 0;

    // The benched frame, for a look (the scene, its shadows and the HUD), and the share of
    // its pixels the sun's shadows darken: the same frame drawn again with them off.
    const fs::path picture = fs::temp_directory_path() / "griya-winbench-game-frame.png";
    const engine::Image shaded = s->Picture();
    if (engine::WritePng(shaded, picture.string(), &error))
        std::fprintf(stderr, "bench_window_game: the benched frame is pictured in %s\n", picture.c_str());
    std::vector<std::pair<engine::Light*, float>> lights;
    for (engine::Light* light : s->runtime().FindObjectsOfType<engine::Light>()) {
        lights.emplace_back(light, light->shadowStrength);
        light->shadowStrength = 0.0f;
    }
    const float timeScale = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;  // the same moment again
    const engine::Image unshaded = s->Picture();
    engine::Time::timeScale = timeScale;
    for (auto& [light, strength] : lights) light->shadowStrength = strength;
    size_t darker = 0;
    for (size_t i = 0; i + 2 < shaded.rgba.size() && i + 2 < unshaded.rgba.size(); i += 4)
        darker += shaded.rgba[i] + shaded.rgba[i + 1] + shaded.rgba[i + 2] + 24 <
                  unshaded.rgba[i] + unshaded.rgba[i + 1] + unshaded.rgba[i + 2];
    state.counters["shadowed_pixel_share"] =
        shaded.rgba.empty() ? 0.0 : static_cast<double>(darker) / static_cast<double>(shaded.rgba.size() / 4);
}

void BM_StorageIcons(benchmark::State& state) {
    std::string error;
    Session* s = Session::Get(error);
    if (!s || !Inventory::Main()) {
        state.SkipWithError(s ? "the gameplay scene has no storage" : error.c_str());
        return;
    }
    double first = 0, second = 0, firstUi = 0, secondUi = 0, made = 0;
    for (auto _ : state) {
        const int before = s->ui.icons() ? s->ui.icons()->rendered : 0;
        Inventory::Show();
        first = Ms(s->Frame());
        firstUi = Ms(s->parts.uiBuild);
        made = (s->ui.icons() ? s->ui.icons()->rendered : 0) - before;
        Inventory::Close();
        s->Frame();
        Inventory::Show();
        second = Ms(s->Frame());
        secondUi = Ms(s->parts.uiBuild);
        Inventory::Close();
        s->Frame();
    }
    state.counters["first_open_frame_ms"] = first;
    state.counters["first_open_ui_build_ms"] = firstUi;
    state.counters["second_open_frame_ms"] = second;
    state.counters["second_open_ui_build_ms"] = secondUi;
    state.counters["icons_made_on_first_open"] = made;
    state.counters["storage_slots"] = static_cast<double>(Instance::Get<InventoryData>()->Items.size());
}

void BM_IconsAtOnce(benchmark::State& state) {
    std::string error;
    Session* s = Session::Get(error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (s->frameMedianMs <= 0) {  // run alone: the reference frame is measured here
        std::vector<double> frames;
        for (int i = 0; i < 30; ++i) frames.push_back(Ms(s->Frame()));
        s->frameMedianMs = Median(frames);
    }
    std::set<std::string> sprites;
    for (const InventoryItem* item : ItemReference::Shared().Items)
        if (item) sprites.insert(item->Icon);
    for (const auto& e : engine::content::Definitions<PlayerSkin>::Shared().Entries()) sprites.insert(e->value.Icon);
    for (const auto& e : engine::content::Definitions<CarSkin>::Shared().Entries()) sprites.insert(e->value.Icon);
    double ms = 0, grown = 0;
    int rendered = 0, pictures = 0;
    for (auto _ : state) {
        engine::IconCache cache;
        const double before = ResidentMiB();
        const auto begin = Clock::now();
        pictures = 0;
        for (const std::string& sprite : sprites) pictures += cache.Get(sprite) != 0;
        glFinish();
        ms = Ms(Clock::now() - begin);
        grown = ResidentMiB() - before;
        rendered = cache.rendered;
    }
    state.counters["all_icons_ms"] = ms;
    state.counters["all_icons_rss_growth_mb"] = grown;
    state.counters["icons"] = pictures;
    state.counters["icons_rendered_from_models"] = rendered;
    state.counters["ms_per_icon"] = pictures > 0 ? ms / pictures : 0;
    state.counters["frame_ms_reference"] = s->frameMedianMs;
}

// ---------------------------------------------------------------- peak memory

// Frames griya plays in the window at a fixed frame time (the same game time whatever the
// renderer's speed): the start-up scene's 10 s of loading, then about 15 s in the gameplay
// scene, past the graphics settings' application at its second 2.
constexpr const char* kPeakFrames = "1500";

void BM_WindowPeakRss(benchmark::State& state) {
    if (!engine::DisplayAvailable()) {
        state.SkipWithError("no display: run under run-window-bench.sh (xvfb-run)");
        return;
    }
    engine::Log::SetMuted(true);
    Session::End();  // one game at a time in this process: writing the save starts one
    const bool bigSave = state.range(0) != 0;
    const fs::path dir = Folder("rss");
    if (bigSave) WriteBigSave(dir);
    const std::vector<std::string> play = {"--frames", kPeakFrames, "--fixed-delta", "0.0166667", "--no-vsync",
                                           "--size",   "1280x720",  "--data",        dir.string()};
    griya::bench::MeasurePeakBesideVersion(state, play);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();
BENCHMARK(BM_StorageIcons)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_IconsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WindowPeakRss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (int code = griya::bench::RunAsPeakLauncher(argc, argv); code >= 0) return code;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Session::End();
    benchmark::Shutdown();
    return 0;
}
