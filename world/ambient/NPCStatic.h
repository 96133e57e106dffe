#pragma once
// Marks a townsperson who stays where the scene put it (no walking, no replacement).
#include "engine/base/Component.h"

class NPCStatic : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};
