#include "site/kost/KostClock.h"

#include "core/core/Instance.h"
#include "state/data/OtherData.h"
#include "state/hud/DayTimeUI.h"

int KostClock::Day() {
    if (CurrentDay) return CurrentDay();
    if (DayTimeUI::CurrentDay) return DayTimeUI::CurrentDay();
    if (Instance::Has<Solvane::Data::OtherData>())
        if (auto* other = Instance::Get<Solvane::Data::OtherData>()) return other->CurrentDay;
    return 0;
}
