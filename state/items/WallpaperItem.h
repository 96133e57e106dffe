#pragma once
// The wallpaper of a room.
#include "state/items/KostDesignItem.h"

class WallpaperItem : public KostDesignItem {
public:
    GRIYA_ITEM_FAMILY(WallpaperItem)
};
