/*
 * Keeps no member list: membership is the toggle's own group reference, looked up by scanning the
 * running objects on each call. Switching others off goes through their setters, so each applies
 * its own rules.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/base/Frame.h"
#include "engine/ui/Toggle.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto* t : Runtime::Current().FindObjectsOfType<Toggle>())
        if (t->group() == this) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

// Expects `toggle` to be on already; otherwise the last of the others would refuse to go off.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (auto* t : Toggles()) {
        if (t == &toggle) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, as the last toggle on would otherwise refuse; listeners run meanwhile
    // see it as true.
    allowSwitchOff = true;
    for (auto* t : Toggles()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

GRIYA_COMPONENT(ToggleGroup);

}  // namespace engine::ui
