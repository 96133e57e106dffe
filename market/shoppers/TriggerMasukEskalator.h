#pragma once
// The near end of an escalator: a shopper riding it takes the escalator pose.
#include "engine/base/Component.h"

class TriggerMasukEskalator : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};
