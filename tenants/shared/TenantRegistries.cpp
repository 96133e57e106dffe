/*
 * Looks up and removes tenants by object identity; Remove also clears out entries whose tenant no
 * longer exists.
 */
#include "tenants/shared/TenantRegistries.h"

#include <algorithm>

#include "tenants/npc/Tenant.h"

bool VarListTenant::Contains(const Tenant* t) const {
    return std::any_of(tenantList.begin(), tenantList.end(), [t](const engine::Ref<Tenant>& r) { return r.get() == t; });
}

void VarListTenant::Remove(const Tenant* t) {
    std::erase_if(tenantList, [t](const engine::Ref<Tenant>& r) { return !r || r.get() == t; });
}
