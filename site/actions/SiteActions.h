#pragma once
// The site's paid player actions. Each names its target by the site's stable ids (a plot's
// block, a room's index in its plot, a garden's key), so a console line or a peer's request
// runs the same action the menus run:
//
//   BuyPlot      {Block}          a plot not yet bought, for its price in the price list
//   BuildRoom    {Block, Room}    the plot's next room (Room must be it), for its unlock price
//   UpgradeRoom  {Block, Room}    a built room below the top level, for its upgrade price
//   BuildGarden  {Garden}         a garden area not yet built, for its price
//   HireCounterKeeper {}          the first counter's keeper, hired free for 14 days (a grant)
//   FitFurniture   {Block, Room, Key}  a built room fits a piece of furniture from the storage
//                                  in place of its piece of that kind, which goes back (a
//                                  fridge, kitchen or shower only from the room's level 2)
//   ChangeRoomSkin {Block, Room, Key}  a built room wears a wallpaper or exterior from the
//                                  storage; the one it wore goes back
//   PlantGarden  {Garden, Slot, Key}  a built garden's slot of the item's kind takes the item
//                                  in the storage slot; the one it held goes back
//   ChangeGateSkin   {Gate, Slot, Key}    a gate wears the skin in the storage slot; the one
//   ChangeToiletSkin {Toilet, Slot, Key}  it wore goes back to the storage (the index is the
//                                         object's among the scene's gates or toilets)
#include <cstdint>
#include <string>

#include "engine/base/Runtime.h"
#include "state/actions/PlayerAction.h"

class Kavling;
class KamarKost;
class Taman;

struct BuyPlot : griya::state::Action<BuyPlot> {
    static constexpr const char* kName = "BuyPlot";
    std::string Block;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct BuildRoom : griya::state::Action<BuildRoom> {
    static constexpr const char* kName = "BuildRoom";
    std::string Block;
    int32_t Room = 0;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
        v("Room", Room);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct UpgradeRoom : griya::state::Action<UpgradeRoom> {
    static constexpr const char* kName = "UpgradeRoom";
    std::string Block;
    int32_t Room = 0;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
        v("Room", Room);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct BuildGarden : griya::state::Action<BuildGarden> {
    static constexpr const char* kName = "BuildGarden";
    std::string Garden;
    template <class V>
    void Visit(V& v) {
        v("Garden", Garden);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct HireCounterKeeper : griya::state::Action<HireCounterKeeper> {
    static constexpr const char* kName = "HireCounterKeeper";
    template <class V>
    void Visit(V&) {}
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct FitFurniture : griya::state::Action<FitFurniture> {
    static constexpr const char* kName = "FitFurniture";
    std::string Block;
    int32_t Room = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
        v("Room", Room);
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct ChangeRoomSkin : griya::state::Action<ChangeRoomSkin> {
    static constexpr const char* kName = "ChangeRoomSkin";
    std::string Block;
    int32_t Room = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
        v("Room", Room);
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct PlantGarden : griya::state::Action<PlantGarden> {
    static constexpr const char* kName = "PlantGarden";
    std::string Garden;
    int32_t Slot = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Garden", Garden);
        v("Slot", Slot);
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct ChangeGateSkin : griya::state::Action<ChangeGateSkin> {
    static constexpr const char* kName = "ChangeGateSkin";
    int32_t Gate = 0;
    int32_t Slot = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Gate", Gate);
        v("Slot", Slot);
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct ChangeToiletSkin : griya::state::Action<ChangeToiletSkin> {
    static constexpr const char* kName = "ChangeToiletSkin";
    int32_t Toilet = 0;
    int32_t Slot = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Toilet", Toilet);
        v("Slot", Slot);
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

namespace griya::site {
// The plot of a block (exact case) in the running site, or null.
Kavling* PlotOf(const std::string& block);
// A room by its plot's block and its index in the plot, or null.
KamarKost* RoomOf(const std::string& block, int32_t room);
// A garden area of the scene by its key, or null.
Taman* GardenOf(const std::string& key);
// The index of a scene object among the scene's objects of its kind (-1 when absent), and
// the object of an index (null when out of range): how a gate or a toilet is named.
template <class T>
int32_t IndexInScene(const T& object) {
    const auto all = engine::Runtime::Current().FindObjectsOfType<T>();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == &object) return static_cast<int32_t>(i);
    return -1;
}
template <class T>
T* NthInScene(int32_t index) {
    const auto all = engine::Runtime::Current().FindObjectsOfType<T>();
    return index >= 0 && index < static_cast<int32_t>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}
}  // namespace griya::site
