#pragma once
// The player's pose as its owner has it: the owner publishes, every other peer follows.
#include "network/layer/NetworkTransform.h"

class ClientNetworkTransform : public griya::net::NetworkTransform {
public:
    template <class V>
    void Visit(V&) {}
    bool OnIsServerAuthoritative() const override { return false; }
};
