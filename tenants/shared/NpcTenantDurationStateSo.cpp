/*
 * Registers the tenant timer ranges with the content system's definitions.
 */
#include "tenants/shared/NpcTenantDurationStateSo.h"

#include "engine/content/ContentTypes.h"

GRIYA_DEFINITIONS(NpcTenantDurationStateSo);
