/*
 * Shows or hides the day-and-hour object from a saved flag, and keeps the flag, the toggle and the
 * object in step when the player switches it.
 */
#include "state/settings/SettingDayHours.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(SettingDayHours);

using Solvane::Data::OtherData;

void SettingDayHours::Start() {
    auto* data = Instance::Get<OtherData>();
    SetUiActive(data->ShowDayAndHours);
    engine::Ref<SettingDayHours> self(this);
    if (toggle) {
        // Set without notifying, before the listener is added, so start-up does not save.
        toggle->SetIsOnWithoutNotify(data->ShowDayAndHours);
        toggle->onValueChanged.AddListener(this, [self](bool) {
            if (self) self->Toggle();
        });
    }
}

void SettingDayHours::Toggle() {
    auto* data = Instance::Get<OtherData>();
    // Without a toggle control, a call flips the saved flag instead.
    bool on = toggle ? toggle->isOn() : !data->ShowDayAndHours;
    SetUiActive(on);
    data->ShowDayAndHours = on;
    data->Save();
}

void SettingDayHours::SetUiActive(bool value) {
    if (uiDayHour) uiDayHour->SetActive(value);
}
