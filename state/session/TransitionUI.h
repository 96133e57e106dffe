#pragma once
// The overlay every later scene change goes through: fade to black, change the scene, fade
// back in over the new one. A change asked for while one runs is ignored.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/Routine.h"
#include "engine/ui/CanvasGroup.h"

class TransitionUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> TransitionMenu;  // the full-screen overlay
    bool LoadingMap = false;

    static void LoadMap(const std::string& MapName);
    void Load(const std::string& MapName);

    void Awake() override;

    template <class V>
    void Visit(V& v) {
        v("TransitionMenu", TransitionMenu);
    }

private:
    engine::Routine Change(std::string mapName);
    void ShowOverlay(bool show);
    void SetAlpha(float a);
};
