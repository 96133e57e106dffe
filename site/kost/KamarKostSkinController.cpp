/*
 * Resolves the wallpaper and exterior keys of a room record to items and puts their models under
 * the room's anchors. Init must run first, since it binds the record and the room that the later
 * calls use. Changing a skin alters only the current pointer and the model; the record keeps its
 * old keys until SaveChanges copies the current ones into it.
 */
#include "site/kost/KamarKostSkinController.h"

#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/kost/KamarKost.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(KamarKostSkinController);

namespace {

const InventoryItem* FindItem(const std::string& key) {
    // An existing inventory alone decides; the item definitions are searched only when there is
    // none.
    if (Inventory* storage = Inventory::Main()) return storage->Find(key);
    return FindItemDefinition(key);
}

// The skin of a saved key, else the default skin of its kind (with a log line).
template <class T>
const T* SkinOf(const std::string& key, const char* fallback) {
    // The cast also rejects a key that names an item of another kind.
    if (const T* skin = dynamic_cast<const T*>(FindItem(key))) return skin;
    engine::Log::Warning(std::string("Room skin \"") + key + "\" is unknown; showing " + fallback);
    return dynamic_cast<const T*>(FindItem(fallback));
}

void Dress(engine::Transform* anchor, const engine::content::Prefab& model) {
    if (!anchor) return;
    // The old model goes before the new one is checked, so a skin with an invalid model leaves the
    // anchor empty.
    if (anchor->childCount() > 0) SolvaneTransformExtension::ClearChild(*anchor);
    if (!model.valid()) return;
    if (auto* copy = engine::content::Instantiate(model, anchor)) {
        copy->transform().SetLocalPosition(engine::Vec3(0.0f));
        copy->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace

void KamarKostSkinController::Init(KostData& data) {
    Kost = GetComponent<KamarKost>();
    Data = &data;
    ChangeWallpaperSkin(SkinOf<WallpaperItem>(data.Wallpaper, "Wallpaper_Default"));
    ChangeExteriorSkin(SkinOf<ExteriorItem>(data.Exterior, "Exterior_Default"));
}

void KamarKostSkinController::ChangeWallpaperSkin(const WallpaperItem* wallpaper) {
    CurrentWallpaperSkin = wallpaper;
    if (wallpaper) Dress(WallpaperAnchor.get(), wallpaper->Visual);
}

void KamarKostSkinController::ChangeExteriorSkin(const ExteriorItem* exterior) {
    CurrentExteriorSkin = exterior;
    if (!exterior) return;
    // Floor 0, or an unknown room, takes Visual; a higher floor takes Visual2 when that is valid,
    // else Visual as well.
    const bool ground = !Kost || Kost->FloorLevel == 0;
    Dress(ExteriorAnchor.get(), ground || !exterior->Visual2.valid() ? exterior->Visual : exterior->Visual2);
}

void KamarKostSkinController::SaveChanges() {
    if (Data) {
        // A null skin leaves the saved key as it was.
        if (CurrentWallpaperSkin) Data->Wallpaper = CurrentWallpaperSkin->Key;
        if (CurrentExteriorSkin) Data->Exterior = CurrentExteriorSkin->Key;
    }
    if (Kost) Kost->OnSkinChanged.Invoke();
}
