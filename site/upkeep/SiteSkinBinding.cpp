/*
 * Two start-up hooks dress the gates and outdoor toilets of the main KavlingManager from its saved
 * skin keys, then keep those keys current. Both use one template, given the object type, skin
 * type, key list and default key. BindChanged follows only when fitting altered a list's length.
 */
#include "site/upkeep/SiteSkinBinding.h"

#include "engine/base/Runtime.h"
#include "engine/content/Asset.h"
#include "site/gate/GerbangSkinController.h"
#include "site/kavling/KavlingManager.h"
#include "site/upkeep/ExternalToilet.h"
#include "state/startup/StartupHooks.h"

namespace griya::site {

bool FitSkinKeys(std::vector<std::string>& keys, size_t count, const std::string& fill) {
    if (keys.size() == count) return false;
    // With 2 keys and 4 objects, two copies of fill are appended; with 5 keys, the last is
    // dropped.
    keys.resize(count, fill);
    return true;
}

namespace {

template <class Owner, class Skin>
bool Bind(KavlingManager& manager, std::vector<std::string> KavlingData::*list, const char* fill) {
    auto owners = engine::Runtime::Current().FindObjectsOfType<Owner>();
    // A scene without such objects leaves the saved keys alone.
    if (owners.empty()) return false;
    std::vector<std::string>& keys = manager.Data->*list;
    const bool changed = FitSkinKeys(keys, owners.size(), fill);
    for (size_t i = 0; i < owners.size(); ++i)
        if (const Skin* skin = engine::content::Asset<Skin>(keys[i]).get()) owners[i]->ChangeSkin(skin);
    // Handlers are added after the saved skins are applied, so this first dressing does not run
    // them.
    std::vector<engine::Ref<Owner>> refs(owners.begin(), owners.end());
    engine::Ref<KavlingManager> site(&manager);
    for (Owner* o : owners)
        o->OnSkinChanged.Add(&manager, [site, refs, list] {
            if (!site || !site->Data) return;
            std::vector<std::string>& stored = site->Data->*list;
            // An object that is gone or has no skin keeps its stored key, and the second bound
            // covers a list that has since become shorter.
            for (size_t i = 0; i < refs.size() && i < stored.size(); ++i)
                if (refs[i] && refs[i]->Skin) stored[i] = refs[i]->Skin->Key;
            site->SaveData();
        });
    return changed;
}

}  // namespace

GRIYA_STARTUP_HOOK(SiteBinding, 30, "site gate skins", [] {
    KavlingManager* m = KavlingManager::Main();
    if (m && Bind<GerbangSkinController, GerbangSkin>(*m, &KavlingData::GerbangSkins, kDefaultGerbangSkin))
        m->BindChanged();
});
GRIYA_STARTUP_HOOK(SiteBinding, 31, "site toilet skins", [] {
    KavlingManager* m = KavlingManager::Main();
    if (m && Bind<ExternalToilet, ExternalToiletSkin>(*m, &KavlingData::ToiletSkins, kDefaultToiletSkin))
        m->BindChanged();
});

}  // namespace griya::site
