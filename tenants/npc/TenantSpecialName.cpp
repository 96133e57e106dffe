/*
 * Registers the name component so that models can carry it.
 */
#include "tenants/npc/TenantSpecialName.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(TenantSpecialName);
