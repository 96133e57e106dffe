#pragma once
// What a room needs of the people renting it. The tenant NPC implements this; the room never
// sees the tenant's own class. A room holds its tenants through KostTenantRef, which reads
// as none once the tenant's scene object has been destroyed.
#include <vector>

#include "engine/base/Object.h"
#include "site/data/TenantData.h"

class IKostTenant {
public:
    virtual ~IKostTenant() = default;
    // The scene object (or component) whose life the tenant shares.
    virtual const engine::Object& TenantObject() const = 0;
    // The tenant's saved identity (`tenantData`); the rent keeps a copy of it.
    virtual const TenantData& RentTenantData() const = 0;
    // The price the tenant pays for a stay worth `price`: the price plus his own extra share.
    virtual int ExtraRentPrice(int price) const = 0;
    // Whether the rent he starts is a special tenant's rent.
    virtual bool IsTenantSpecial() const { return false; }
    // The rent has ended: leave the room.
    virtual void ExitRent() = 0;
};

class KostTenantRef {
public:
    KostTenantRef() = default;
    KostTenantRef(IKostTenant* tenant) : tenant_(tenant) {
        if (tenant) life_ = tenant->TenantObject().Life();
    }
    IKostTenant* get() const { return life_ && life_->alive ? tenant_ : nullptr; }
    IKostTenant* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const KostTenantRef& a, const KostTenantRef& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<engine::LifeToken> life_;
    IKostTenant* tenant_ = nullptr;
};

using KostTenants = std::vector<KostTenantRef>;
