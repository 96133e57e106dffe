#pragma once
// One built room of a plot, with its furniture and its running rent.
#include <string>
#include <vector>

#include "site/data/RentData.h"
#include "state/data/SavedMath.h"
#include "state/data/SharedRecord.h"

// Item keys of the furniture standing in the room's twelve slots; empty means no item.
struct FurnitureData {
    std::string Bed = "Bed_Default";
    std::string Carpet;
    std::string Couch;
    std::string Cupboard;
    std::string Desk;
    std::string Fan;
    std::string Fridge;
    std::string Hanger;
    std::string Kitchen;
    std::string Shower;
    std::string TrashCan;
    std::string TV;

    template <class V>
    void Visit(V& v) {
        v("Bed", Bed);
        v("Carpet", Carpet);
        v("Couch", Couch);
        v("Cupboard", Cupboard);
        v("Desk", Desk);
        v("Fan", Fan);
        v("Fridge", Fridge);
        v("Hanger", Hanger);
        v("Kitchen", Kitchen);
        v("Shower", Shower);
        v("TrashCan", TrashCan);
        v("TV", TV);
    }
};

// A rubbish piece of a room (nothing makes one yet; kept for the format).
struct TrashData {
    bool IsWallTrash = false;
    int TrashIndex = 0;
    Solvane::Data::Vector3Data Position;
    Solvane::Data::QuaternionData Rotation;

    template <class V>
    void Visit(V& v) {
        v("IsWallTrash", IsWallTrash);
        v("TrashIndex", TrashIndex);
        v("Position", Position);
        v("Rotation", Rotation);
    }
};

struct KostData {
    int Level = 1;
    bool Occupied = false;
    // Shared with the tenants of the rent; none once a rent has ended.
    Solvane::Data::SharedRecord<RentData> Rent;
    std::string Wallpaper = "Wallpaper_Default";
    std::string Exterior = "Exterior_Default";
    FurnitureData Furnitures;
    std::vector<TrashData> Trashes;

    template <class V>
    void Visit(V& v) {
        v("Level", Level);
        v("Occupied", Occupied);
        v("Rent", Rent);
        v("Wallpaper", Wallpaper);
        v("Exterior", Exterior);
        v("Furnitures", Furnitures);
        v("Trashes", Trashes);
    }
};
