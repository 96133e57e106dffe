#pragma once
// Makes the toggles that name it exclusive: switching one on switches the others off.
// With allowSwitchOff false, clicking the toggle that is on leaves it on.
#include <vector>

#include "engine/base/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    template <class V>
    void Visit(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }

    // The toggles of this group on active objects, in creation order.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Switches every other toggle of the group off (their listeners run).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void SetAllTogglesOff(bool sendCallback = true);
};

}  // namespace engine::ui
