#pragma once
// The doll's animator parameters as the owner sets them: the owner publishes, every other
// peer follows.
#include "network/layer/NetworkAnimator.h"

class OwnerNetworkAnimator : public griya::net::NetworkAnimator {
public:
    template <class V>
    void Visit(V& v) {
        NetworkAnimator::Visit(v);
    }
    bool OnIsServerAuthoritative() const override { return false; }
};
