#pragma once
// A freshly placed side-income object is told so (it registers itself and is saved).
class IPlaceableObject {
public:
    virtual ~IPlaceableObject() = default;
    virtual void Placed() = 0;
};
