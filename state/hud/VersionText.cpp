#include "state/hud/VersionText.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

GRIYA_COMPONENT(VersionText);

void VersionText::OnEnable() {
    // The same version text the welcome menu compares with the last one played.
    if (auto* text = gameObject().GetComponent<engine::ui::Text>())
        text->SetText("v" + engine::platform::Platform::Current().app.version);
}
