#pragma once
// Carried by a child of a special tenant's model: its name and portrait, which the tenant
// takes as its own (TenantSpecial).
#include <string>

#include "engine/base/Component.h"

class TenantSpecialName : public engine::Behaviour {
public:
    std::string tenantName;
    std::string tenantIcon;

    template <class V>
    void Visit(V& v) {
        v("tenantName", tenantName);
        v("tenantIcon", tenantIcon);
    }
};
