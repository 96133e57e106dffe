/*
 * Eases the loading bar toward the reported progress frame by frame, then loads the game scene
 * once and goes idle.
 */
#include "state/session/SplashScreenUI.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(SplashScreenUI);

void SplashScreenUI::Awake() {
    // The bar fills from the left as loading goes on.
    if (!LoadingBar) return;
    LoadingBar->type = engine::ui::Image::Type::Filled;
    LoadingBar->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    LoadingBar->fillAmount = CurrentProgress;
}

void SplashScreenUI::StartGame() { engine::Runtime::Current().Scenes().LoadScene(GameSceneIdx); }

void SplashScreenUI::Update() {
    if (Completed) return;
    float dt = engine::Time::deltaTime;
    LoadTime += dt;
    // The clamp keeps a long frame from overshooting: from 0 toward 1, a dt of 0.5 gives 0.5, and
    // a dt of 3 lands on 1.
    CurrentProgress += (TargetProgress - CurrentProgress) * std::clamp(dt, 0.0f, 1.0f);
    if (LoadingBar) LoadingBar->fillAmount = CurrentProgress;
    if (LoadTime >= LoadingTime && ProceedNextScene && CurrentProgress > 0.98f) {
        StartGame();
        Completed = true;
    }
}
