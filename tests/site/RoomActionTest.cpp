// Furnishing and re-skinning a room, and planting the garden, as actions without their menus:
// the storage must hold the named item of a kind the target takes; a swap takes it, gives
// the replaced one back and stores storage and site together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "site/actions/SiteActions.h"
#include "site/garden/Taman.h"
#include "state/actions/Actions.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

// Sorts a copy, so a transaction's record names compare equal in whatever order the store listed
// them. The expected lists are therefore written in alphabetical order.
std::vector<std::string> SortedKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> out = keys;
    std::sort(out.begin(), out.end());
    return out;
}

TEST(RoomActions, FurnitureAndSkinsComeFromTheStorageAndTheReplacedGoBack) {
    OutdoorScene s;
    KamarKost& a1 = s.g.Room("A1");
    // The storage gets a bed, a fridge, a wallpaper and an exterior, so the rows that name one of
    // these for the wrong action are refused for its kind and not because it is missing. Bed_Lipat
    // is left out on purpose for the row about a missing item.
    for (const char* key : {"Bed_Kayu", "Fridge_Mini", "Wallpaper_Polos", "Exterior_Minimalis"}) s.Give(key);

    struct Refused {
        const char* what;
        const char* text;
        const char* says;
    };
    // Rooms are numbered from zero here: Room 0 is A1, which is built, and Room 1 is the next one,
    // which is not.
    const Refused refused[] = {
        {"a room not built", R"(FitFurniture {"Block":"A","Room":1,"Key":"Bed_Kayu"})",
         "FitFurniture: no built room 1 in plot \"A\""},
        {"furniture the storage lacks", R"(FitFurniture {"Block":"A","Room":0,"Key":"Bed_Lipat"})",
         "FitFurniture: the storage holds no furniture \"Bed_Lipat\""},
        {"a wallpaper is no furniture", R"(FitFurniture {"Block":"A","Room":0,"Key":"Wallpaper_Polos"})",
         "FitFurniture: the storage holds no furniture \"Wallpaper_Polos\""},
        {"a fridge below level 2", R"(FitFurniture {"Block":"A","Room":0,"Key":"Fridge_Mini"})",
         "FitFurniture: room A1 takes \"Fridge_Mini\" from level 2"},
        {"a bed is no skin", R"(ChangeRoomSkin {"Block":"A","Room":0,"Key":"Bed_Kayu"})",
         "ChangeRoomSkin: the storage holds no wallpaper or exterior \"Bed_Kayu\""},
        {"no such plot", R"(ChangeRoomSkin {"Block":"Q","Room":0,"Key":"Wallpaper_Polos"})",
         "ChangeRoomSkin: no built room 0 in plot \"Q\""},
    };
    for (const auto& r : refused) {
        // Taken anew for each row. An unchanged count after the run shows that the refusal stored
        // nothing.
        const size_t before = s.g.f.store->Transactions().size();
        EXPECT_EQ(griya::state::RunEncoded(r.text).message(), r.says) << r.what;
        EXPECT_EQ(s.g.f.store->Transactions().size(), before) << r.what;
    }
    // The store alone would not show a change made only in memory, so the room's own record is
    // checked after all the refusals.
    EXPECT_EQ(a1.Data->Furnitures.Bed, "Bed_Default");

    struct Swap {
        const char* what;
        const char* text;
        std::string picked, replaced;
        std::vector<std::string> stored;  // the transaction's records
    };
    // The rows run in turn on the same room, but each one changes a different slot, so each gives
    // back that slot's default. Only the bed also writes the Other record.
    const Swap swaps[] = {
        {"a bed",
         R"(FitFurniture {"Block":"A","Room":0,"Key":"Bed_Kayu"})",
         "Bed_Kayu",
         "Bed_Default",
         {"Inventory", "Kavling", "Other"}},
        {"a wallpaper",
         R"(ChangeRoomSkin {"Block":"A","Room":0,"Key":"Wallpaper_Polos"})",
         "Wallpaper_Polos",
         "Wallpaper_Default",
         {"Inventory", "Kavling"}},
        {"an exterior",
         R"(ChangeRoomSkin {"Block":"A","Room":0,"Key":"Exterior_Minimalis"})",
         "Exterior_Minimalis",
         "Exterior_Default",
         {"Inventory", "Kavling"}},
    };
    for (const auto& w : swaps) {
        int reported = 0;
        // The listener holds a reference to the local counter, so it has to be removed before this
        // pass of the loop ends.
        const engine::ListenerId listener =
            griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction&) { ++reported; });
        const size_t before = s.g.f.store->Transactions().size();
        // Counted before the run, because the check is for one more of the replaced item and not
        // for a fixed number in storage.
        const int replacedBefore = s.Count(w.replaced);
        const engine::Status st = griya::state::RunEncoded(w.text);
        griya::state::OnActionExecuted.Remove(listener);
        EXPECT_TRUE(st.ok()) << w.what << ": " << st.message();
        EXPECT_EQ(s.Count(w.picked), 0) << w.what;
        EXPECT_EQ(s.Count(w.replaced), replacedBefore + 1) << w.what << ": the replaced one comes back";
        // Stops the test here when no transaction was added, since the next check reads the entry
        // at index `before`, which exists only if the run stored something.
        ASSERT_EQ(s.g.f.store->Transactions().size(), before + 1) << w.what << ": one transaction";
        EXPECT_EQ(SortedKeys(s.g.f.store->Transactions()[before]), w.stored) << w.what;
        EXPECT_EQ(reported, 1) << w.what;
    }
    EXPECT_EQ(a1.Data->Furnitures.Bed, "Bed_Kayu");
    EXPECT_EQ(a1.Data->Wallpaper, "Wallpaper_Polos");
    EXPECT_EQ(a1.Data->Exterior, "Exterior_Minimalis");

    // The level is set directly, without an upgrade. The same fridge text was refused above, and
    // as that refusal took nothing the fridge is still in storage, so the level is the only thing
    // that differs.
    a1.Level = 2;
    ASSERT_TRUE(griya::state::RunEncoded(R"(FitFurniture {"Block":"A","Room":0,"Key":"Fridge_Mini"})").ok())
        << "a fridge from level 2";
    EXPECT_EQ(a1.Data->Furnitures.Fridge, "Fridge_Mini");
}

TEST(PlantGarden, ABuiltGardensSlotTakesTheItemOfItsKind) {
    OutdoorScene s;
    Taman& garden = s.At<Taman>("Upkeep/Taman_1");
    s.Give("Taman_Tree_Mangga");
    s.Give("Taman_Tree_Cemara");
    s.Give("Bed_Kayu");
    // Looks up the slot that holds the key. When the storage has none, SlotOf gives a negative
    // number and slot 0 is sent instead, so the action itself answers; this is why the last row
    // expects a message about slot 0.
    auto plant = [&](const std::string& garden_, const std::string& key) {
        const int slot = s.SlotOf(key);
        return griya::state::RunEncoded("PlantGarden {\"Garden\":\"" + garden_ + "\",\"Slot\":" +
                                        std::to_string(slot < 0 ? 0 : slot) + ",\"Key\":\"" + key + "\"}");
    };
    // Must run before Unlock below. The refusal leaves the mango tree in storage for the later
    // rows.
    EXPECT_EQ(plant("Taman_1", "Taman_Tree_Mangga").message(), "PlantGarden: garden \"Taman_1\" is not built");
    garden.Unlock();
    s.g.f.h.Step(1);
    struct Case {
        const char* what;
        std::string garden, key;
        const char* says;  // "" when planted
        std::string tree;  // the tree planted after
    };
    // The order of the rows matters, since garden and storage carry over: the third plants Mangga,
    // the fourth puts Cemara in its place, and the fifth asks for Cemara again when its only copy
    // is already planted.
    const Case cases[] = {
        {"no such garden", "Taman_7", "Taman_Tree_Mangga", "PlantGarden: no garden \"Taman_7\"", ""},
        {"a bed is no garden item", "Taman_1", "Bed_Kayu", "PlantGarden: \"Bed_Kayu\" is not a garden item", ""},
        {"a tree", "Taman_1", "Taman_Tree_Mangga", "", "Taman_Tree_Mangga"},
        {"a tree in place of a tree", "Taman_1", "Taman_Tree_Cemara", "", "Taman_Tree_Cemara"},
        {"a tree used up", "Taman_1", "Taman_Tree_Cemara", "PlantGarden: storage slot 0 holds no \"Taman_Tree_Cemara\"",
         "Taman_Tree_Cemara"},
    };
    for (const auto& c : cases) {
        const size_t before = s.g.f.store->Transactions().size();
        const engine::Status st = plant(c.garden, c.key);
        EXPECT_EQ(st.message(), c.says) << c.what;
        // Tree is null until something is planted, and an empty string stands for that in the
        // rows.
        EXPECT_EQ(garden.Tree ? garden.Tree->Key : std::string(), c.tree) << c.what;
        // The first character of an empty text is zero, so a row without a refusal expects one
        // more transaction and the others expect none.
        EXPECT_EQ(s.g.f.store->Transactions().size(), before + (*c.says ? 0 : 1)) << c.what;
    }
    // One Mangga was given, the third row took it and the fourth returned it, which makes 1 again.
    // Cemara went from 1 to 0 and stays in the garden.
    EXPECT_EQ(s.Count("Taman_Tree_Mangga"), 1) << "the replaced tree came back";
    EXPECT_EQ(s.Count("Taman_Tree_Cemara"), 0);
    EXPECT_EQ(garden.Data->Tree, "Taman_Tree_Cemara");
}

}  // namespace
}  // namespace griya::test
