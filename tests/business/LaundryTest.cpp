// The laundry: slots bought in order, models and their wash time, the record, accepting the
// front tenant into a free machine, closing; and the counter game that bills him.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "tests/business/BusinessFixture.h"

namespace griya::test {
namespace {

using engine::Ref;

// Walks the purchase order through slot states 2 (owned), 1 (next to buy) and 0 (locked). With one
// machine owned only slot 1 can be bought, and buying it moves slot 2 from 0 to 1 while the body
// of slot 3 stays hidden.
TEST(LaundrySlots, BoughtInOrderAtTheirPriceAndKeptInTheRecord) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    int unlocked = 0;
    b.laundry->OnMachineUnlocked.Add([&] { ++unlocked; });
    EXPECT_EQ(b.laundryMenu->SlotState(0), 2);
    EXPECT_EQ(b.laundryMenu->SlotState(1), 1);
    EXPECT_EQ(b.laundryMenu->SlotState(2), 0);
    // The captured log is emptied first, so the check below sees only what these two clicks wrote.
    // Slot 2 is out of order and slot 0 is already owned, so neither may offer a purchase.
    engine::Log::ClearCaptured();
    b.laundryMenu->ClickMachineSlot(2);
    b.laundryMenu->ClickMachineSlot(0);
    EXPECT_FALSE(b.s.h.LogContains("Mesin Cuci")) << "no purchase offered for slot 0 or a slot out of order";
    // The price is 1000000. One unit less must be refused without touching the money, and the
    // exact amount must be accepted and leave 0.
    b.SetMoney(999999);
    EXPECT_FALSE(b.machines[1]->Buy());
    EXPECT_EQ(b.MoneyNow(), 999999);
    b.SetMoney(1000000);
    EXPECT_TRUE(b.machines[1]->Buy());
    EXPECT_EQ(b.MoneyNow(), 0);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(b.laundryRecord.Machines, (std::vector<std::string>{kDefaultMachineKey, kDefaultMachineKey}));
    EXPECT_TRUE(b.machines[1]->BodyShown());
    EXPECT_EQ(b.laundryMenu->SlotState(2), 1) << "slot 2 after slot 1";
    EXPECT_FALSE(b.machines[3]->BodyShown());
}

// Sums the counts of every storage entry with this key, so a model spread over several entries is
// still counted in full. A key that is not stored gives 0.
int InStorage(const Inventory& inv, const std::string& key) {
    int n = 0;
    for (const auto& s : inv.Items)
        if (s.Key == key) n += s.Count;
    return n;
}

// A swap is an exchange with the storage: it needs one unit of the new model there, takes it, and
// returns one unit of the old model. The wash time follows the model, from 45 for the default to
// 20 for this one.
TEST(LaundrySlots, SwapTakesFromStorageGivesTheOldBackAndChangesTheWashTime) {
    BusinessFixture b;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& inv = engine::NewGameObject("Storage")->AddComponent<Inventory>();
    inv.Reference = &ItemReference::Shared();
    rt.EndBatch();
    b.s.h.Step(1);
    b.AddLaundry({kDefaultMachineKey});
    EXPECT_EQ(b.machines[0]->durasiMencuci, 45);
    int changed = 0;
    // The listener is added before the refused swap, so the final count of 1 also proves that a
    // refusal raises no change event.
    b.laundry->OnMachineChanged.Add([&] { ++changed; });
    EXPECT_FALSE(b.laundryMenu->SwapMachine(0, "MesinCuci_Otomatis")) << "none in storage";
    EXPECT_EQ(b.laundryRecord.Machines[0], kDefaultMachineKey);
    const auto* item = MesinCuci::Item("MesinCuci_Otomatis");
    ASSERT_NE(item, nullptr);
    Inventory::Add(*item, nullptr);
    EXPECT_TRUE(b.laundryMenu->SwapMachine(0, "MesinCuci_Otomatis"));
    EXPECT_EQ(b.laundryRecord.Machines[0], "MesinCuci_Otomatis");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(b.machines[0]->durasiMencuci, 20);
    EXPECT_EQ(InStorage(inv, "MesinCuci_Otomatis"), 0);
    EXPECT_EQ(InStorage(inv, kDefaultMachineKey), 1) << "the old model went back to storage";
}

// Covers the path a player takes: a click on an owned slot hands the storage a show condition and
// a click callback, and calling that callback with a picked item performs the swap. Both are
// called directly here in place of real clicks in the storage window.
TEST(LaundrySlots, AnOwnedSlotOpensTheStorageOnItsMachinesAndThePickReplacesTheModel) {
    BusinessFixture b;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& inv = engine::NewGameObject("Storage")->AddComponent<Inventory>();
    inv.Reference = &ItemReference::Shared();
    rt.EndBatch();
    b.s.h.Step(1);
    b.AddLaundry({kDefaultMachineKey, "Mesin_Hilang"});
    // Slot 0's widget: locked, can be bought, owned (its first child the model's icon).
    engine::Transform* widget = &engine::NewGameObject("Slot0")->transform();
    // The order of creation matters, because the children are found by index: GetChild(2) below
    // must be "Owned", under which the icon is placed.
    for (const char* n : {"Locked", "Buy", "Owned"}) engine::NewGameObject(n, widget);
    auto& icon = engine::NewGameObject("Icon", widget->GetChild(2))->AddComponent<engine::ui::Image>();
    b.laundryMenu->MachineSlots.emplace_back(widget);
    // Find already returns both items before either is added, so it looks up known items rather
    // than stock. A result from it does not mean that a unit is stored.
    const InventoryItem* otomatis = inv.Find("MesinCuci_Otomatis");
    const InventoryItem* bambu = inv.Find("Skin_Warung_Bambu");
    ASSERT_TRUE(otomatis && bambu);
    Inventory::Add(*bambu, nullptr);
    Inventory::Add(*otomatis, nullptr);
    // Finds the storage index of a key at the moment of the call, skipping entries with a count of
    // 0, and gives -1 when there is none. Swaps change the storage, so the index is looked up
    // again for each pick.
    auto slotOf = [&](const std::string& key) {
        for (size_t i = 0; i < inv.Items.size(); ++i)
            if (inv.Items[i].Key == key && inv.Items[i].Count > 0) return static_cast<int>(i);
        return -1;
    };

    // Cleared so that a callback found later can only have been set by the click under test. Slots
    // 0 and 1 are owned here, which makes slot 2 the next one to buy.
    inv.LastClickCallback = nullptr;
    b.laundryMenu->ClickMachineSlot(2);
    EXPECT_FALSE(inv.LastClickCallback) << "a slot still to buy does not open the storage";
    b.laundryMenu->ClickMachineSlot(0);
    ASSERT_TRUE(inv.LastClickCallback);
    ASSERT_TRUE(inv.LastShowCondition);
    EXPECT_TRUE(inv.LastShowCondition(*otomatis));
    EXPECT_FALSE(inv.LastShowCondition(*bambu)) << "only washing machines are listed";

    // A pick whose slot no longer holds the machine (or holds no machine) changes nothing.
    inv.LastClickCallback(StorageClickedItemInfo(otomatis, 1, slotOf("Skin_Warung_Bambu")));
    // Here item and index agree, but the item is not a washing machine. The callback must
    // therefore check the kind of item itself and not rely on the list having been filtered.
    inv.LastClickCallback(StorageClickedItemInfo(bambu, 1, slotOf("Skin_Warung_Bambu")));
    EXPECT_EQ(b.laundryRecord.Machines[0], kDefaultMachineKey);
    EXPECT_EQ(inv.GetItemCountID("MesinCuci_Otomatis"), 1);
    EXPECT_EQ(inv.GetItemCountID("Skin_Warung_Bambu"), 1);

    inv.LastClickCallback(StorageClickedItemInfo(otomatis, 1, slotOf("MesinCuci_Otomatis")));
    EXPECT_EQ(b.laundryRecord.Machines[0], "MesinCuci_Otomatis");
    EXPECT_EQ(b.machines[0]->durasiMencuci, 20);
    EXPECT_EQ(inv.GetItemCountID("MesinCuci_Otomatis"), 0);
    EXPECT_EQ(inv.GetItemCountID(kDefaultMachineKey), 1) << "the old model went back to storage";
    EXPECT_EQ(icon.sprite, otomatis->Icon) << "the slot's widget shows the new model";

    // A saved model the catalogue no longer knows is replaced, and nothing comes back for it.
    b.laundryMenu->ClickMachineSlot(1);
    // The unit used here is the default machine that came back from slot 0, so its count goes from
    // 1 to 0. The unknown key has no item to return, so its own count stays 0.
    inv.LastClickCallback(StorageClickedItemInfo(inv.Find(kDefaultMachineKey), 1, slotOf(kDefaultMachineKey)));
    EXPECT_EQ(b.laundryRecord.Machines[1], kDefaultMachineKey);
    EXPECT_EQ(inv.GetItemCountID(kDefaultMachineKey), 0);
    EXPECT_EQ(inv.GetItemCountID("Mesin_Hilang"), 0);
}

// A saved key that matches no item must not be lost or stop the loading of the slots after it. The
// machine counts as unlocked and washes for 45, while the record keeps the original key, and a
// later purchase still adds a third entry.
TEST(LaundryRecord, UnknownModelKeepsItsKeyAndLaterChangesStillSave) {
    BusinessFixture b;
    b.AddLaundry({"Mesin_Hilang", kDefaultMachineKey});
    EXPECT_TRUE(b.machines[0]->Unlocked);
    EXPECT_TRUE(b.machines[1]->Unlocked) << "binding went on past the unknown model";
    EXPECT_EQ(b.machines[0]->durasiMencuci, 45) << "washes like the default model";
    EXPECT_EQ(b.laundryRecord.Machines[0], "Mesin_Hilang");
    b.SetMoney(1000000);
    EXPECT_TRUE(b.machines[2]->Buy());
    EXPECT_EQ(b.laundryRecord.Machines.size(), 3u);
}

TEST(LaundryRecord, UnlockAndFirstMachineActOnlyOnce) {
    BusinessFixture b;
    b.AddLaundry({});
    // Dropping the data puts the laundry back to never unlocked, so Unlock has to create a new
    // record: open, with no machines and no body shown.
    b.laundry->Data = nullptr;
    int unlockedEvents = 0;
    b.laundry->OnUnlocked.Add([&](LaundryData&) { ++unlockedEvents; });
    b.laundry->Unlock();
    ASSERT_TRUE(b.laundry->Data);
    EXPECT_TRUE(b.laundry->IsOpen());
    EXPECT_TRUE(b.laundry->Data->Machines.empty());
    for (MesinCuci* m : b.machines) EXPECT_FALSE(m->BodyShown());
    b.laundry->AddFirstMachine();
    // The record is changed by hand between the two rounds of calls. It grows from 0 to 1 with the
    // first machine and to 2 here, so a second call that rebuilt the list would show up as a size
    // other than 2.
    b.laundry->Data->Machines.push_back("MesinCuci_Tabung");
    b.machines[1]->Unlocked = true;
    b.laundry->Unlock();
    b.laundry->AddFirstMachine();
    EXPECT_EQ(unlockedEvents, 1);
    EXPECT_EQ(b.laundry->Data->Machines.size(), 2u) << "neither call replaced the machines";
    EXPECT_TRUE(b.machines[0]->BodyShown());
}

TEST(LaundryAccept, FreeMachineOnlyAndNobodyWithoutTenantOrMachine) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey, kDefaultMachineKey});
    EXPECT_FALSE(b.laundryMenu->AcceptTenant()) << "nobody at the counter";
    Ref<Tenant> t = b.AtLaundry({1, 1, 1, 1});
    ASSERT_TRUE(t);
    // Freeing machine 1 and not machine 0 later on shows that the choice goes by isInUse and not
    // by taking the first slot.
    b.machines[0]->isInUse = b.machines[1]->isInUse = true;
    EXPECT_FALSE(b.laundryMenu->AcceptTenant()) << "both machines busy";
    EXPECT_FALSE(t->isDiTerimaLaundry);
    b.machines[1]->isInUse = false;
    EXPECT_TRUE(b.laundryMenu->AcceptTenant());
    EXPECT_EQ(t->currentMesinCuci.get(), b.machines[1]) << "the free one";
    EXPECT_TRUE(t->isDiTerimaLaundry);
    EXPECT_TRUE(b.machines[1]->isInUse);
}

TEST(LaundryAccept, ClosingFromTheMenuSendsTheLineHome) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    Ref<Tenant> t1 = b.AtLaundry({1, 1, 1, 1}, 0, "A");
    std::vector<Ref<Tenant>> more;
    // Tenant A comes from the helper; these two are led through the states by hand. Each needs its
    // data and an accepted room before it can be sent to the laundry, so the order of these calls
    // matters.
    for (int i = 0; i < 2; ++i) {
        Ref<Tenant> t = b.f.MakeTenant({-6.0f - i, 0, -8}, "B" + std::to_string(i));
        b.s.h.Step(1);
        t->GenerateNewData(true, b.f.site);
        t->InsertRefDiTerimaSewaKos(t->rentData, b.f.rooms[1]);
        t->ChangeStateToDiTerimaSewaKos();
        t->ChangeStateToMenujuLaundry();
        more.push_back(t);
    }
    b.f.Run(3.0f);
    EXPECT_EQ(b.laundry->NgantriManager()->JumlahAntrian(), 3);
    // The menu must be showing this laundry before the toggle, since ToggleOpenState acts on the
    // laundry it was opened for. The line then drops from 3 to 0 and tenant A goes back to idling
    // in his room.
    b.laundryMenu->Show(b.laundry, {});
    b.laundryMenu->ToggleOpenState(false);
    EXPECT_FALSE(b.laundry->IsOpen());
    EXPECT_FALSE(b.laundryRecord.Opened);
    EXPECT_EQ(b.laundry->NgantriManager()->JumlahAntrian(), 0);
    EXPECT_TRUE(t1->CurrentState() == &t1->stateIdleDiRuanganKosan);
    b.laundryMenu->Close();
    b.laundry->ToggleOpenState(true);
    b.laundry->ToggleOpenState(false);  // not from the menu: the line is left alone
}

// Starting a wash while one is running must cancel the pending stop of the first. The first wash
// would end at 45 seconds, but the second starts at 30 and so ends at 75.
TEST(LaundryWash, ANewWashReplacesTheRunningBarAndStop) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    MesinCuci& m = *b.machines[0];
    m.RunFxMesincuci();
    b.f.Run(30.0f);
    m.RunFxMesincuci();
    // Now 50 seconds have passed in all, beyond the first wash's end. The bar counts down, so 20
    // seconds into the second wash it stands at 45 - 20 = 25.
    b.f.Run(20.0f);
    EXPECT_TRUE(m.isUpdateBar) << "the first wash's stop does not end the second";
    EXPECT_NEAR(m.currentBarDurasi, 25.0f, 0.2f);
    b.f.Run(26.0f);
    EXPECT_FALSE(m.isUpdateBar);
}

// ---- the counter game ----

TEST(Cashier, CountsStayWithinZeroToTwenty) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    Cashier& c = *b.cashier;
    // 25 presses stop at 20, and lowering an item that is at 0 leaves it at 0. The total is then
    // 20 * 3000 = 60000.
    for (int i = 0; i < 25; ++i) c.AddCount(0);
    c.MinCount(1);
    EXPECT_EQ(c.ItemCounts, (std::vector<int>{20, 0, 0, 0}));
    EXPECT_EQ(c.TotalPrice(), 60000);
    // A Cooldown above 0 is the lock: both adding and lowering are ignored until it runs out.
    c.Cooldown = 1.0f;
    c.AddCount(2);
    c.MinCount(0);
    EXPECT_EQ(c.ItemCounts, (std::vector<int>{20, 0, 0, 0})) << "no counting during a lock";
}

TEST(Cashier, CorrectCountPaysOnceWhenTheReceiptEnds) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    Ref<Tenant> t = b.AtLaundry({2, 1, 3, 2});
    ASSERT_TRUE(t);
    b.SetMoney(0);
    Cashier& c = *b.cashier;
    int judged = 0;
    // A right verdict adds 1 and a wrong one 100, so a sum of exactly 1 means one right verdict,
    // no wrong one and no second verdict from the repeated Enter.
    c.OnEnterClicked.Add([&](bool ok) { judged += ok ? 1 : 100; });
    for (int k = 0; k < 2; ++k) c.AddCount(0);
    c.AddCount(1);
    for (int k = 0; k < 3; ++k) c.AddCount(2);
    for (int k = 0; k < 2; ++k) c.AddCount(3);
    c.Enter();
    EXPECT_EQ(c.Screen(), 1) << "printing";
    c.Enter();  // during the lock: ignored
    // The receipt ends between 2.4 and 2.6 seconds. The money and the machine are handed over at
    // that end, not when Enter is pressed, so the balance is still 0 here.
    b.f.Run(2.4f);
    EXPECT_EQ(b.MoneyNow(), 0);
    b.f.Run(0.2f);
    // The tenant's four counts times their prices: 6000 + 4000 + 24000 + 10000 = 44000.
    EXPECT_EQ(b.MoneyNow(), 2 * 3000 + 4000 + 3 * 8000 + 2 * 5000);
    EXPECT_EQ(judged, 1);
    EXPECT_EQ(c.ItemCounts, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(c.Screen(), 0);
    EXPECT_TRUE(t->isDiTerimaLaundry);
    EXPECT_EQ(t->currentMesinCuci.get(), b.machines[0]);
    b.f.Run(3.0f);
    EXPECT_EQ(b.MoneyNow(), 44000) << "paid once";
}

TEST(Cashier, WrongCountClearsAndFullLaundryKeepsTheCounts) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    Ref<Tenant> t = b.AtLaundry({1, 0, 0, 0});
    Cashier& c = *b.cashier;
    int wrong = 0;
    c.OnEnterClicked.Add([&](bool ok) { wrong += ok ? 0 : 1; });
    // The tenant brought one of item 0 but one of item 1 is entered. A wrong count shows screen 2
    // and clears the entry, and the screen returns to 0 within 2.1 seconds.
    c.AddCount(1);
    c.Enter();
    EXPECT_EQ(c.Screen(), 2);
    EXPECT_EQ(wrong, 1);
    EXPECT_EQ(c.ItemCounts, (std::vector<int>{0, 0, 0, 0}));
    b.f.Run(2.1f);
    EXPECT_EQ(c.Screen(), 0);
    // The count is right this time but the only machine is busy. Screen 3 is not a wrong answer:
    // no false verdict is raised, and the counts stay so that they need not be entered again.
    b.machines[0]->isInUse = true;
    c.AddCount(0);
    c.Enter();
    EXPECT_EQ(c.Screen(), 3) << "full";
    EXPECT_EQ(c.ItemCounts, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(wrong, 1);
    b.f.Run(2.1f);
    EXPECT_EQ(c.Screen(), 0);
    EXPECT_FALSE(t->isDiTerimaLaundry);
}

TEST(Cashier, ReceiptIsOnlyForTheTenantWhoWasInFront) {
    BusinessFixture b;
    // Both machines are free, so a missing payment can only come from the tenant having left and
    // not from a full laundry.
    b.AddLaundry({kDefaultMachineKey, kDefaultMachineKey});
    Ref<Tenant> t = b.AtLaundry({1, 0, 0, 0});
    b.SetMoney(0);
    Cashier& c = *b.cashier;
    c.AddCount(0);
    c.Enter();
    ASSERT_EQ(c.Screen(), 1);
    t->ChangeStateToIdleDiRuanganKosan();  // he gives up during the receipt
    // Runs past the end of the receipt, the moment at which payment and machine would otherwise be
    // given.
    b.f.Run(2.6f);
    EXPECT_EQ(b.MoneyNow(), 0);
    EXPECT_FALSE(b.machines[0]->isInUse || b.machines[1]->isInUse) << "nobody was given a machine";
}

TEST(Cashier, ButtonsAreReachedByARayOfTenUnits) {
    BusinessFixture b;
    b.AddLaundry({kDefaultMachineKey});
    struct Case {
        float distance;
        int expected;
    } cases[] = {{9.5f, 1}, {10.5f, 0}};
    for (const Case& k : cases) {
        auto* go = engine::Runtime::Current().CreateGameObject("Plus");
        go->transform().SetPosition({50, 1, 50 + k.distance});
        auto& col = go->AddComponent<engine::BoxCollider>();
        col.size = {1, 1, 0.2f};
        auto& button = go->AddComponent<CashierButton>();
        int clicks = 0;
        button.OnClicked.Add([&] { ++clicks; });
        b.cashier->Buttons = {&button};
        b.s.h.Step(2);
        b.cashier->ClickAlongRay({50, 1, 50}, {0, 0, 1});
        EXPECT_EQ(clicks, k.expected) << k.distance;
        engine::Destroy(go);
        b.s.h.Step(1);
    }
}

}  // namespace
}  // namespace griya::test
