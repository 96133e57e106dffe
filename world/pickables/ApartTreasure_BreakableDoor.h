#pragma once
// The boarded door of the apartment treasure hunt: it breaks on the ThrowCount-th rock hit
// of a visit (hits are not saved) and stays broken for good through its event counter.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "world/pickables/StateBinding.h"
#include "world/probe/IRockTarget.h"

class ApartTreasure_BreakableDoor : public engine::Behaviour, public IRockTarget {
public:
    std::string DoorID = "Apart_Door_1";
    int ThrowCount = 20;
    engine::Ref<engine::GameObject> BreakParticle;
    StateBinding BrokenState;

    template <class V>
    void Visit(V& v) {
        v("DoorID", DoorID);
        v("ThrowCount", ThrowCount);
        v("BreakParticle", BreakParticle);
        v("BrokenState", BrokenState);
    }

    int throwCount = 0;
    engine::Event<bool> OnBreakStateChanged;
    engine::Event<bool> OnBreakStateChangedInverse;

    std::string CounterKey() const { return "Door_Break_" + DoorID; }

    void Awake() override;
    void Start() override;
    void OnRockHit() override { IncrementBreak(); }
    void IncrementBreak();
    void Break();
    void ToggleBreak(bool Breaked);
};
