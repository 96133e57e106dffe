#pragma once
// The scene's side of a pair of state events (a state and its opposite): objects switched
// on and off with each. Treasure parts bind their events to it, so a scene shows a broken
// door, a fixed stair or an open chest without code of its own.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Object.h"

struct StateBinding {
    // Set active with the state's value.
    std::vector<engine::Ref<engine::GameObject>> Objects;
    // Set active with the opposite value.
    std::vector<engine::Ref<engine::GameObject>> InverseObjects;

    template <class V>
    void Visit(V& v) {
        v("Objects", Objects);
        v("InverseObjects", InverseObjects);
    }

    void Bind(const engine::Object* owner, engine::Event<bool>& state, engine::Event<bool>& inverse) const {
        auto objects = Objects;
        auto inverseObjects = InverseObjects;
        state.Add(owner, [objects](bool on) {
            for (auto& o : objects)
                if (o) o->SetActive(on);
        });
        inverse.Add(owner, [inverseObjects](bool on) {
            for (auto& o : inverseObjects)
                if (o) o->SetActive(on);
        });
    }
};
