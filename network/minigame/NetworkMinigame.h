#pragma once
// A minigame's seats, as far as the stub goes: one seat per seat point, none owned. Occupy
// accepts a free seat or one the id holds, UnOccupy accepts only a seat the id holds; neither
// writes the owner, so every seat stays free (Occupy accepts, UnOccupy declines).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Transform.h"

class NetworkMinigame : public engine::Behaviour {
public:
    struct SeatOccupation {
        engine::Ref<engine::Transform> Seat;
        std::string Owner;  // empty: free
    };

    std::vector<engine::Ref<engine::Transform>> SeatPoints;
    std::string MinigameID;
    float ViewAngle = 180.0f;

    template <class V>
    void Visit(V& v) {
        v("SeatPoints", SeatPoints);
        v("MinigameID", MinigameID);
        v("ViewAngle", ViewAngle);
    }

    std::vector<SeatOccupation> Seats;

    void Awake() override;
    // A free seat chosen uniformly, or null when none is free.
    SeatOccupation* GetRandomSeat();
    void Occupy(SeatOccupation& seat, const std::string& id, const std::function<void()>& OnAccepted,
                const std::function<void()>& OnDeclined);
    void UnOccupy(SeatOccupation& seat, const std::string& id, const std::function<void()>& OnAccepted,
                  const std::function<void()>& OnDeclined);
};
