/*
 * Builds the seat list from the seat points on Awake, picks free seats at random and answers seat
 * requests through callbacks, which may be empty.
 */
#include "network/minigame/NetworkMinigame.h"

#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "network/minigame/FerrisWheel.h"

void NetworkMinigame::Awake() {
    for (auto& point : SeatPoints) Seats.push_back({point, {}});
}

// Each free seat draws a key and the lowest wins: keys 0.7, 0.2 and 0.5 pick the second. The
// result points into Seats, so adding or removing seats can invalidate it.
NetworkMinigame::SeatOccupation* NetworkMinigame::GetRandomSeat() {
    SeatOccupation* best = nullptr;
    // Above any key drawn, so the first free seat is always taken as a candidate.
    float bestKey = 2.0f;
    for (auto& seat : Seats) {
        if (!seat.Owner.empty()) continue;
        float key = engine::Random::Range(0.0f, 1.0f);
        if (key < bestKey) {
            bestKey = key;
            best = &seat;
        }
    }
    return best;
}

void NetworkMinigame::Occupy(SeatOccupation& seat, const std::string& id, const std::function<void()>& OnAccepted,
                             const std::function<void()>& OnDeclined) {
    if (seat.Owner.empty() || seat.Owner == id) {
        if (OnAccepted) OnAccepted();
    } else if (OnDeclined) {
        OnDeclined();
    }
}

void NetworkMinigame::UnOccupy(SeatOccupation& seat, const std::string& id, const std::function<void()>& OnAccepted,
                               const std::function<void()>& OnDeclined) {
    // The empty test keeps an empty id from matching a free seat.
    if (seat.Owner.empty() || seat.Owner != id) {
        if (OnDeclined) OnDeclined();
    } else if (OnAccepted) {
        OnAccepted();
    }
}

void FerrisWheelChair::Update() { transform().SetRotation(engine::Quat(1, 0, 0, 0)); }

GRIYA_COMPONENT(FerrisWheel);
GRIYA_COMPONENT(FerrisWheelChair);
GRIYA_COMPONENT(Bombocar);
