/*
 * Registers KeeperRoster as a component, with both keeper types complete here.
 */
#include "business/keeper/KeeperRoster.h"

#include "business/keeper/SatpamNpc.h"
#include "business/warung/PenjagaWarung.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(KeeperRoster);
