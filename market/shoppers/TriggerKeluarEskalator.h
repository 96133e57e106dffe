#pragma once
// The far end of an escalator: a shopper riding it is now on floor posisiLantai.
#include "engine/base/Component.h"

class TriggerKeluarEskalator : public engine::Behaviour {
public:
    int posisiLantai = 99;
    template <class V>
    void Visit(V& v) {
        v("posisiLantai", posisiLantai);
    }
};
