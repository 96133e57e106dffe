#pragma once
// An analogue wall clock: its hands follow the world clock every frame.
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/Transform.h"

class DayNightSystem;

class Clock : public engine::Behaviour {
public:
    engine::Ref<DayNightSystem> GameTimer;
    engine::Ref<engine::Transform> HourArrow;
    engine::Ref<engine::Transform> MinuteArrow;

    template <class V>
    void Visit(V& v) {
        v("GameTimer", GameTimer);
        v("HourArrow", HourArrow);
        v("MinuteArrow", MinuteArrow);
    }

    void Update() override;
};
