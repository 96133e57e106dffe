#pragma once
// A map that markers project onto: map position = (world x, z + WorldOffset) x WorldScale.
#include "engine/base/Math.h"

class Map {
public:
    virtual ~Map() = default;
    virtual engine::Vec2 WorldScale() const = 0;
    virtual void SetWorldScale(engine::Vec2 scale) = 0;
    virtual engine::Vec2 WorldOffset() const = 0;
    virtual void SetWorldOffset(engine::Vec2 offset) = 0;
};
