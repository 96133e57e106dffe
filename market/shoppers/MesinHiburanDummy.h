#pragma once
// Marks the object of an entertainment machine stand-in (beside its TokoDummy); it holds nothing.
#include "engine/base/Component.h"

class MesinHiburanDummy : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};
