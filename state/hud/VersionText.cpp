#include "state/hud/VersionText.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "state/hud/WelcomeMenu.h"

GRIYA_COMPONENT(VersionText);

void VersionText::OnEnable() {
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->SetText("v" + WelcomeMenu::AppVersion());
}
