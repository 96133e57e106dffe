/*
 * Shows one of two objects to match the toggle's state, read afresh on each enable so that a
 * change made while disabled is caught up.
 */
#include "state/hud/CustomToggle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

GRIYA_COMPONENT(CustomToggle);

void CustomToggle::OnEnable() {
    if (auto* toggle = gameObject().GetComponent<engine::ui::Toggle>()) Toggle(toggle->isOn());
}

void CustomToggle::Toggle(bool isOn) {
    if (OnObj) OnObj->SetActive(isOn);
    if (OffObj) OffObj->SetActive(!isOn);
}
