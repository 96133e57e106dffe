#pragma once
// Switches every tenant of the scene off and on again (scene and interface events). Tenants
// switched off here stay listed and come back with the next enable-all.
#include "engine/base/Component.h"

class ListTenantManager : public engine::Behaviour {
public:
    void OnEnable() override;
    void EnableAllTenantInScene();
    void DisableAllTenantInScene();
};
