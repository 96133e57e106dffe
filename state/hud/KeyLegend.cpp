/*
 * Hides the legend's whole object once, at start, when the menu manager reports a mobile platform.
 */
#include "state/hud/KeyLegend.h"

#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(KeyLegend);

void KeyLegend::Start() {
    if (Solvane::UI::MenuManager::MobilePlatform) gameObject().SetActive(false);
}
