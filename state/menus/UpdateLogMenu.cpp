/*
 * Fills the version list from UpdateLogs, one prefab instance per version, the first time Show
 * runs. Entry parts are found by child index, so the prefab's child order must match; the small
 * helpers skip a part that is absent.
 */
#include "state/menus/UpdateLogMenu.h"

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Text.h"

GRIYA_COMPONENT(UpdateLogMenu);

std::string UpdateLogMenu::ListText(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        size_t start = 0;
        while (true) {
            size_t nl = line.find('\n', start);
            // The break goes before each item except the first, so the text has no trailing one.
            // The lines "a", then "b" and "c" split by a break, give "- a", "- b" and "- c" on
            // three rows.
            if (!out.empty()) out += '\n';
            out += "- " + line.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    return out;
}

namespace {
engine::GameObject* ChildAt(engine::GameObject& go, int i) {
    return i < go.transform().childCount() ? &go.transform().GetChild(i)->gameObject() : nullptr;
}
void SetText(engine::GameObject* go, const std::string& text) {
    if (!go) return;
    if (auto* t = go->GetComponent<engine::ui::Text>()) t->SetText(text);
}
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void UpdateLogMenu::Show() {
    // Without a VersionList the flag stays false, so a later Show can still build the list.
    if (Initialized || !VersionList) return;
    Initialized = true;
    std::vector<engine::GameObject*> old;
    // Gathered before anything is destroyed, so the child indices cannot shift during the loop.
    for (int i = 0; i < VersionList->childCount(); ++i) old.push_back(&VersionList->GetChild(i)->gameObject());
    for (auto* o : old) {
        // Hidden first, so an old entry is not seen beside the new ones while it awaits removal.
        o->SetActive(false);
        engine::Destroy(o);
    }
    for (const auto& log : UpdateLogs) {
        engine::GameObject* entry = engine::content::Instantiate(VersionSlot, VersionList.get());
        if (!entry) return;
        entry->name = "Version_" + log.Version;
        SetText(ChildAt(*entry, 0), log.Version);
        const bool features = !log.NewFeatures.empty();
        SetShown(ChildAt(*entry, 1), features);
        SetShown(ChildAt(*entry, 2), features);
        SetText(ChildAt(*entry, 1), "Fitur Baru");
        SetText(ChildAt(*entry, 2), ListText(log.NewFeatures));
        const bool fixes = !log.BugFixes.empty();
        // Child 3 is only shown or hidden with the fixes; children 4 and 5 also get text.
        for (int i = 3; i <= 5; ++i) SetShown(ChildAt(*entry, i), fixes);
        SetText(ChildAt(*entry, 4), "Bug Fix");
        SetText(ChildAt(*entry, 5), ListText(log.BugFixes));
    }
}
