/*
 * Clicks and setters meet in Set, which may refuse to switch off, then updates the graphic, the
 * group and the listeners in that order. The group calls back into Set on the other toggles.
 */
#include "engine/ui/Toggle.h"

#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* g) {
    group_ = Ref<ToggleGroup>(g);
    if (g && isOn_) g->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(Vec2) {
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    if (!value && group_ && !group_->allowSwitchOff) {
        // The last toggle on in a group that needs one stays on, unless another takes over.
        bool otherOn = false;
        for (auto* t : group_->Toggles())
            if (t != this && t->isOn()) otherOn = true;
        if (!otherOn) return;
    }
    // Must be stored before the group is notified: the others agree to go off only because they
    // find this one on.
    isOn_ = value;
    UpdateGraphic();
    if (value && group_) group_->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (auto* g = graphic.get()) g->SetEnabled(isOn_);
}

GRIYA_COMPONENT(Toggle);

}  // namespace engine::ui
