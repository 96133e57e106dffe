#pragma once
// The forced-advertisement countdown popup. Until the advertisement service exists it is
// inert: it keeps its show test and countdown but never shows.
#include <functional>

#include "core/ui/MenuController.h"

class AdsPopupMenu : public Solvane::UI::MenuController {
public:
    float Countdown = 10.0f;
    std::function<bool()> CanShow;
    bool Initialized = false;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Countdown", Countdown);
    }

    void Start() override;
    void Init() { Initialized = true; }
    // Nothing to show without the advertisement service.
    void ShowPopup() {}

private:
    engine::Routine StartSteps();
};
