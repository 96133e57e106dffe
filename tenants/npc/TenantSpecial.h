#pragma once
// A special tenant: a second after it starts it stays longer (by extraRentTime percent) when
// it came from the spawner, pays the same percentage on top of its rent, takes its own name
// from its model and walks its own walk.
#include "engine/base/Component.h"
#include "engine/base/Object.h"

class Tenant;

class TenantSpecial : public engine::Behaviour {
public:
    int extraRentTime = 10;

    template <class V>
    void Visit(V& v) {
        v("extraRentTime", extraRentTime);
    }

    void Start() override;
    void Initialize();
    float AddTotalRentTime();
    void AddRentPrice();
    void SetTenantName();
    void ChangeAnimation();
};
