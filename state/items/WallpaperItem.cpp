#include "state/items/WallpaperItem.h"

#include "engine/content/Family.h"

// The catalogue files name these classes in "type".
GRIYA_FAMILY_MEMBER(InventoryItem, WallpaperItem);
