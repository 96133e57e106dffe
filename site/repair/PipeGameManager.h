#pragma once
// The pipe repair game, a menu with one scene instance (filed in Instance). StartGame shows
// it with a fix callback and builds a random level under levelParent, replacing any level
// left from a game that was closed without CloseMiniGame. Every tap asks CheckPipeCorrection:
// a solved level calls the fix callback once per game and raises OnWin at every check that
// finds it solved.
#include <functional>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"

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

class PipeGameManager : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::Transform> levelParent;
    std::vector<engine::content::Prefab> allPresetLevel;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("levelParent", levelParent);
        v("allPresetLevel", allPresetLevel);
        v("CloseButton", CloseButton);
    }

    engine::Ref<PipeLevelPreset> currentLevel;
    engine::Event<> OnStart, OnWin, OnClose;
    std::function<void()> OnDoneFixing;
    std::function<void()> OnClosed;

    // The game of this run, or null.
    static PipeGameManager* instance();

    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void StartGame(std::function<void()> fix);
    void Show(std::function<void()> closed = {});
    void Close();
    void CloseMiniGame();
    void CheckPipeCorrection();
    bool AreAllPipesCorrect() const;
    const engine::content::Prefab* GetRandomLevel() const;

private:
    void DestroyLevel();
};
