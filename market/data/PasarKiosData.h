/*
 * Plain data that Kios reads and changes in place: the brand key, rent terms and rubbish poses of
 * one shop space.
 */
#pragma once
// One opened kiosk of a market floor: the brand renting it, the terms, and its rubbish.
#include <string>
#include <vector>

#include "state/data/SavedMath.h"

struct PasarKiosRentData {
    float TotalRentTime = 1.0f;
    // In game days. Kios pays the rent when this falls from above 0 to 0 or less, so 0 means that
    // no rent is running.
    float RemainingRentTime = 0.0f;
    int RentPrice = 0;
    // In percent of a sale's income, with the tax rounded up: 5 on 1,010 is 50.5, so 51.
    float SellTax = 0.0f;
    int AccumulatedTax = 0;

    template <class V>
    void Visit(V& v) {
        v("TotalRentTime", TotalRentTime);
        v("RemainingRentTime", RemainingRentTime);
        v("RentPrice", RentPrice);
        v("SellTax", SellTax);
        v("AccumulatedTax", AccumulatedTax);
    }
};

struct PasarKiosTrashData {
    std::string TrashKey;
    Solvane::Data::Vector3Data LocalPosition;
    Solvane::Data::Vector3Data LocalRotation;  // Euler angles in degrees

    template <class V>
    void Visit(V& v) {
        v("TrashKey", TrashKey);
        v("LocalPosition", LocalPosition);
        v("LocalRotation", LocalRotation);
    }
};

struct PasarKiosData {
    // Empty means no brand; a key that the brand table lacks also counts as not rented.
    std::string AssignedKiosKey;
    int RoomID = -1;
    PasarKiosRentData RentData;
    std::vector<PasarKiosTrashData> Trashes;

    PasarKiosData() = default;
    explicit PasarKiosData(int roomId) : RoomID(roomId) {}

    template <class V>
    void Visit(V& v) {
        v("AssignedKiosKey", AssignedKiosKey);
        v("RoomID", RoomID);
        v("RentData", RentData);
        v("Trashes", Trashes);
    }
};
