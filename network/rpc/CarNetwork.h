#pragma once
// The networked car the server spawns for each joined player, owned by that player. It talks
// through keyed calls like every co-op object but has none of its own.
#include "network/rpc/AdvancedNetworkBehaviour.h"

class CarNetwork : public AdvancedNetworkBehaviour {
public:
    template <class V>
    void Visit(V&) {}
};
