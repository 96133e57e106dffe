// The stalls as placed in the gameplay scene: bound to the site record's stall entries, serving
// the plots, cooking from the stall menu, and keeping their stock over a restart; their
// skins; a placed side-income object over a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "business/laundry/Laundry.h"
#include "business/sideincome/CustomerAI_AdditionForSideIncome.h"
#include "business/sideincome/PlaceableObject.h"
#include "business/sideincome/SideIncomeManager.h"
#include "business/sideincome/SideIncomeObject.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "business/warung/Recipe.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungMenu.h"
#include "business/warung/WarungSkinController.h"
#include "engine/content/Asset.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "state/actions/Actions.h"
#include "state/currency/Money.h"
#include "state/items/SideIncomeItem.h"
#include "state/startup/GameInit.h"
#include "state/storage/Inventory.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/Tenant.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/ambient/NPCPatrol.h"

namespace griya::test {
namespace {

// The gameplay scene on a given store (a restart keeps the store).
struct Game {
    explicit Game(std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        // The kept store has to be put in place before the boot, because the boot is what reads
        // the saved records. Without one, the fixture's own store is used and the game starts new.
        if (kept) f.KeepStore(kept);
        f.BootIntoGameScene(false);
    }
    StateFixture f;
};

// Gives an empty list when the scene has no link, so callers check the size before they index.
std::vector<Warung*> Stalls() {
    auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>();
    std::vector<Warung*> out;
    if (link)
        for (auto& w : link->Warungs) out.push_back(w.get());
    return out;
}

TEST(BusinessInTheGame, StallsAreBoundToTheSiteRecordAndKeepTheirStockOverARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        // The first game lives in this inner scope so that it is torn down before the second one
        // boots. Only the store, held by the shared pointer outside, passes from one to the other.
        Game g;
        auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>();
        ASSERT_TRUE(link && link->Bound());
        auto stalls = Stalls();
        ASSERT_EQ(stalls.size(), 2u);
        KavlingManager* site = KavlingManager::Main();
        ASSERT_TRUE(site && site->Data);
        ASSERT_GE(site->Data->Warung.size(), 2u);
        // Addresses are compared, not contents: the stall must work on the site record's own
        // entry, or its changes would go to a copy and be missing from the save.
        EXPECT_EQ(stalls[0]->Data, &site->Data->Warung[0]);
        EXPECT_EQ(site->Kavlings[0]->Warung.get(), &stalls[0]->gameObject()) << "stall A serves plot A";
        EXPECT_TRUE(stalls[0]->Opened());
        ASSERT_EQ(stalls[0]->Stocks.size(), 3u);

        Money::Set(50000);
        stalls[0]->Interact();
        auto* menu = engine::Runtime::Current().FindObjectOfType<WarungMenu>();
        ASSERT_TRUE(menu && menu->Active);
        ASSERT_EQ(menu->listCookingUi.size(), 3u);
        // The value is 1 while the player uses this stall and is expected to be 0 again once the
        // menu closes, so a leftover reference shows up at the end of the block.
        EXPECT_EQ(stalls[0]->CheckIDRefWarungIsPlayerInsideVar(), 1);
        ASSERT_TRUE(menu->listCookingUi[2]->buttonMasak);
        menu->listCookingUi[2]->buttonMasak->onClick.Invoke();  // Es Teh
        // The ingredients are paid for at the click, 50000 - 2000 = 48000, while the portion
        // reaches the stock only after the cooking time, which the 3.5 seconds below cover.
        EXPECT_EQ(Money::Main().Balance(), 48000);
        g.f.h.RunSeconds(3.5f, 0.05f);
        EXPECT_EQ(stalls[0]->StockOf("EsTeh"), 1);
        ASSERT_TRUE(menu->buttonTutup);
        menu->buttonTutup->onClick.Invoke();
        // Only the first stall is closed. After the restart the second must still be open, which
        // shows that the flag is kept per stall and not for the whole site.
        EXPECT_FALSE(stalls[0]->Opened());
        menu->Close();
        EXPECT_EQ(stalls[0]->CheckIDRefWarungIsPlayerInsideVar(), 0);
        store = g.f.store;
    }
    Game again(store);
    auto stalls = Stalls();
    ASSERT_EQ(stalls.size(), 2u);
    EXPECT_EQ(stalls[0]->StockOf("EsTeh"), 1);
    EXPECT_FALSE(stalls[0]->Opened());
    EXPECT_TRUE(stalls[1]->Opened());
}

TEST(BusinessInTheGame, LaundryBoughtAtItsSignJoinsTheSiteRecordAndComesBackAfterARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        Game g;
        auto& rt = engine::Runtime::Current();
        auto* sign = rt.FindObjectOfType<LaundryUnlockSign>();
        ASSERT_TRUE(sign && sign->Laundry);
        Laundry* laundry = sign->Laundry.get();
        EXPECT_FALSE(laundry->gameObject().activeSelf()) << "locked in a new game";
        KavlingManager* site = KavlingManager::Main();
        ASSERT_TRUE(site && site->Data);
        EXPECT_TRUE(site->Data->Laundry.empty());
        EXPECT_EQ(site->Kavlings[0]->Laundry.get(), &laundry->gameObject());
        // One below the price of 500000, so the purchase must be refused. With 1500000 it goes
        // through and leaves 1000000, which also pays for the second machine further down.
        Money::Set(499999);
        EXPECT_FALSE(sign->Buy());
        Money::Set(1500000);
        ASSERT_TRUE(sign->Buy());
        EXPECT_EQ(Money::Main().Balance(), 1000000);
        ASSERT_EQ(site->Data->Laundry.size(), 1u);
        // The entry exists only since the purchase, as the list was empty before. The address
        // check shows the laundry was bound to the new entry and did not stay on some earlier
        // data.
        EXPECT_EQ(laundry->Data, &site->Data->Laundry[0]) << "the laundry now keeps its state in the site record";
        EXPECT_EQ(site->Data->Laundry[0].Machines, (std::vector<std::string>{kDefaultMachineKey}));
        EXPECT_TRUE(laundry->gameObject().activeSelf());
        // Slot 0 came with the purchase, so slot 1 is the first one to buy. The record then holds
        // two machines, and the restarted game must count the same two.
        ASSERT_TRUE(laundry->mesinCuciList[1]->Buy());
        EXPECT_EQ(site->Data->Laundry[0].Machines.size(), 2u);
        laundry->ToggleOpenState(false);
        store = g.f.store;
    }
    Game again(store);
    auto* sign = engine::Runtime::Current().FindObjectOfType<LaundryUnlockSign>();
    ASSERT_TRUE(sign && sign->Laundry);
    Laundry* laundry = sign->Laundry.get();
    EXPECT_TRUE(laundry->gameObject().activeSelf());
    EXPECT_FALSE(laundry->IsOpen());
    EXPECT_EQ(laundry->OwnedCount(), 2);
    // Once the laundry is owned the sign has nothing left to sell, so it must not accept the
    // player even in a freshly loaded scene.
    EXPECT_FALSE(sign->Interactable());
}

TEST(BusinessInTheGame, StallSkinsShowTheSignAndSolidShapeAndAChangeIsKeptOverARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        Game g;
        auto stalls = Stalls();
        ASSERT_EQ(stalls.size(), 2u);
        auto* skins = stalls[0]->gameObject().GetComponent<WarungSkinController>();
        ASSERT_TRUE(skins && skins->Skin);
        EXPECT_EQ(skins->Skin->Key, "Warung_Default");
        ASSERT_TRUE(skins->OpenSign);
        EXPECT_EQ(skins->OpenSign->gameObject().name, "OpenSign") << "the sign its sign manager names";
        // Child 2 of the sign is shown while the stall is open and child 3 while it is closed.
        // Both are checked each time, since a toggle that switched only one would leave two boards
        // or none.
        EXPECT_TRUE(skins->OpenSign->GetChild(2)->gameObject().activeSelf());
        EXPECT_FALSE(skins->OpenSign->GetChild(3)->gameObject().activeSelf());
        stalls[0]->ToggleOpen(false);
        EXPECT_FALSE(skins->OpenSign->GetChild(2)->gameObject().activeSelf()) << "the stall's toggle reaches the skin's sign";
        EXPECT_TRUE(skins->OpenSign->GetChild(3)->gameObject().activeSelf());
        engine::Transform* visual = skins->SkinParent->GetChild(0);
        // The child is looked up twice so that a missing collider becomes a null pointer, which
        // the assertion below reports, and is not dereferenced here.
        engine::GameObject* solid = visual->Find("collider") ? &visual->Find("collider")->gameObject() : nullptr;
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->layer, engine::LayerMask::NameToLayer("Building"));
        ASSERT_NE(solid->GetComponent<engine::MeshCollider>(), nullptr);
        ASSERT_NE(solid->GetComponent<engine::Rigidbody>(), nullptr);
        // A kinematic body is not pushed by forces, so the stall stays put when something runs
        // into it. The renderer is off because the collider mesh is there for its shape alone.
        EXPECT_TRUE(solid->GetComponent<engine::Rigidbody>()->isKinematic);
        EXPECT_FALSE(solid->GetComponent<engine::MeshRenderer>()->enabled());
        // The player changes the skin from the stall menu.
        const InventoryItem* bambu = Inventory::Main()->Find("Skin_Warung_Bambu");
        ASSERT_NE(bambu, nullptr);
        // The skin has to be in the storage before the menu is used, since the change takes it
        // from a storage slot.
        Inventory::Add(*bambu, nullptr);
        stalls[0]->Interact();
        auto* menu = engine::Runtime::Current().FindObjectOfType<WarungMenu>();
        ASSERT_TRUE(menu && menu->Active);
        int changes = 0;
        skins->OnSkinChanged.Add([&] { ++changes; });
        menu->TryChangeSkin();
        Inventory* storage = Inventory::Main();
        // The slot index is searched by key because it depends on what a new game already holds.
        // It stays -1 when the skin is not there, which the assertion catches before the index is
        // used.
        int slot = -1;
        for (size_t i = 0; i < storage->Items.size(); ++i)
            if (storage->Items[i].Key == "Skin_Warung_Bambu") slot = static_cast<int>(i);
        ASSERT_GE(slot, 0);
        // Stands in for the player's click on the slot: TryChangeSkin must have run first, since
        // the callback called here is the one it leaves with the storage.
        storage->LastClickCallback(StorageClickedItemInfo(bambu, 1, slot));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(KavlingManager::Main()->Data->Warung[0].SkinKey, "Skin_Warung_Bambu");
        // The change is a swap: the one bamboo skin leaves the storage and the standard skin that
        // was worn comes in, so no skin is lost or doubled.
        EXPECT_EQ(storage->GetItemCountID("Skin_Warung_Bambu"), 0);
        EXPECT_EQ(storage->GetItemCountID("Warung_Default"), 1) << "the applied skin goes back to the storage";
        ASSERT_TRUE(menu->SkinPreviewName);
        EXPECT_EQ(menu->SkinPreviewName->text, "Warung Bambu");
        menu->Close();
        store = g.f.store;
    }
    Game again(store);
    auto stalls = Stalls();
    ASSERT_EQ(stalls.size(), 2u);
    auto* skins = stalls[0]->gameObject().GetComponent<WarungSkinController>();
    ASSERT_TRUE(skins && skins->Skin);
    EXPECT_EQ(skins->Skin->Key, "Skin_Warung_Bambu");
    ASSERT_TRUE(skins->OpenSign);
    EXPECT_EQ(skins->OpenSign.get(), skins->SkinParent->GetChild(0)->GetChild(0)) << "without a sign manager: the first child";
    // The closed state was set while the standard skin was on, so this also shows that a newly
    // built skin takes its board from the stall's saved state.
    EXPECT_TRUE(skins->OpenSign->GetChild(3)->gameObject().activeSelf()) << "still closed";
}

TEST(BusinessInTheGame, AnUnknownStallSkinShowsTheStandardOneAndKeepsItsKey) {
    auto store = std::make_shared<engine::data::MemoryStore>();
    {
        Game g;
        // The key is written straight into the record and saved, because the menu offers only
        // skins that exist. The fallback can then be seen only after the next boot.
        KavlingManager::Main()->Data->Warung[1].SkinKey = "Skin_Warung_Hilang";
        KavlingManager::Main()->SaveData();
        store = g.f.store;
    }
    Game again(store);
    auto* skins = Stalls()[1]->gameObject().GetComponent<WarungSkinController>();
    ASSERT_TRUE(skins && skins->Skin);
    EXPECT_EQ(skins->Skin->Key, "Warung_Default");
    // The fallback changes what is shown, not what is stored. If the standard key were written
    // back, the player's choice would be lost even if that skin became known later.
    EXPECT_EQ(KavlingManager::Main()->Data->Warung[1].SkinKey, "Skin_Warung_Hilang");
}

TEST(BusinessInTheGame, APlacedSideIncomeObjectComesBackAfterARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        Game g;
        g.f.h.RunSeconds(2.1f);
        auto* manager = Instance::Find<SideIncomeManager>();
        ASSERT_NE(manager, nullptr);
        auto* item = PlaceableObject::FindItem("SideIncome_Arcade");
        ASSERT_TRUE(item && item->SideIncomeObject);
        engine::GameObject* go = engine::content::Instantiate(item->SideIncomeObject, {-9, 0, 5}, engine::math::Euler(0, 90, 0));
        go->GetComponent<SideIncomeObject>()->Placed();
        store = g.f.store;
    }
    Game again(store);
    // Right after the boot nothing is placed yet, because the restore runs two seconds in.
    // Checking for none first and exactly one afterwards shows that the object comes from the
    // restore and is not duplicated by it.
    EXPECT_TRUE(engine::Runtime::Current().FindObjectsOfType<SideIncomeObject>().empty());
    again.f.h.RunSeconds(2.1f);
    auto placed = engine::Runtime::Current().FindObjectsOfType<SideIncomeObject>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->data, "SideIncome_Arcade");
    // Position and angle are compared with a tolerance because they pass through floating-point
    // transforms, and the rotation also through a quaternion.
    EXPECT_NEAR(placed[0]->transform().position().x, -9.0f, 1e-4f);
    EXPECT_NEAR(placed[0]->transform().eulerAngles().y, 90.0f, 0.01f);
}

// The townspeople walking about are visitors too: an object placed where one walks draws
// that walker in, and the visit pays.
TEST(BusinessInTheGame, ASideIncomeObjectWherePeopleWalkDrawsAWalkerAndEarns) {
    Game g;
    g.f.h.RunSeconds(2.1f);
    auto walkers = engine::Runtime::Current().FindObjectsOfType<NPCPatrol>();
    ASSERT_FALSE(walkers.empty());
    NPCPatrol* walker = walkers.front();
    ASSERT_NE(walker->GetComponent<CustomerAI_AdditionForSideIncome>(), nullptr) << "walkers carry the visitor part";
    auto* item = PlaceableObject::FindItem("SideIncome_Arcade");
    ASSERT_TRUE(item && item->SideIncomeObject);
    const engine::Vec3 at = walker->transform().position() + engine::Vec3(1.5f, 0, 0);
    engine::GameObject* go = engine::content::Instantiate(item->SideIncomeObject, at, engine::math::Identity());
    auto* object = go->GetComponent<SideIncomeObject>();
    object->Placed();
    g.f.h.Step(1);
    // The attempt and the end of the visit are called directly, so the test does not depend on the
    // object's own timers or on how long a visit lasts.
    object->TryToAttractCustomer();
    ASSERT_TRUE(object->hasCustomer);
    ASSERT_TRUE(object->npcCustomerInteracted);
    EXPECT_NE(object->npcCustomerInteracted->GetComponent<NPCPatrol>(), nullptr) << "a walker came";
    // Read after the visitor has come and just before the visit ends, so the difference can only
    // be the payment made by FinishInteracting.
    const int64_t before = Money::Main().Balance();
    object->FinishInteracting();
    EXPECT_EQ(Money::Main().Balance(), before + object->MoneyGet());
    EXPECT_EQ(object->visitsPaid, 1);
}

}  // namespace
}  // namespace griya::test

namespace griya::test {
namespace {

// The actions that change the site record, run from their text in the gameplay scene, one
// after the other: each allowed one is stored in one transaction with every record it touched.
TEST(BusinessInTheGame, KeeperHiresAndSkinSwapsStoreTheSiteRecordOnceFromTheirText) {
    // The cases share one game and run in order. The second relies on the hire made by the first,
    // so moving or removing a case changes what the later ones meet.
    Game g;
    auto stalls = Stalls();
    ASSERT_EQ(stalls.size(), 2u);
    const InventoryItem* bambu = Inventory::Main()->Find("Skin_Warung_Bambu");
    ASSERT_NE(bambu, nullptr);
    Inventory::Add(*bambu, nullptr);
    int slot = -1;
    for (size_t i = 0; i < Inventory::Main()->Items.size(); ++i)
        if (Inventory::Main()->Items[i].Key == "Skin_Warung_Bambu") slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    // The swap finds its stall by warungId, so the id is read from the scene and not assumed. The
    // hire cases give 0, and the result is checked on the first entry of the site record.
    const std::string stall = std::to_string(stalls[0]->warungId);
    struct Case {
        std::string what, text;
        std::string refusal;               // "" when it runs
        std::vector<std::string> records;  // in its one transaction
    };
    const Case cases[] = {
        {"a stall keeper's first hire", R"(UnlockStallKeeper {"Stall":0})", "", {"Kavling"}},
        {"hired again", R"(UnlockStallKeeper {"Stall":0})", "UnlockStallKeeper: the stall keeper is hired already", {}},
        {"a stall without a record", R"(UnlockStallKeeper {"Stall":5})", "UnlockStallKeeper: no stall record 5", {}},
        {"a skin from the storage",
         "SwapStallSkin {\"Stall\":" + stall + ",\"Slot\":" + std::to_string(slot) + "}",
         "",
         {"Inventory", "Kavling"}},
        {"a slot beyond the storage",
         "SwapStallSkin {\"Stall\":" + stall + ",\"Slot\":99}",
         "SwapStallSkin: no stall skin in storage slot 99",
         {}},
        {"a stall not in the scene", R"(SwapStallSkin {"Stall":77,"Slot":0})", "SwapStallSkin: no stall 77", {}},
    };
    for (const Case& c : cases) {
        // The count is taken anew for each case, so the purchases of earlier cases and the
        // Inventory::Add above do not enter into it.
        const size_t before = g.f.store->Transactions().size();
        const engine::Status s = griya::state::RunEncoded(c.text);
        EXPECT_EQ(s.ok() ? std::string() : s.message(), c.refusal) << c.what;
        const auto& all = g.f.store->Transactions();
        // An allowed action must add exactly one transaction and a refused one none. Two would
        // mean the records were stored separately, and a stop in between could leave the skin in
        // both places or in neither.
        ASSERT_EQ(all.size() - before, c.refusal.empty() ? 1u : 0u) << c.what;
        if (!c.refusal.empty()) continue;
        // Checks that the expected records are in the last transaction. It does not fail when that
        // transaction holds others as well.
        for (const auto& record : c.records)
            EXPECT_NE(std::find(all.back().begin(), all.back().end(), record), all.back().end())
                << c.what << ": " << record;
    }
    EXPECT_TRUE(KavlingManager::Main()->Data->Warung[0].PenjagaWarungUnlocked);
    EXPECT_EQ(KavlingManager::Main()->Data->Warung[0].SkinKey, "Skin_Warung_Bambu");
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Warung_Default"), 1) << "the worn skin went back to the storage";
}

}  // namespace
}  // namespace griya::test

namespace griya::test {
namespace {

// A stretch of a game day in the gameplay scene, on the scene's own objects: its counter
// takes a tenant in, its first stall cooks and serves him from the stall menu, and a
// side-income object placed where the scene's walkers pass draws them in. The wallet must end
// at exactly what the cooks, the sales, the visits and the site's rent add up to, and a
// restart on the saved store brings the stall's stock and the placed object back.
TEST(BusinessInTheGame, ADayOfTheStallAndASideIncomeObjectAddsUpInTheWallet) {
    std::shared_ptr<engine::data::MemoryStore> store;
    int stockLeft = 0;
    engine::Vec3 placedAt;
    {
        Game g;
        g.f.h.RunSeconds(2.1f);  // the side-income registry restores 2 s in
        auto& rt = engine::Runtime::Current();
        KavlingManager* site = KavlingManager::Main();
        auto stalls = Stalls();
        ASSERT_EQ(stalls.size(), 2u);
        Warung* stall = stalls[0];
        auto* loket = rt.FindObjectOfType<Loket>();
        auto* spawner = rt.FindObjectOfType<SpawnerTenantManager>();
        ASSERT_TRUE(loket && spawner);
        // Below what draws a thief, so only the day's own trade moves the wallet.
        const int64_t start = 300000;
        // The wallet starts from a known sum, and expected is carried along beside it: each cook,
        // sale and visit is booked as it happens, and the rent is added once at the end.
        Money::Set(start);
        int64_t expected = start;
        const uint64_t income0 = site->Data->TotalIncome;

        // The object where a walker passes; each finished visit pays its item's price.
        auto walkers = rt.FindObjectsOfType<NPCPatrol>();
        ASSERT_FALSE(walkers.empty());
        auto* item = PlaceableObject::FindItem("SideIncome_Minuman");
        ASSERT_TRUE(item && item->SideIncomeObject);
        placedAt = walkers.front()->transform().position() + engine::Vec3(1.5f, 0, 0);
        auto* object = engine::content::Instantiate(item->SideIncomeObject, placedAt, engine::math::Identity())
                           ->GetComponent<SideIncomeObject>();
        object->Placed();
        int visits = 0;
        // The visits are booked from the event and not at the calls that attract walkers, because
        // a visit can end at any step of either loop below.
        object->OnFinishInteracting.Add([&] {
            expected += object->Item()->RentPrice;
            ++visits;
        });

        // A tenant comes to the counter and the player takes him in.
        spawner->SpawnTenant(false);
        ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return loket->tenant; }, 120.0f, 0.05f));
        // The test holds its own reference before the accept button is clicked, so it can follow
        // him even after the counter lets go of its tenant.
        engine::Ref<Tenant> resident(loket->tenant.get());
        loket->Interact();
        ASSERT_TRUE(engine::ui::ClickPath("Canvas/LoketMenu/Panel/Terima"));
        ASSERT_TRUE(engine::ui::ClickPath("Canvas/LoketMenu/Panel/Close"));
        ASSERT_TRUE(resident && resident->rentRoom);

        // He wants a snack; the player stands in the stall and cooks and serves his order.
        resident->ChangeStateToNgantriJajanDiWarung();
        stall->Interact();
        auto* menu = rt.FindObjectOfType<WarungMenu>();
        ASSERT_TRUE(menu && menu->Active);
        int cooks = 0, serves = 0;
        // Runs in steps of 0.05 seconds, for at most 90 seconds, and stops at the first serve. If
        // nobody is served the loop simply ends and the serve count below fails.
        for (float t = 0; t < 90.0f && serves == 0; t += 0.05f) {
            g.f.h.RunSeconds(0.05f, 0.05f);
            object->TryToAttractCustomer();
            const std::string order = RecipeRuntimeVariable::Current().recipe;
            // Until the tenant has ordered there is no recipe to look for, so the round ends here
            // after the side-income attempt.
            if (order.empty()) continue;
            for (auto& row : menu->listCookingUi) {
                if (!row || row->recipe != order) continue;
                const Recipe* r = engine::content::Asset<Recipe>(order).get();
                if (row->Stock() > 0 && row->IsButtonHidangkanInteractable()) {
                    // The serve count is compared before and after because the call may do
                    // nothing. Booking the price on the call alone would make expected drift away
                    // from the wallet.
                    const int before = stall->servesDone;
                    row->BeriMasakanKeTenant();
                    if (stall->servesDone != before) {
                        expected += r->sellPrice;
                        ++serves;
                    }
                } else if (row->Stock() == 0 && row->IsButtonMasakCanInteract() && !stall->AnyCooking()) {
                    const int before = stall->cooksStarted;
                    row->MasakMakanan();
                    if (stall->cooksStarted != before) {
                        expected -= r->makeFoodPrice;
                        ++cooks;
                    }
                }
            }
        }
        menu->Close();
        // The walkers keep passing the object for the rest of the stretch.
        for (float t = 0; t < 30.0f; t += 0.25f) {
            g.f.h.RunSeconds(0.25f, 0.05f);
            object->TryToAttractCustomer();
        }
        EXPECT_GT(cooks, 0);
        EXPECT_EQ(serves, 1);
        EXPECT_GT(visits, 0) << "a walker visited";
        // Rent comes in without the test doing anything, so it is taken from the growth of the
        // site's own total. A sale or visit that also raised that total would be counted twice
        // here and fail the comparison.
        expected += static_cast<int64_t>(site->Data->TotalIncome - income0);
        EXPECT_EQ(Money::Main().Balance(), expected) << cooks << " cooks, " << serves << " serves, " << visits
                                                     << " visits, rent " << site->Data->TotalIncome - income0;
        // The portions of all recipes are summed, and the restarted stall must show the same sum.
        // A mix-up between two recipes with an unchanged total would not be noticed.
        for (const auto& st : stall->Stocks) stockLeft += st.Stock;
        store = g.f.store;
    }
    Game again(store);
    auto stalls = Stalls();
    ASSERT_EQ(stalls.size(), 2u);
    int stock = 0;
    for (const auto& st : stalls[0]->Stocks) stock += st.Stock;
    EXPECT_EQ(stock, stockLeft);
    again.f.h.RunSeconds(2.1f);
    auto placed = engine::Runtime::Current().FindObjectsOfType<SideIncomeObject>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0]->transform().position().x, placedAt.x, 1e-4f);
}

}  // namespace
}  // namespace griya::test
