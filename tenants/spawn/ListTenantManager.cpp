/*
 * Empties the shared tenant list when enabled, then switches whatever has been listed since on or
 * off.
 */
#include "tenants/spawn/ListTenantManager.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "tenants/npc/Tenant.h"
#include "tenants/shared/TenantRegistries.h"

GRIYA_COMPONENT(ListTenantManager);

void ListTenantManager::OnEnable() { VarListTenant::Current().tenantList.clear(); }

void ListTenantManager::EnableAllTenantInScene() {
    // A copy, so switching tenants may change the shared list mid-loop.
    const auto list = VarListTenant::Current().tenantList;
    for (const auto& t : list)
        if (t) t->gameObject().SetActive(true);
}

void ListTenantManager::DisableAllTenantInScene() {
    const auto list = VarListTenant::Current().tenantList;
    for (const auto& t : list) {
        if (!t) continue;
        // Marked before deactivation, so code run by SetActive already sees the flag.
        t->isDisableFromManager = true;
        t->gameObject().SetActive(false);
    }
}
