#pragma once
// The small shared registries through which tenants find the active counter, the scene exit,
// the outdoor cap and each other. They belong to one run (a fresh runtime starts them empty).
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Object.h"

namespace engine {
class Transform;
}
class Loket;
class Tenant;

// The active rental counter, published by the counter when it is enabled.
struct LoketVariable : engine::RuntimeService {
    engine::Ref<Loket> value;
    static LoketVariable& Current() { return engine::Runtime::Current().Get<LoketVariable>(); }
};

// The scene's exit point, published by the exit marker when it is enabled.
struct ExitAreaVariable : engine::RuntimeService {
    engine::Ref<engine::Transform> exitPosition;
    static ExitAreaVariable& Current() { return engine::Runtime::Current().Get<ExitAreaVariable>(); }
};

// The tenants in the scene.
struct VarListTenant : engine::RuntimeService {
    std::vector<engine::Ref<Tenant>> tenantList;
    bool Contains(const Tenant* t) const;
    void Remove(const Tenant* t);
    static VarListTenant& Current() { return engine::Runtime::Current().Get<VarListTenant>(); }
};

// How many tenants may be out on an outing (stall, toilet, laundry) at once, and how many
// are. The count never goes below 0.
struct TenantOutdoorLimit : engine::RuntimeService {
    int outdoorTenantLimit = 20;
    int curentOutdoorTenant = 0;
    bool CheckCanGoOutdoor() const { return curentOutdoorTenant <= outdoorTenantLimit; }
    void AddOutdoorTenant() { ++curentOutdoorTenant; }
    void DecreaseOutdoorTenant() {
        if (curentOutdoorTenant > 0) --curentOutdoorTenant;
    }
    static TenantOutdoorLimit& Current() { return engine::Runtime::Current().Get<TenantOutdoorLimit>(); }
};
