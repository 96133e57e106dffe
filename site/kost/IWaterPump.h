#pragma once
// What the site needs of a water line (the pump of a plot where leaks appear): whether it
// leaks, a way to start one more leak, and the report that its last leak was fixed. The
// water line component implements it; plots and rooms hold it by its component.
#include "engine/base/Component.h"
#include "engine/base/Event.h"

class IWaterPump {
public:
    virtual ~IWaterPump() = default;
    virtual bool IsBocor() const = 0;
    // Adds one leak when the line has room for one; whether a leak was added.
    virtual bool SpawnBocor() = 0;
    virtual engine::Event<>& FixedAllBocorEvent() = 0;

    // The pump carried by a component, or null.
    static IWaterPump* Of(engine::Component* c) { return dynamic_cast<IWaterPump*>(c); }
};
