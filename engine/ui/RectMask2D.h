#pragma once
// Clips everything below its object to its rectangle: parts outside are neither drawn nor
// hit. (A scroll view's viewport carries one.)
#include "engine/base/Component.h"

namespace engine::ui {

class RectMask2D : public Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};

}  // namespace engine::ui
