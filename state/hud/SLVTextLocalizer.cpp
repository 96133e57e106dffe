/*
 * Refreshes the text on three occasions: on enabling, when the locale changes and when a setter
 * changes the reference. The locale listener lives from OnEnable to OnDisable, and changes made
 * while disabled are picked up by the refresh in OnEnable.
 */
#include "state/hud/SLVTextLocalizer.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"

GRIYA_COMPONENT(SLVTextLocalizer);

void SLVTextLocalizer::OnEnable() {
    listener_ = engine::locale::Localization::Current().SelectedLocaleChanged.Add(
        this, [this](const engine::locale::Locale&) { RefreshString(); });
    RefreshString();
}

void SLVTextLocalizer::OnDisable() {
    engine::locale::Localization::Current().SelectedLocaleChanged.Remove(listener_);
    listener_ = 0;
}

void SLVTextLocalizer::SetTable(const std::string& table) {
    StringReference.table = table;
    if (enabled()) RefreshString();
}

void SLVTextLocalizer::SetEntry(const std::string& entry) {
    StringReference.entry = entry;
    if (enabled()) RefreshString();
}

// A reference that is empty or finds nothing leaves the old text standing and raises no event.
void SLVTextLocalizer::RefreshString() {
    if (StringReference.IsEmpty()) return;
    auto found = StringReference.Get();
    if (!found) return;
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->SetText(*found);
    OnUpdateString.Invoke(*found);
}
