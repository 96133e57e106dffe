#include "state/session/TransitionUI.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "state/session/SurvivingService.h"

GRIYA_COMPONENT(TransitionUI);

void TransitionUI::Awake() {
    if (!griya::state::KeepFirstCopy(this)) return;
    ShowOverlay(false);
}

void TransitionUI::LoadMap(const std::string& MapName) { Instance::Get<TransitionUI>()->Load(MapName); }

void TransitionUI::Load(const std::string& MapName) {
    if (LoadingMap) return;
    LoadingMap = true;
    ShowOverlay(true);
    StartCoroutine(Change(MapName));
}

void TransitionUI::ShowOverlay(bool show) {
    if (TransitionMenu) TransitionMenu->gameObject().SetActive(show);
}

void TransitionUI::SetAlpha(float a) {
    if (TransitionMenu) TransitionMenu->alpha = a;
}

engine::Routine TransitionUI::Change(std::string mapName) {
    // The scene is built when it activates; until then the load stands at the point where it
    // waits for activation.
    for (float t = 0.0f; t < 1.0f;) {
        t += engine::Time::deltaTime;
        SetAlpha(std::min(t, 1.0f));
        co_yield nullptr;
    }
    co_yield engine::WaitForSeconds{1.0f};
    auto& scenes = engine::Runtime::Current().Scenes();
    scenes.LoadScene(mapName);
    co_yield nullptr;  // the new scene is active from the end of the previous frame
    for (float t = 0.0f; t < 1.0f;) {
        t += engine::Time::deltaTime;
        SetAlpha(1.0f - std::min(t, 1.0f));
        co_yield nullptr;
    }
    SetAlpha(0.0f);
    ShowOverlay(false);
    LoadingMap = false;
}
