#pragma once
// A marker on the kiosk-renter object of the market's shopper prefab; it holds nothing.
#include "engine/base/Component.h"

class SpawnerPenyewaKios : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};
