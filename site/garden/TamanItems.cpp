/*
 * Registers the seven kinds of garden item as members of the InventoryItem family, one macro line
 * for each concrete type.
 */
#include "site/garden/TamanItems.h"

#include "engine/content/Family.h"

GRIYA_FAMILY_MEMBER(InventoryItem, TreeItem);
GRIYA_FAMILY_MEMBER(InventoryItem, FountainItem);
GRIYA_FAMILY_MEMBER(InventoryItem, FlowerItem);
GRIYA_FAMILY_MEMBER(InventoryItem, BushItem);
GRIYA_FAMILY_MEMBER(InventoryItem, BenchItem);
GRIYA_FAMILY_MEMBER(InventoryItem, SwingItem);
GRIYA_FAMILY_MEMBER(InventoryItem, GardenTrashCanItem);
