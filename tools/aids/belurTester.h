#pragma once
// The object switcher: the digit keys 1 to 9 show the object at that position of the list
// (1 the first) and hide all the others; a key past the list does nothing.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

class belurTester : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Objects;

    template <class V>
    void Visit(V& v) {
        v("Objects", Objects);
    }

    void Update() override;
    // Only the object at `index` active.
    void Switch(int index);
};
