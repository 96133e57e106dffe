#pragma once
// One vehicle skin of the store: a vehicle model the player can ride. Owned skins are kept
// by key in UserData.OwnedCars; "Default" (the motorbike) is owned from the start.
#include <string>

#include "engine/content/Prefab.h"

struct CarSkin {
    static constexpr const char* kContentPath = "world/cars";

    std::string Key;
    std::string Name;
    std::string Icon;
    // The vehicle model (a CarProfile at its root).
    engine::content::Prefab Car;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Name", Name);
        v("Icon", Icon);
        v("Car", Car);
    }
};
