/*
 * Turns an ordinary tenant into a special one by changing its stay, extra rent percentage, name
 * and walk, then marking its rent record. Everything happens once, a second after the start, when
 * the model that carries the name should be in place.
 */
#include "tenants/npc/TenantSpecial.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "tenants/npc/Tenant.h"
#include "tenants/npc/TenantAnimations.h"
#include "tenants/npc/TenantSpecialName.h"

GRIYA_COMPONENT(TenantSpecial);

void TenantSpecial::Start() {
    [](TenantSpecial* s, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::Delay(1000, token);
        s->Initialize();
        co_return true;
    }(this, destroyCancellationToken())
                                                                 .Forget();
}

void TenantSpecial::Initialize() {
    auto* t = GetComponent<Tenant>();
    if (!t) return;
    if (!t->rentRoom) AddTotalRentTime();  // a tenant re-made in its room keeps its saved stay
    AddRentPrice();
    SetTenantName();
    ChangeAnimation();
    t->rentData->IsTenantSpecial = true;
}

// Adds the percentage to the present total, so 48 becomes 52.8 at 10 percent. A second call would
// add to the raised value and give 58.08, hence the room test in Initialize.
float TenantSpecial::AddTotalRentTime() {
    auto* t = GetComponent<Tenant>();
    if (!t) return 0.0f;
    t->rentData->TotalRentTime += t->rentData->TotalRentTime * static_cast<float>(extraRentTime) * 0.01f;
    return t->rentData->TotalRentTime;
}

void TenantSpecial::AddRentPrice() {
    // Replaces the tenant's percentage instead of adding to it.
    if (auto* t = GetComponent<Tenant>()) t->rentPriceExtraPercentage = extraRentTime;
}

void TenantSpecial::SetTenantName() {
    auto* t = GetComponent<Tenant>();
    auto* n = GetComponentInChildren<TenantSpecialName>(true);
    // Without a name component in the model the tenant keeps the name it has.
    if (t && n) t->tenantData.Name = n->tenantName;
}

void TenantSpecial::ChangeAnimation() {
    auto* t = GetComponent<Tenant>();
    if (!t || !t->tenantAnimations) return;
    t->tenantAnimations->isTenantSpecial = true;
    t->tenantAnimations->AnimationLocomotion1();
}
