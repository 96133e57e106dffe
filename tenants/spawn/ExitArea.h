#pragma once
// The scene's exit point: publishes its own transform for tenants when enabled.
#include "engine/base/Component.h"

class ExitArea : public engine::Behaviour {
public:
    void OnEnable() override;
};
