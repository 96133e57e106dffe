/*
 * Registers KostUpgradePrice with the content system as a definition type.
 */
#include "site/kost/KostUpgradePrice.h"

#include "engine/content/ContentTypes.h"

GRIYA_DEFINITIONS(KostUpgradePrice);
