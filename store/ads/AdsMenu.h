#pragma once
// The countdown popup that announces a forced interstitial: shown for Countdown seconds of
// game time ("9" ... "0"), then it asks the service for the ad. Two popups are at least
// Countdown + 5 seconds apart. Filed under "AdsMenu" when made.
#include <functional>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Text.h"

class AdmobManager;

class AdsMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> PopupMenu;
    engine::Ref<engine::ui::Text> AdShowCounter;
    float Countdown = 10.0f;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("PopupMenu", PopupMenu);
        v("AdShowCounter", AdShowCounter);
        v("Countdown", Countdown);
    }

    float ShowTime = 0.0f;
    float lastShowTime = 0.0f;
    engine::Ref<AdmobManager> admobManager;
    std::function<bool()> CanShow;
    bool Showing() const { return ShowTime > 0.0f; }

    void Awake() override;
    void Update() override;
    void Init();
    void ShowPopup();
};
