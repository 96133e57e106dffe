/*
 * Tracks which car holds a slot; ask Taken rather than IsOccupied, because only Taken releases a
 * slot whose car was destroyed.
 */
#include "market/cars/ParkingSlot.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(ParkingSlot);

void ParkingSlot::OnEnable() {
    IsOccupied = false;
    OccupyingVehicle.reset();
    SlotPosition = engine::Ref<engine::Transform>(&transform());
}

void ParkingSlot::ParkVehicle(engine::GameObject* carObject) {
    OccupyingVehicle = engine::Ref<engine::GameObject>(carObject);
    IsOccupied = true;
}

void ParkingSlot::UnparkVehicle() {
    OccupyingVehicle.reset();
    IsOccupied = false;
}

bool ParkingSlot::Taken() {
    if (IsOccupied && OccupyingVehicle.IsDestroyed()) UnparkVehicle();
    return IsOccupied;
}
