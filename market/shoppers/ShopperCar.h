#pragma once
// A visitor car as the shopper it brought sees it. The car (VehicleCar) implements it and,
// once parked, hands itself to its shopper (IShopperOfCar::SetMobilNpc); the shopper holds it
// as Ref<IShopperCar>, so a car that has gone reads as none and the shopper walks home.
#include "engine/base/Transform.h"

class IShopperCar {
public:
    virtual ~IShopperCar() = default;
    // Where the shopper got out and walks back to.
    virtual engine::Transform* ShopperDoor() const = 0;
    // The shopper is back: drive out through the exit (the fee is credited there) and leave.
    virtual void TaskKeluarParkiran() = 0;
};

class IShopperOfCar {
public:
    virtual ~IShopperOfCar() = default;
    virtual void SetMobilNpc(IShopperCar* car) = 0;
};
