/*
 * Plays one pipe puzzle at a time, built from a randomly drawn level prefab. StartGame clears what
 * the last game left, instantiates the new level and passes itself to the pieces, whose turns then
 * come back through CheckPipeCorrection. That check reads the pieces of currentLevel, so a win can
 * be found only while a level is in place. Winning does not remove the level; CloseMiniGame or the
 * next StartGame does.
 */
#include "site/repair/PipeGameManager.h"

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/repair/Pipe.h"

GRIYA_COMPONENT(PipeLevelPreset);
GRIYA_COMPONENT(PipeGameManager);

void PipeLevelPreset::Initialize(PipeGameManager* m) {
    manager = engine::Ref<PipeGameManager>(m);
    for (auto& pipe : Pipes)
        if (auto* p = pipe.get()) p->Initialize(m);
}

PipeGameManager* PipeGameManager::instance() {
    return Instance::Has<PipeGameManager>() ? Instance::Get<PipeGameManager>() : nullptr;
}

void PipeGameManager::Awake() { Instance::Set(this); }

void PipeGameManager::StartGame(std::function<void()> fix) {
    Show();
    OnDoneFixing = std::move(fix);
    OnStart.Invoke();
    // A game closed without CloseMiniGame leaves its level; one level is played at a time.
    DestroyLevel();
    // currentLevel is null from here until a level is fully built, so both early returns below
    // leave a game that cannot count as won.
    const engine::content::Prefab* preset = GetRandomLevel();
    if (!preset) {
        engine::Log::Error("PipeGameManager: no level to play");
        return;
    }
    engine::GameObject* copy = engine::content::Instantiate(*preset, levelParent.get());
    auto* level = copy ? copy->GetComponent<PipeLevelPreset>() : nullptr;
    if (!level) {
        engine::Log::Error("PipeGameManager: level '" + preset->key() + "' has no PipeLevelPreset");
        if (copy) engine::Destroy(copy);
        return;
    }
    currentLevel = engine::Ref<PipeLevelPreset>(level);
    level->Initialize(this);
}

const engine::content::Prefab* PipeGameManager::GetRandomLevel() const {
    if (allPresetLevel.empty()) return nullptr;
    // Range leaves out its upper bound: with three presets the draw is 0, 1 or 2, which is always
    // a valid index.
    return &allPresetLevel[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(allPresetLevel.size())))];
}

bool PipeGameManager::AreAllPipesCorrect() const {
    auto* level = currentLevel.get();
    if (!level) return false;  // no game running is not a win
    // Empty references are skipped, so a missing piece does not block the win.
    for (const auto& pipe : level->Pipes)
        if (auto* p = pipe.get(); p && !p->IsCorrectlyRotated()) return false;
    return true;
}

void PipeGameManager::CheckPipeCorrection() {
    if (!AreAllPipesCorrect()) return;
    // The callback leaves the member before it runs, so a later check cannot call it twice and a
    // StartGame made inside it can store a new one.
    if (auto fix = std::move(OnDoneFixing)) {
        OnDoneFixing = nullptr;
        fix();
    }
    OnWin.Invoke();
}

void PipeGameManager::CloseMiniGame() {
    engine::Log::Info("CLosed mini game");
    DestroyLevel();
    OnClose.Invoke();
    Close();
}

void PipeGameManager::DestroyLevel() {
    if (auto* level = currentLevel.get()) {
        // Off at once, so a tap in this frame cannot reach the old level; gone at the frame's end.
        level->gameObject().SetActive(false);
        engine::Destroy(&level->gameObject());
    }
    currentLevel = nullptr;
}
