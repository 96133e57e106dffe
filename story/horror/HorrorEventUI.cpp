/*
 * Drives the fade, the countdown display and the pickup counter from one Update. Show and Close
 * both start FadeTransition, and Update runs it down, then takes the screen off the menu manager
 * and calls the stored callback. The timer and bar read HorrorEvent's state each frame while it is
 * active with a style, whereas the counter changes only when UpdateCounters is called.
 */
#include "story/horror/HorrorEventUI.h"

#include <cmath>
#include <cstdio>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "story/horror/HorrorEvent.h"

GRIYA_COMPONENT(HorrorEventUI);

using Solvane::UI::MenuManager;

namespace {
MenuManager* Manager() { return Instance::Find<MenuManager>(); }
}  // namespace

// Fractions are cut and negatives become zero: 299.9 gives 299, shown as "04:59". Minutes wrap at
// 60, so 3600 reads "00:00".
std::string HorrorEventUI::TimerTextOf(float seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (whole / 60) % 60, whole % 60);
    return text;
}

void HorrorEventUI::Show() {
    engine::Ref<HorrorEventUI> self(this);
    FadeTransition([self] {
        if (auto* ui = self.get())
            if (auto* m = Manager()) m->OnMenuClosed(ui);
    });
    if (Menu) Menu->SetActive(true);
    UpdateCounters();
}

void HorrorEventUI::Close() {
    if (Menu) Menu->SetActive(false);
    FadeTransition([] {});
}

// A call during a running fade restarts it and replaces the earlier callback, which then does not
// run.
void HorrorEventUI::FadeTransition(std::function<void()> OnEnded) {
    Active = true;
    if (auto* m = Manager()) m->OnMenuShowed(this);
    if (TransitionUI) {
        TransitionUI->gameObject().SetActive(true);
        TransitionUI->color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    TransitionTime = 1.0f;
    fadeLeft_ = kFadeSeconds;
    onFadeEnded_ = std::move(OnEnded);
}

void HorrorEventUI::Update() {
    if (TransitionTime > 0.0f) {
        // Falls from 1 to 0 at half a unit per second, matching kFadeSeconds. After one second it
        // is 0.5, and sin(pi / 2) gives full black.
        TransitionTime = std::max(0.0f, TransitionTime - 0.5f * engine::Time::deltaTime);
        if (TransitionUI)
            TransitionUI->color = engine::Color{0.0f, 0.0f, 0.0f, std::sin((1.0f - TransitionTime) * 3.14159265f)};
    }
    if (fadeLeft_ > 0.0f) {
        fadeLeft_ -= engine::Time::deltaTime;
        if (fadeLeft_ <= 0.0f) {
            fadeLeft_ = 0.0f;
            if (TransitionUI) TransitionUI->gameObject().SetActive(false);
            Active = false;
            if (auto* m = Manager()) m->OnMenuClosed(this);
            // Moved out before the call, so a callback that starts another fade can store its own
            // without it being cleared here.
            auto ended = std::move(onFadeEnded_);
            onFadeEnded_ = nullptr;
            if (ended) ended();
        }
    }
    HorrorEvent* event = Event.get();
    if (!event || !event->Active || !event->CurrentStyle) return;
    // The text changes once a second: it is laid out again only then.
    const int shown = static_cast<int>(event->RemainingTime);
    if (TimerText && shown != shownSecond_) {
        shownSecond_ = shown;
        TimerText->SetText(TimerTextOf(event->RemainingTime));
    }
    // A style with a zero countdown shows an empty bar instead of dividing by zero.
    if (TimerBar)
        TimerBar->fillAmount =
            event->CurrentStyle->Countdown > 0.0f ? event->RemainingTime / event->CurrentStyle->Countdown : 0.0f;
}

void HorrorEventUI::UpdateCounters() {
    HorrorEvent* event = Event.get();
    if (!PickupText || !event) return;
    const int target = event->CurrentStyle ? event->CurrentStyle->TargetPickupCount : 0;
    PickupText->SetText(std::to_string(event->PickedPickables) + " / " + std::to_string(target));
}

void HorrorEventUI::End() {
    if (auto* event = Event.get()) event->EndEvent();
}

void HorrorEventUI::ForceClose() {
    if (auto* m = Manager()) m->OnMenuClosed(this);
}
