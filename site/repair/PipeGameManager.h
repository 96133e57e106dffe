#pragma once
// The pipe repair game, a menu with one scene instance (filed in Instance). StartGame shows
// it with a fix callback and builds a random level under levelParent, replacing any level
// left from a game that was closed without CloseMiniGame. Every tap asks CheckPipeCorrection:
// a solved level calls the fix callback once per game and raises OnWin at every check that
// finds it solved.
#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "site/repair/RepairGameMenu.h"

class Pipe;

// A level template: the pieces of one puzzle.
class PipeLevelPreset : public engine::Behaviour {
public:
    std::vector<engine::Ref<Pipe>> Pipes;

    template <class V>
    void Visit(V& v) {
        v("Pipes", Pipes);
    }

    engine::Ref<class PipeGameManager> manager;
    void Initialize(PipeGameManager* m);
};

class PipeGameManager : public RepairGameMenu {
public:
    engine::Ref<engine::Transform> levelParent;
    std::vector<engine::content::Prefab> allPresetLevel;

    template <class V>
    void Visit(V& v) {
        RepairGameMenu::Visit(v);
        v("levelParent", levelParent);
        v("allPresetLevel", allPresetLevel);
    }

    engine::Ref<PipeLevelPreset> currentLevel;

    // The game of this run, or null.
    static PipeGameManager* instance();

    void Awake() override;

    void StartGame(std::function<void()> fix);
    void CloseMiniGame() override;
    void CheckPipeCorrection();
    bool AreAllPipesCorrect() const;
    const engine::content::Prefab* GetRandomLevel() const;

private:
    void DestroyLevel();
};
