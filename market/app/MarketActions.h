#pragma once
// The market app's purchases: opening a kiosk slot of an opened floor (priced by how many
// kiosks are open) and opening the cinema area (its record's address is the app's
// BioskopRealID, at the app's kBioskopPrice). Each is refused when the building would not
// open it.
#include <string>

#include "market/data/PasarKiosData.h"
#include "state/actions/PlayerAction.h"

class KiosInfo;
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

// Letting an open kiosk to a renter on the terms agreed with him (or, for a move, the terms
// the kiosk it leaves had): the brand's model goes in and the rent starts. Refused for a
// kiosk that is not open or a brand the market does not know.
struct RentOutKiosk : griya::state::Action<RentOutKiosk> {
    static constexpr const char* kName = "RentOutKiosk";
    int Floor = 0;
    int Room = 0;
    std::string Brand;
    PasarKiosRentData Terms;
    template <class V>
    void Visit(V& v) {
        v("Floor", Floor);
        v("Room", Room);
        v("Brand", Brand);
        v("Terms", Terms);
    }
    PasarBuilding* building = nullptr;
    // Set by a caller that holds the brand; else the building's brand of that key.
    const KiosInfo* brand = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
