/*
 * Enters the visual item classes in InventoryItem's family, the one ItemReference::MakeOfType
 * searches by type name. VisualItem itself is not entered, since it is only the shared base that
 * supplies the Visual field.
 */
#include "state/items/VisualItem.h"

#include "engine/content/Family.h"

// The catalogue files name these classes in "type".
GRIYA_FAMILY_MEMBER(InventoryItem, TamanItem);
GRIYA_FAMILY_MEMBER(InventoryItem, MesinCuciItem);
GRIYA_FAMILY_MEMBER(InventoryItem, LoketSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, WarungSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, GerbangSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, ExternalToiletSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, PasarSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, PasarLogo);
GRIYA_FAMILY_MEMBER(InventoryItem, WallpaperSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, CarpetSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, PillarSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, EscallatorSkin);
GRIYA_FAMILY_MEMBER(InventoryItem, HangingDecorationSkin);
