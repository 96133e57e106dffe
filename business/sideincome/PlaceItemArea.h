#pragma once
// The designer hooks of a placing area: raised on start, and whenever the player's item
// holder starts or finishes holding an item (for example to show the area's outline).
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"

class PlayerItemHolder;

class PlaceItemArea : public engine::Behaviour {
public:
    // Shown while an item is held (the area's outline); optional.
    engine::Ref<engine::GameObject> Outline;

    template <class V>
    void Visit(V& v) {
        v("Outline", Outline);
    }

    engine::Event<> OnStartInitialize, OnStartPlacing, OnFinishPlacing;
    engine::Ref<PlayerItemHolder> Player;

    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerId start_ = 0, finish_ = 0;
};
