/*
 * Switches between the normal HUD and the clean canvas, and runs a one-time callback when the
 * clean mode comes on. EnableCleanUI stores the callback before toggling, because the toggle is
 * what calls it.
 */
#include "state/hud/CleanUI.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(CleanUI);

void CleanUI::Awake() { Instance::Set(this); }

void CleanUI::ToggleCleanUI(bool cleanUI) {
    IsClean = cleanUI;
    if (CleanUICanvas) CleanUICanvas->SetActive(cleanUI);
    if (MainCanvas) {
        MainCanvas->alpha = cleanUI ? 0.0f : 1.0f;
        MainCanvas->interactable = !cleanUI;
        MainCanvas->blocksRaycasts = !cleanUI;
    }
    if (cleanUI && OnEnded) {
        // Emptied before the call, so the callback runs once and may itself store a new one
        // without losing it.
        auto ended = std::move(OnEnded);
        OnEnded = nullptr;
        ended();
    }
}

void CleanUI::EnableCleanUI(std::function<void()> onEnded) {
    OnEnded = std::move(onEnded);
    ToggleCleanUI(true);
}
