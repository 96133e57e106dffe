#pragma once
// One parking place of the market's lot: free, or taken by the visitor car it was handed to
// from the moment that car is spawned for it until the car has driven out past the parking
// exit. SlotPosition is where the car stands (the slot's own pose), pointPosisiSebelumMasuk
// the approach point in front of it. A slot that becomes active is free, and so is one whose
// car has been destroyed on the way (Taken), so no slot stays reserved for a car that is gone.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"

class ParkingSlot : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> pointPosisiSebelumMasuk;
    template <class V>
    void Visit(V& v) {
        v("pointPosisiSebelumMasuk", pointPosisiSebelumMasuk);
    }

    bool IsOccupied = false;
    engine::Ref<engine::GameObject> OccupyingVehicle;
    engine::Ref<engine::Transform> SlotPosition;

    void OnEnable() override;
    void ParkVehicle(engine::GameObject* carObject);
    void UnparkVehicle();
    // Occupied, freeing first a slot whose car has been destroyed before it drove out.
    bool Taken();
};

// A group of slots the designer opens together; only unlocked groups are handed out.
struct ParkingSlots {
    bool unlocked = true;
    std::vector<engine::Ref<ParkingSlot>> slots;
    template <class V>
    void Visit(V& v) {
        v("unlocked", unlocked);
        v("slots", slots);
    }
};
