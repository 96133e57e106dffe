#pragma once
// The parking app's player changes: building or upgrading the parking area by one level
// (1,000,000 a level, up to 4; `Level` is the level reached, so a stale request is refused),
// setting the fee each leaving car pays, and collecting what the cars paid.
#include "state/actions/PlayerAction.h"

class ParkingBuilding;

struct UpgradeParking : griya::state::Action<UpgradeParking> {
    static constexpr const char* kName = "UpgradeParking";
    int Level = 1;
    template <class V>
    void Visit(V& v) {
        v("Level", Level);
    }
    // Set by the app that asks; else the market building's parking area.
    ParkingBuilding* area = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct SetParkingFee : griya::state::Action<SetParkingFee> {
    static constexpr const char* kName = "SetParkingFee";
    int Fee = 0;
    template <class V>
    void Visit(V& v) {
        v("Fee", Fee);
    }
    ParkingBuilding* area = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// The uncollected income goes to the wallet and into the area's total.
struct CollectParkingIncome : griya::state::Action<CollectParkingIncome> {
    static constexpr const char* kName = "CollectParkingIncome";
    template <class V>
    void Visit(V&) {}
    ParkingBuilding* area = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
