#pragma once
// What a character's map marker reads of the character, so that the map names no kind of
// character: whether he has something for the player now (a task, "hire me"), and an event
// raised whenever that, or whether his object is active, may have changed. The story
// characters and the hired stall keeper implement it.
#include "engine/base/Event.h"

class IMapMarkerSource {
public:
    virtual ~IMapMarkerSource() = default;
    virtual bool WantsMarker() const = 0;
    engine::Event<> OnMarkerStateChanged;
};
