/*
 * Refreshes the clock and day labels from a coroutine that loops from Start on, reading each value
 * through its hook when one is set.
 */
#include "state/hud/DayTimeUI.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(DayTimeUI);

void DayTimeUI::Start() { StartCoroutine(Tick()); }

engine::Routine DayTimeUI::Tick() {
    while (true) {
        // The wait comes first, so the labels keep their designed text for the first 0.1 s.
        co_yield engine::WaitForSeconds{0.1f};
        Refresh();
    }
}

void DayTimeUI::Refresh() {
    if (hourText && GetHourlyTime) hourText->SetText(GetHourlyTime());
    int day = 0;
    // A filled hook wins over the saved counter; with neither, the label shows 0.
    if (CurrentDay) day = CurrentDay();
    else if (Instance::Has<Solvane::Data::OtherData>())
        if (auto* other = Instance::Get<Solvane::Data::OtherData>()) day = other->CurrentDay;
    if (dayJumlahText) dayJumlahText->SetText(std::to_string(day));
    if (dayText && GetCurrentDayString) dayText->SetText(GetCurrentDayString());
}
