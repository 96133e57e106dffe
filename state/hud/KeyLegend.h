#pragma once
// The small HUD legend of the desktop keys (walk, interact, view, cursor). Phone builds have
// no keyboard and show their on-screen controls instead, so there it hides its object.
#include "engine/base/Component.h"

class KeyLegend : public engine::Behaviour {
public:
    void Start() override;
};
