// Binds the gardens to the site record at scene start: each saved record to the first garden
// with its Key, every garden's places shown exactly when a record has its Key; afterwards a
// slot change saves the site record and a built garden appends its record and saves.
#include "engine/base/Runtime.h"
#include "site/garden/Taman.h"
#include "site/kavling/KavlingManager.h"
#include "state/startup/StartupHooks.h"

namespace {

void Repoint(KavlingData& data, const std::vector<engine::Ref<Taman>>& gardens) {
    for (const auto& g : gardens) {
        if (!g || !g->Data) continue;
        for (auto& record : data.Taman)
            if (record.Key == g->Key) {
                g->Data = &record;
                break;
            }
    }
}

bool BindGardens(KavlingManager& manager) {
    auto found = engine::Runtime::Current().FindObjectsOfType<Taman>(true);
    std::vector<engine::Ref<Taman>> gardens(found.begin(), found.end());
    KavlingData& data = *manager.Data;
    for (auto& record : data.Taman)
        for (Taman* g : found)
            if (g->Key == record.Key) {
                g->Init(&record);
                break;
            }
    for (Taman* g : found) {
        bool saved = false;
        for (const auto& record : data.Taman) saved |= record.Key == g->Key;
        g->ToggleVisibility(saved);
        if (saved) g->UpdateObjectVisibility();
    }
    engine::Ref<KavlingManager> site(&manager);
    for (Taman* g : found) {
        g->OnItemChanged.Add(&manager, [site] {
            if (site) site->SaveData();
        });
        g->OnUnlocked.Add(&manager, [site, gardens](TamanData& record) {
            if (!site || !site->Data) return;
            site->Data->Taman.push_back(record);
            // The list may have moved: every bound garden follows its record, the new one too.
            for (const auto& garden : gardens)
                if (garden && garden->Data == &record) garden->Data = &site->Data->Taman.back();
            Repoint(*site->Data, gardens);
            site->SaveData();
        });
    }
    return false;
}

}  // namespace

GRIYA_STARTUP_HOOK(SiteBinding, 40, "site gardens", [] {
    if (KavlingManager* m = KavlingManager::Main(); m && BindGardens(*m)) m->BindChanged();
});
