#pragma once
// The loading bar of scene 0. It eases toward the progress start-up reports and loads the
// gameplay scene once start-up allows it, LoadingTime has passed and the bar is above 0.98.
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/ui/Image.h"

class SplashScreenUI : public engine::Behaviour {
public:
    bool ProceedNextScene = false;
    float LoadingTime = 10.0f;
    engine::Ref<engine::ui::Image> LoadingBar;  // its fill amount shows CurrentProgress
    int GameSceneIdx = 1;
    float LoadTime = 0.0f;
    bool Completed = false;
    float CurrentProgress = 0.0f;
    float TargetProgress = 0.0f;

    void Progress(float progress) { TargetProgress = progress; }
    void StartGame();
    void Awake() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("ProceedNextScene", ProceedNextScene);
        v("LoadingTime", LoadingTime);
        v("LoadingBar", LoadingBar);
        v("GameSceneIdx", GameSceneIdx);
    }
};
