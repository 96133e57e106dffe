#pragma once
// The screenshot mode: the HUD fades out and stops taking input while the clean canvas is on.
#include <functional>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/ui/CanvasGroup.h"

class CleanUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CleanUICanvas;
    engine::Ref<engine::ui::CanvasGroup> MainCanvas;
    std::function<void()> OnEnded;
    bool IsClean = false;

    template <class V>
    void Visit(V& v) {
        v("CleanUICanvas", CleanUICanvas);
        v("MainCanvas", MainCanvas);
    }

    void Awake() override;
    void ToggleCleanUI(bool cleanUI);
    void EnableCleanUI(std::function<void()> onEnded);
};
