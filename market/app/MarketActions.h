#pragma once
// The market app's purchases: opening a kiosk slot of an opened floor (priced by how many
// kiosks are open) and opening the cinema area (its record's address is the app's
// BioskopRealID, at the app's kBioskopPrice). Each is refused when the building would not
// open it.
#include "state/actions/PlayerAction.h"

class PasarBuilding;

struct OpenKiosk : griya::state::Action<OpenKiosk> {
    static constexpr const char* kName = "OpenKiosk";
    int Floor = 0;
    int Room = 0;
    template <class V>
    void Visit(V& v) {
        v("Floor", Floor);
        v("Room", Room);
    }
    // Set by the app that asks; else the scene's market building.
    PasarBuilding* building = nullptr;

    // The next kiosk's price, or -1 without a building.
    int Price() const;
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct OpenCinema : griya::state::Action<OpenCinema> {
    static constexpr const char* kName = "OpenCinema";
    template <class V>
    void Visit(V&) {}
    PasarBuilding* building = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
