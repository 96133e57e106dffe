#pragma once
// The night game's screen: a 2 s fade to black and back at its start and its end (a shown
// menu only while it fades), the time left as "mm:ss" with a bar, and the count picked
// against the target ("3 / 10").
#include <functional>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class HorrorEvent;

class HorrorEventUI : public Solvane::UI::MenuController {
public:
    static constexpr float kFadeSeconds = 2.0f;

    engine::Ref<engine::ui::Image> TransitionUI;
    engine::Ref<engine::ui::Image> TimerBar;
    engine::Ref<engine::ui::Text> TimerText;
    engine::Ref<engine::ui::Text> PickupText;
    engine::Ref<HorrorEvent> Event;
    engine::Ref<engine::GameObject> Menu;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("TransitionUI", TransitionUI);
        v("TimerBar", TimerBar);
        v("TimerText", TimerText);
        v("PickupText", PickupText);
        v("Event", Event);
        v("Menu", Menu);
    }

    float TransitionTime = 0.0f;

    void Show();
    void Close();
    void FadeTransition(std::function<void()> OnEnded);
    void UpdateCounters();
    void End();
    void ForceClose();
    void Update() override;

    // "05:00": whole minutes and seconds, hours left out.
    static std::string TimerTextOf(float seconds);

private:
    float fadeLeft_ = 0.0f;
    std::function<void()> onFadeEnded_;
    int shownSecond_ = -1;
};
