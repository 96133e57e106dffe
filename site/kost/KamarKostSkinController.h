#pragma once
// A room's wallpaper and exterior: the current items, shown by placing their model under the
// room's skin anchors, and written into the room record by SaveChanges, which raises the
// room's skin event.
#include "engine/base/Component.h"
#include "site/data/KostData.h"
#include "state/items/ExteriorItem.h"
#include "state/items/WallpaperItem.h"

class KamarKost;

class KamarKostSkinController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> WallpaperAnchor;
    engine::Ref<engine::Transform> ExteriorAnchor;

    template <class V>
    void Visit(V& v) {
        v("WallpaperAnchor", WallpaperAnchor);
        v("ExteriorAnchor", ExteriorAnchor);
    }

    const WallpaperItem* CurrentWallpaperSkin = nullptr;
    const ExteriorItem* CurrentExteriorSkin = nullptr;
    engine::Ref<KamarKost> Kost;
    KostData* Data = nullptr;

    // Applies the record's wallpaper and exterior; a key that names no such item falls back
    // to the default skin ("Wallpaper_Default", "Exterior_Default") with a log line.
    void Init(KostData& data);
    int GetRentPrice() const { return 0; }
    void ChangeWallpaperSkin(const WallpaperItem* wallpaper);
    void ChangeExteriorSkin(const ExteriorItem* exterior);
    void SaveChanges();
};
