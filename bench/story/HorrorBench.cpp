// One frame of a night game on the gameplay scene: the style's 50 money stacks lying on their
// spawn points, the countdown and the screen running, the ambient sounds and the ghost coming
// at the player over the navigation mesh. "story_ms" is the night game's own per-frame logic
// (the event, its screen, the sound player and the ghost's state step, timed on their own),
// "nav_ms" the navigation update of the same frames.
#include <benchmark/benchmark.h>

#include <chrono>

#define GRIYA_FIXTURE_NO_GTEST
#include "engine/base/Frame.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "story/horror/HorrorEvent.h"
#include "story/horror/HorrorEventUI.h"
#include "story/horror/NpcHantu.h"
#include "story/horror/RandomSoundPlayer.h"
#include "tests/business/BusinessFixture.h"
#include "world/player/PlayerController.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;

namespace {

void BM_HorrorNightFrame(benchmark::State& state) {
    Clock::time_point t1, t2;
    // Registered before the navigation exists, so it runs ahead of the crowd update.
    BootedState::AfterBoot = [&] {
        engine::Runtime::Current().AddHook(engine::FramePhase::Animate, [&] { t1 = Clock::now(); });
    };
    BootedState boot;
    BootedState::AfterBoot = nullptr;
    auto& rt = engine::Runtime::Current();
    std::string error;
    if (!engine::content::BuildScene("Game", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.AddHook(engine::FramePhase::Animate, [&] { t2 = Clock::now(); });
    boot.s.h.Step(3);
    HorrorEvent* event = HorrorEvent::Main();
    if (!event || event->Styles.empty()) {
        state.SkipWithError("no night game in the scene");
        return;
    }
    event->Styles[0].Countdown = 1.0e6f;  // the run lasts the whole measurement
    event->StartEvent(event->Styles[0].key);
    boot.s.h.RunSeconds(1.1f);
    auto* ghostObject = engine::GameObject::Find("Story")->transform().Find("MalamHoror/Hantu");
    NpcHantu* ghost = ghostObject ? ghostObject->gameObject().GetComponent<NpcHantu>() : nullptr;
    PlayerController* player = PlayerController::Main();
    if (!ghost || !player || event->ActivePickables.size() != 50) {
        state.SkipWithError("the night did not set up");
        return;
    }
    ghost->stateDatang.EnterState(*ghost);
    std::vector<RandomSoundPlayer*> sounds = rt.FindObjectsOfType<RandomSoundPlayer>();
    HorrorEventUI* ui = event->UI.get();
    // Stepped by hand below so that their time is theirs alone.
    event->SetEnabled(false);
    if (ui) ui->SetEnabled(false);
    for (auto* s : sounds) s->SetEnabled(false);
    double storySec = 0, navSec = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames % 60 == 0 && ghost->agent && ghost->agent->isOnNavMesh())
            ghost->agent->SetDestination(player->ActiveBody()->position());
        boot.s.h.Step(1, 1.0f / 60.0f);
        navSec += std::chrono::duration<double>(t2 - t1).count();
        const auto s0 = Clock::now();
        event->Update();
        if (ui) ui->Update();
        for (auto* s : sounds)
            if (s->gameObject().activeInHierarchy()) s->Update();
        ghost->stateDatang.UpdateState(*ghost);
        storySec += std::chrono::duration<double>(Clock::now() - s0).count();
        ++frames;
    }
    state.counters["story_ms"] = frames ? storySec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["nav_ms"] = frames ? navSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["collectibles"] = static_cast<double>(event->ActivePickables.size());
}
BENCHMARK(BM_HorrorNightFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
