// Market skins applied from the record, swaps through the storage in the app's skin panels,
// and the decoration shop's order and purchases.
#include <gtest/gtest.h>

#include "market/shops/PasarShopMenu.h"
#include "state/data/GameEvent.h"
#include "state/items/ItemReference.h"
#include "state/items/WallpaperItem.h"
#include "state/startup/RunMode.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {
namespace {

// The fixture runs skin changes the way a player makes them: an app panel opens the storage with a
// callback, and Pick calls that callback with a slot as a click would. The tests then compare four
// places that have to agree: the active skin, the saved record, the item counts and the rendered
// surfaces. A panel has to be opened before Pick, which fails the test when no callback is
// waiting. FillStorage leaves no free slot, so a test can show what happens when the replaced skin
// has nowhere to go.
struct SkinTest : ::testing::Test {
    PasarSkinController& Skins() { return *m.building->SkinController; }
    PasarFloorSkinController& Floor0() { return Skins().FloorSkins[0]; }
    const InventoryItem& Item(const std::string& key) { return *m.storage->Ref(key); }
    int Count(const std::string& key) { return m.storage->GetItemCountID(key); }
    void Give(const std::string& key, int count = 1) { Inventory::Add(Item(key), count, nullptr); }
    // Picks the first storage slot holding `key` in the open storage.
    void Pick(const std::string& key) {
        for (size_t i = 0; i < m.storage->Items.size(); ++i)
            if (m.storage->Items[i].Key == key) {
                // The callback is copied before it is called, because a successful pick closes the
                // storage during the call and the stored member may change under it.
                auto cb = m.storage->LastClickCallback;
                ASSERT_TRUE(cb);
                cb(StorageClickedItemInfo(&Item(key), m.storage->Items[i].Count, static_cast<int>(i)));
                return;
            }
        FAIL() << key << " is not in the storage";
    }
    // Fills every free slot with a filler item.
    void FillStorage() {
        const auto& filler = Item("Wallpaper_PasarBatik");
        // Free slots are those not yet in the list plus listed ones with an empty key. With 3
        // listed slots, one of them empty, that makes MAX_SLOT_COUNT - 3 + 1.
        int free = Inventory::MAX_SLOT_COUNT - static_cast<int>(m.storage->Items.size());
        for (const auto& s : m.storage->Items) free += s.Key.empty() ? 1 : 0;
        // Adding a full stack for each free slot leaves no room, not even in the filler's own
        // stacks.
        Inventory::Add(filler, free * filler.MaxStack, nullptr);
    }
    MarketFixture m;
};

TEST_F(SkinTest, NewGameAppliesTheSevenDefaults) {
    ASSERT_NE(Skins().CurrentSkin, nullptr);
    EXPECT_EQ(Skins().CurrentSkin->Key, "Pasar_Default");
    ASSERT_NE(Skins().CurrentLogo, nullptr);
    EXPECT_EQ(Skins().CurrentLogo->Key, "Logo_Default");
    auto& F = Floor0();
    // Checked together first, because the key comparisons below would dereference a null skin.
    ASSERT_TRUE(F.CurrentWallpaperSkin && F.CurrentCarpetSkin && F.CurrentPillarSkin && F.CurrentEscallatorSkin &&
                F.CurrentHangingDecorationSkin);
    EXPECT_EQ(F.CurrentWallpaperSkin->Key, "Wallpaper_Pasar_Default");
    EXPECT_EQ(F.CurrentCarpetSkin->Key, "Carpet_Default");
    EXPECT_EQ(F.CurrentPillarSkin->Key, "Pillar_Default");
    EXPECT_EQ(F.CurrentEscallatorSkin->Key, "Escallator_Default");
    EXPECT_EQ(F.CurrentHangingDecorationSkin->Key, "HangingDecoration_Default");
    // The surfaces show the skins through per-renderer overrides.
    engine::MaterialPropertyBlock block;
    // Overrides are read per material slot: the wallpaper sits in slot 1 of its mesh and the
    // carpet in slot 0 of its own. The kiosk wallpaper further down must show the same texture as
    // the floor.
    ASSERT_TRUE(F.WallpaperMesh->GetPropertyBlock(block, 1));
    EXPECT_EQ(block.texture, "#efe8d8");
    ASSERT_TRUE(F.CarpetMesh->GetPropertyBlock(block, 0));
    EXPECT_EQ(block.textureScale, engine::Vec2(2.0f, 2.0f));
    EXPECT_EQ(m.K(0, 0).WallpaperMesh->EffectiveTexture(1), "#efe8d8");
    EXPECT_EQ(Skins().LogoParent->childCount(), 1);
    EXPECT_EQ(Skins().NameText->text, "Rezar Marsolo");
    // The escalator belt slides.
    auto* belt = F.Escallators[0]->RollingMesh.get();
    ASSERT_NE(belt, nullptr);
    m.f.h.RunSeconds(1.0f);
    ASSERT_TRUE(belt->GetPropertyBlock(block, 3));
    // Only a lower bound is checked, so the test proves that the belt moves without pinning its
    // exact speed or the frame count.
    EXPECT_GT(block.textureOffset.y, 0.3f);
}

TEST_F(SkinTest, RentedKiosksShowTheFloorsHangingDecoration) {
    m.K(0, 0).AssignKiosInfo(m.Brand("Brand_KopiSenja"));
    m.f.h.Step(1);
    auto* decorations = m.K(0, 0).ModelAnchor()->GetChild(0)->Find("Decorations");
    ASSERT_NE(decorations, nullptr);
    EXPECT_EQ(decorations->GetChild(0)->childCount(), 1) << "placed when the brand arrives";
    // A null skin means no decoration. Kiosks that are already rented have to follow the floor's
    // change, not just those rented later, so the placed decoration must be gone after a frame.
    Floor0().SetHangingDecorationSkin(nullptr, false);
    m.f.h.Step(1);
    EXPECT_EQ(decorations->GetChild(0)->childCount(), 0);
}

TEST_F(SkinTest, FloorSwapPutsTheOldSkinBackAndCountsOnce) {
    Give("Wallpaper_PasarBiru");
    // The panels act on currentFloor, which counts from 0, so this selects the floor whose record
    // is Floors[0].
    m.app->currentFloor = 0;
    m.app->ChangeFloorWallpaperSkin();
    Pick("Wallpaper_PasarBiru");
    EXPECT_EQ(Count("Wallpaper_Pasar_Default"), 1);
    EXPECT_EQ(Count("Wallpaper_PasarBiru"), 0);
    EXPECT_EQ(m.data->Floors[0].WallpaperSkin, "Wallpaper_PasarBiru");
    EXPECT_EQ(Floor0().WallpaperMesh->EffectiveTexture(1), "#9ec5e8");
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Change_Decoration_Lantai"), 1);
    EXPECT_FALSE(m.storage->Active) << "the storage closes after the pick";
    // The applied item picked again: one back, one taken.
    Give("Wallpaper_PasarBiru");
    m.app->ChangeFloorWallpaperSkin();
    Pick("Wallpaper_PasarBiru");
    // One was given, the pick takes it, and the identical applied one comes back: 1 - 1 + 1 = 1.
    // The swap still counts as a decoration change, so the event rises to 2.
    EXPECT_EQ(Count("Wallpaper_PasarBiru"), 1);
    EXPECT_EQ(m.data->Floors[0].WallpaperSkin, "Wallpaper_PasarBiru");
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Change_Decoration_Lantai"), 2);
}

TEST_F(SkinTest, FloorSwapWithAFullStorageKeepsTheOldSkin) {
    Give("Wallpaper_PasarBiru");
    // Filled after the new wallpaper was given, so that item has its slot and nothing else fits.
    // The slot it would vacate does not count as room for the old skin, so the swap is refused as
    // a whole.
    FillStorage();
    m.app->currentFloor = 0;
    m.app->ChangeFloorWallpaperSkin();
    Pick("Wallpaper_PasarBiru");
    EXPECT_EQ(m.data->Floors[0].WallpaperSkin, "Wallpaper_Pasar_Default") << "nothing lost: the swap did not happen";
    EXPECT_EQ(Count("Wallpaper_PasarBiru"), 1);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Change_Decoration_Lantai"), 0);
}

TEST_F(SkinTest, ExteriorSwapWaitsForTheStorage) {
    Give("Pasar_Modern");
    FillStorage();
    m.app->ChangePasarSkin();
    Pick("Pasar_Modern");
    EXPECT_EQ(Skins().CurrentSkin->Key, "Pasar_Default");
    EXPECT_TRUE(m.storage->Active) << "the storage stays open";
    // Taking out fillers makes room for the old exterior. The storage was left open by the refused
    // pick, so the same callback serves the second try without opening the panel again.
    Inventory::Take("Wallpaper_PasarBatik", 10);
    Pick("Pasar_Modern");
    EXPECT_EQ(Skins().CurrentSkin->Key, "Pasar_Modern");
    EXPECT_EQ(m.data->PasarSkin, "Pasar_Modern");
    EXPECT_EQ(Count("Pasar_Default"), 1);
    EXPECT_FALSE(m.storage->Active);
    // The building's parts took the skin model's meshes and materials.
    EXPECT_EQ(Skins().SynchronizedMeshes[0]->material.color, *engine::Color::FromHex("#9fb3c8"));
}

TEST_F(SkinTest, RemovingTheHangingDecorationStoresItAndWritesNone) {
    m.app->currentFloor = 0;
    m.app->RemoveFloorHangingDecorationSkin();
    EXPECT_EQ(m.LastTitle(), "Hapus Gantungan");
    // The text counts floors from 1, so currentFloor 0 is shown as floor 1.
    EXPECT_EQ(m.LastText(), "Hapus dekorasi gantungan kios di lantai 1? Kamu dapat menggunakannya kembali nanti.");
    // Nothing is removed until the dialog is confirmed, so the storage and record checks have to
    // follow the press.
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(Count("HangingDecoration_Default"), 1);
    EXPECT_EQ(m.data->Floors[0].HangingDecorationSkin, "");
    EXPECT_EQ(Floor0().CurrentHangingDecorationSkin, nullptr);
}

TEST(MarketSkins, UnknownKeysReadAsNoneAndAreKept) {
    // The record is edited before the building reads it, so the unknown keys go through the normal
    // load.
    MarketFixture m([](PasarData& d) {
        d.Floors[0].WallpaperSkin = "Wallpaper_Hilang";
        d.Floors[0].CarpetSkin = "";
        d.PasarLogo = "Logo_Hilang";
    });
    auto& F = m.building->SkinController->FloorSkins[0];
    EXPECT_EQ(F.CurrentWallpaperSkin, nullptr);
    EXPECT_EQ(F.CurrentCarpetSkin, nullptr);
    EXPECT_EQ(m.building->SkinController->CurrentLogo, nullptr);
    EXPECT_TRUE(m.f.h.LogContains("Market skin \"Wallpaper_Hilang\" is not in the item table"));
    // Setting the pillar again with saving on writes the floor's record. The wallpaper in use is
    // null at this point, so a save that rebuilt the key from it would erase "Wallpaper_Hilang";
    // the saved key has to be carried through instead.
    F.SetPillarSkin(F.CurrentPillarSkin, true);
    EXPECT_EQ(m.data->Floors[0].WallpaperSkin, "Wallpaper_Hilang") << "kept through a floor save";
    EXPECT_EQ(m.data->Floors[0].CarpetSkin, "") << "an empty key stays empty";
    EXPECT_EQ(m.data->PasarLogo, "Logo_Hilang");
}

TEST(MarketSkins, TheNameIsPlainText) {
    MarketFixture m;
    auto& skins = *m.building->SkinController;
    skins.SetName("<color=red>Pasar</color> <b>Ku</b>", true);
    EXPECT_EQ(skins.NameText->text, "<color=red>Pasar</color> <b>Ku</b>");
    // With rich text off the label shows the tags as typed, so a player's name cannot change its
    // colour or weight.
    EXPECT_FALSE(skins.NameText->richText);
    EXPECT_EQ(m.data->PasarName, "<color=red>Pasar</color> <b>Ku</b>");
    skins.SetName("", true);
    EXPECT_EQ(m.data->PasarName, "") << "an empty name is accepted";
}

InventoryItem Priced(const std::string& key, ItemCurrencyUsage cur, int money, int diamond) {
    InventoryItem i;
    i.Key = key;
    i.Name = key;
    i.CurrencyUsage = cur;
    i.MoneyPrice = money;
    i.DiamondPrice = diamond;
    return i;
}

TEST(MarketShops, SortCheapestFirstWithDiamondsAfter999999) {
    // The rows fit a sort value of the price for money and 999,999 plus the price for diamonds.
    // Ten diamonds count as 1,000,009, which lies after 1,000,000 and before 1,000,010; one
    // real-money unit counts as 1,000,000, just after 999,999.
    const auto M = ItemCurrencyUsage::Money;
    const auto D = ItemCurrencyUsage::Diamond;
    struct Case {
        const char* what;
        std::vector<InventoryItem> items;
        std::vector<std::string> order;
    } cases[] = {
        {"money by price, diamonds after", {Priced("a", M, 5000, 0), Priced("b", M, 1000, 0), Priced("gem", D, 0, 10)}, {"b", "a", "gem"}},
        {"1,000,010 sorts after diamond 10", {Priced("big", M, 1000010, 0), Priced("gem", D, 0, 10)}, {"gem", "big"}},
        {"1,000,000 sorts before it", {Priced("gem", D, 0, 10), Priced("mil", M, 1000000, 0)}, {"mil", "gem"}},
        {"equal keys keep catalogue order", {Priced("x", M, 700, 0), Priced("y", M, 700, 0)}, {"x", "y"}},
        {"real-money items sort like diamonds", {Priced("iap", ItemCurrencyUsage::InAppPurchase, 0, 1), Priced("m", M, 999999, 0)}, {"m", "iap"}},
    };
    for (const auto& c : cases) {
        // The pointers refer to the items inside the case, which stay in place while the sorted
        // result is read.
        std::vector<const InventoryItem*> ptrs;
        for (const auto& i : c.items) ptrs.push_back(&i);
        std::vector<std::string> got;
        for (const auto* i : PasarShopMenu::Sorted(ptrs)) got.push_back(i->Key);
        EXPECT_EQ(got, c.order) << c.what;
    }
}

TEST(MarketShops, PurchaseCountsOnlyWhenTheStorageTookTheItem) {
    MarketFixture m;
    auto& menu = engine::NewGameObject("Shop")->AddComponent<PasarDecorationMarketMenu>();
    const auto& lamp = *m.storage->Ref("HangingDecoration_Lampion");
    // The balance is set to exactly one lamp's price, so the first purchase brings it to 0 and the
    // second has to fail for lack of money.
    Money::Set(lamp.MoneyPrice);
    menu.ShowBuyMenu(lamp);
    EXPECT_EQ(m.LastTitle(), "Beli");
    EXPECT_EQ(m.LastText(), "Beli Lampion Kuning seharga 120.000  ZR?");
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(Money::Main().Balance(), 0);
    EXPECT_EQ(m.storage->GetItemCountID("HangingDecoration_Lampion"), 1);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Buy_Item_Decoration"), 1);
    menu.ShowBuyMenu(lamp);
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(m.LastTitle(), "Gagal");
    EXPECT_EQ(m.LastText(), "Gagal membeli Lampion Kuning. Uangmu tidak cukup!");
    const auto& gold = *m.storage->Ref("Escallator_Emas");
    // This purchase is never confirmed. It only shows that an item priced in diamonds gets its own
    // wording, and it leaves balance and storage as they were.
    menu.ShowBuyMenu(gold);
    EXPECT_EQ(m.LastText(), "Beli Eskalator Emas seharga 20 berlian?");
    // A full storage takes nothing: no payment, no count.
    Inventory::Take("HangingDecoration_Lampion", 1);
    const auto& filler = *m.storage->Ref("Wallpaper_PasarBatik");
    Inventory::Add(filler, Inventory::MAX_SLOT_COUNT * filler.MaxStack, nullptr);
    // Confirms that the whole amount fitted and every slot is full, so that the refusal below is
    // caused by the storage.
    ASSERT_EQ(m.storage->GetItemCountID("Wallpaper_PasarBatik"), Inventory::MAX_SLOT_COUNT * filler.MaxStack);
    // Far more than the lamp costs, which rules out lack of money as the reason. The balance must
    // then stay untouched and the purchase count remain at 1.
    Money::Set(10000000);
    menu.ShowBuyMenu(lamp);
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(Money::Main().Balance(), 10000000);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Buy_Item_Decoration"), 1);
}

}  // namespace
}  // namespace griya::test

namespace griya::test {
namespace {

// "Wallpaper_Default" names the rooms' wallpaper; a market floor saved with it (the market's
// old default) loads with the market's own default wallpaper, and other keys stay as saved.
TEST(MarketSkins, AFloorSavedWithTheRoomsWallpaperKeyLoadsTheMarketDefault) {
    StateFixture f(griya::state::RunMode::Development);
    // The save is put in the store before Boot, because the record is loaded and its old key
    // replaced during startup.
    f.store->Set("Rezar", R"({"Floors":[{"FloorID":0,"WallpaperSkin":"Wallpaper_Default"},)"
                          R"({"FloorID":1,"WallpaperSkin":"Wallpaper_PasarBatik"}]})");
    f.Boot();
    auto* data = Instance::Get<PasarData>();
    ASSERT_EQ(data->Floors.size(), 2u);
    // The replacement is limited to the one old key: floor 0 changes, while floor 1 keeps
    // "Wallpaper_PasarBatik" as saved.
    EXPECT_EQ(data->Floors[0].WallpaperSkin, "Wallpaper_Pasar_Default");
    EXPECT_EQ(data->Floors[1].WallpaperSkin, "Wallpaper_PasarBatik");
    // The old key must still resolve to a wallpaper item in the table, since replacing it on a
    // market floor must not take it away from the rooms.
    EXPECT_NE(dynamic_cast<const WallpaperItem*>(FindItemDefinition("Wallpaper_Default")), nullptr)
        << "the key stays the rooms'";
}

}  // namespace
}  // namespace griya::test
