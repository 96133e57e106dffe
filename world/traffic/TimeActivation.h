#pragma once
// A timed trigger: a cycle waits `timeEvent` seconds of game time (drawn from `timeRange`
// each cycle when isRandomRangeTimeEvent), then raises OnActionEvent while the requirement is
// met, and starts again when looping. With isCallPreActionEvent a warning (OnPreActionEvent)
// comes `preEventTimeBefore` seconds before the main event. A cycle ends when the object is
// disabled; cycles started by separate calls run side by side.
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Routine.h"

class TimeActivation : public engine::Behaviour {
public:
    bool isRequirementMet = true;
    bool autoStart = false;
    bool triggerOnEnable = false;
    bool isRandomRangeTimeEvent = false;
    engine::Vec2 timeRange{0.0f, 0.0f};
    float timeEvent = 1.0f;
    bool isLoop = true;
    bool isCallPreActionEvent = false;
    float preEventTimeBefore = 0.0f;
    bool showDebug = false;

    template <class V>
    void Visit(V& v) {
        v("isRequirementMet", isRequirementMet);
        v("autoStart", autoStart);
        v("triggerOnEnable", triggerOnEnable);
        v("isRandomRangeTimeEvent", isRandomRangeTimeEvent);
        v("timeRange", timeRange);
        v("timeEvent", timeEvent);
        v("isLoop", isLoop);
        v("isCallPreActionEvent", isCallPreActionEvent);
        v("preEventTimeBefore", preEventTimeBefore);
        v("showDebug", showDebug);
    }

    engine::Event<> OnActionEvent;
    engine::Event<> OnPreActionEvent;

    void StartActivating();
    void SetRequirementMet(bool met = true);
    void ActivateEvent();

    void Start() override;
    void OnEnable() override;

private:
    engine::Routine Cycle();
    void Debug(const char* line) const;
};
