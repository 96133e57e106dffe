/*
 * Ties a toggle control to the object it shows or hides; both references are optional, and the
 * choice itself is kept in OtherData.
 */
#pragma once
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/ui/Toggle.h"

// The day-and-hour display on or off.
class SettingDayHours : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::GameObject> uiDayHour;

    void Start() override;
    void Toggle();
    void SetUiActive(bool value);

    template <class V>
    void Visit(V& v) {
        v("toggle", toggle);
        v("uiDayHour", uiDayHour);
    }
};
