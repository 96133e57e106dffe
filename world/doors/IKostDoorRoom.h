#pragma once
// What a room's front door needs of its room: whether a rent runs, whose the running rent
// is, and a call when a rent starts (true) or ends (false), raised by the room after it has
// written its new state. The site's rooms implement it.
#include <vector>

#include "engine/base/Event.h"

namespace engine {
class GameObject;
}

class IKostDoorRoom {
public:
    virtual ~IKostDoorRoom() = default;
    virtual bool IsRented() const = 0;
    // The objects of the running rent's tenants; none while the room is free.
    virtual std::vector<engine::GameObject*> TenantObjects() const = 0;
    engine::Event<bool> OnRentStateChanged;
};

// What a toilet door needs of a tenant: whether she holds the door shut while inside.
class IDoorTenant {
public:
    virtual ~IDoorTenant() = default;
    virtual bool IsFemale() const = 0;
};
