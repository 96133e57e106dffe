#pragma once
// The clock and day labels, refreshed every 0.1 s from the world clock. The clock is read
// through the three hooks below, which the world clock fills; until then the day counter
// comes from OtherData and the other labels stay as designed.
#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/Text.h"
#include "engine/base/PerRun.h"

class DayTimeUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> hourText;
    engine::Ref<engine::ui::Text> dayJumlahText;
    engine::Ref<engine::ui::Text> dayText;

    static inline engine::PerRunHook<std::string()> GetHourlyTime;
    static inline engine::PerRunHook<std::string()> GetCurrentDayString;
    static inline engine::PerRunHook<int()> CurrentDay;

    template <class V>
    void Visit(V& v) {
        v("hourText", hourText);
        v("dayJumlahText", dayJumlahText);
        v("dayText", dayText);
    }

    void Start() override;
    void Refresh();

private:
    engine::Routine Tick();
};
