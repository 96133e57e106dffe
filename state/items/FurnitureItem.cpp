/*
 * Enters the general furniture class and its twelve kinds as members of the InventoryItem family.
 * GRIYA_FURNITURE_KIND declares the kinds in the header, so adding one takes a line there and a
 * line here.
 */
#include "state/items/FurnitureItem.h"

#include "engine/content/Family.h"

// The catalogue files name these classes in "type".
GRIYA_FAMILY_MEMBER(InventoryItem, FurnitureItem);
GRIYA_FAMILY_MEMBER(InventoryItem, BedItem);
GRIYA_FAMILY_MEMBER(InventoryItem, CarpetItem);
GRIYA_FAMILY_MEMBER(InventoryItem, CouchItem);
GRIYA_FAMILY_MEMBER(InventoryItem, CupboardItem);
GRIYA_FAMILY_MEMBER(InventoryItem, DeskItem);
GRIYA_FAMILY_MEMBER(InventoryItem, FanItem);
GRIYA_FAMILY_MEMBER(InventoryItem, FridgeItem);
GRIYA_FAMILY_MEMBER(InventoryItem, HangerItem);
GRIYA_FAMILY_MEMBER(InventoryItem, KitchenItem);
GRIYA_FAMILY_MEMBER(InventoryItem, ShowerItem);
GRIYA_FAMILY_MEMBER(InventoryItem, TrashCanItem);
GRIYA_FAMILY_MEMBER(InventoryItem, TVItem);
