/*
 * Registers SpawnerPenyewaKios as a component; its Visit exposes no fields.
 */
#include "market/shoppers/SpawnerPenyewaKios.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(SpawnerPenyewaKios);
