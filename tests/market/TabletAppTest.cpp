// The tablet shell and the market app: locks, placing a brand, buying kiosks and the cinema,
// the kiosk panel, early ends, moves and the slot numbering.
#include <gtest/gtest.h>

#include "tests/market/MarketFixture.h"

namespace griya::test {
namespace {

// Records the notifications an app receives.
class ProbeApp : public TabletApp {
public:
    // Both probes append to the one string the test owns, so the order of closes and opens across
    // two apps can be read from a single value. It must be set before a notification arrives, as
    // the handlers dereference it unchecked.
    std::string* log = nullptr;
    std::string tag;
    void OnAppOpen() override { *log += "+" + tag; }
    void OnAppClose() override { *log += "-" + tag; }
};

// Runs the bare shell without a market. The log grows as the test goes on, so later expectations
// repeat the earlier part and a stray notification in between shows up as a difference.
TEST(TabletShell, LockedAppKeepsTheTabletOpenAndOpenAlwaysLandsHome) {
    Harness h;
    Instance::Clear();
    engine::Log::StartCapture();
    std::string log;
    auto& rt = engine::Runtime::Current();
    // The objects are added and their fields filled between BeginBatch and EndBatch, so the tablet
    // has its home menu and app list by the time the batch ends.
    rt.BeginBatch();
    auto* go = engine::NewGameObject("Tablet");
    auto& tablet = go->AddComponent<Tablet>();
    auto* home = engine::NewGameObject("Home", &go->transform());
    tablet.HomeMenu = engine::Ref<engine::GameObject>(home);
    ProbeApp* apps[2];
    for (int i = 0; i < 2; ++i) {
        auto* screen = engine::NewGameObject("Screen", &go->transform());
        apps[i] = &go->AddComponent<ProbeApp>();
        apps[i]->log = &log;
        apps[i]->tag = i == 0 ? "A" : "B";
        apps[i]->AppScreen = engine::Ref<engine::GameObject>(screen);
        tablet.Apps.emplace_back(apps[i]);
    }
    rt.EndBatch();
    EXPECT_EQ(Instance::Get<Tablet>(), &tablet);
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    auto* layout = engine::NewGameObject("Layout", &home->transform());
    tablet.HomeLayout = engine::Ref<engine::Transform>(&layout->transform());
    tablet.AppShortcutTemplate = engine::content::Prefab::Find("TabletShortcut");
    apps[0]->AppName = "Pasar";
    tablet.OpenApp(apps[0]);
    EXPECT_EQ(log, "") << "not while the tablet is closed";
    tablet.Open();
    // Traced: the first call adds "+A", the repeated one adds nothing, and opening B adds "-A" and
    // then "+B". An app that keeps state between its notifications relies on this order.
    tablet.OpenApp(apps[0]);
    tablet.OpenApp(apps[0]);
    tablet.OpenApp(apps[1]);
    EXPECT_EQ(log, "+A-A+B") << "A closes before B opens; a second open of A is ignored";
    EXPECT_EQ(tablet.CurrentApp.get(), apps[1]);
    EXPECT_FALSE(home->activeSelf());
    EXPECT_FALSE(apps[0]->AppScreen->activeSelf());
    // The lock is tested from both sides, through the tablet and through the app itself. Either
    // refusal has to leave the app open, and the log line tells a refusal from a call that did
    // nothing.
    apps[1]->Locked = true;
    tablet.Close();
    apps[1]->Close();
    EXPECT_TRUE(tablet.Active);
    EXPECT_TRUE(apps[1]->IsOpened);
    EXPECT_TRUE(h.LogContains(Tablet::kLockedLine));
    tablet.Open();  // the lock does not hold against Open, which lands home
    EXPECT_EQ(log, "+A-A+B-B");
    EXPECT_TRUE(home->activeSelf());
    // Going home twice builds the shortcuts twice. The step comes before the count so that the
    // discarded set can go; two apps must then leave two children, not four.
    tablet.OpenHome();
    tablet.OpenHome();
    h.Step(1);
    ASSERT_EQ(layout->transform().childCount(), 2) << "one shortcut per app, old ones gone";
    EXPECT_EQ(layout->transform().GetChild(0)->GetChild(1)->gameObject().GetComponent<engine::ui::Text>()->text, "Pasar");
    // Children follow the order of Apps, so index 1 is B's shortcut. Invoking onClick goes through
    // the listener bound to the button instead of calling OpenApp directly.
    layout->transform().GetChild(1)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(tablet.CurrentApp.get(), apps[1]) << "a shortcut opens its app";
    tablet.CloseApp(apps[1]);
    // Cuts off what the shortcut round added, so the last comparison covers A's round alone. B has
    // to be closed by now, otherwise opening A would put "-B" behind the cut.
    log.resize(std::string("+A-A+B-B").size());
    apps[1]->Locked = false;
    tablet.OpenApp(apps[0]);
    tablet.Close();
    EXPECT_EQ(log, "+A-A+B-B+A-A") << "one close for every open";
    EXPECT_FALSE(tablet.Active);
}

struct AppTest : ::testing::Test {
    // The body runs after the member m has been built, so a test starts at a balance of 0 whatever
    // the market's setup did to it.
    AppTest() { Money::Set(0); }
    // Places a brand through the app: returns what onFinished said (-1: not yet).
    int Place(const std::string& brand, float days = 10.0f, int price = 1000000) {
        PasarKiosRentData rent;
        rent.TotalRentTime = rent.RemainingRentTime = days;
        rent.RentPrice = price;
        rent.SellTax = 9.5f;
        // Reset before the call, because a refusal reports back inside TryAssignKios. A reset
        // after it would wipe that answer and Place would return -1 instead of 0.
        finished = -1;
        // The callback writes to a member, not to a local of Place, since a successful placement
        // ends on a later slot click, when Place has long returned.
        m.app->TryAssignKios(m.Brand(brand), rent, [this](bool done) { finished = done ? 1 : 0; });
        return finished;
    }
    MarketFixture m;
    int finished = -1;
};

TEST_F(AppTest, PlacingLocksTheAppUntilAFreeCleanKioskIsPicked) {
    // The result -1 means that the request is pending: the app has taken the brand but waits for a
    // slot click. Until then the lock guards the placement against Close and the main panel.
    EXPECT_EQ(Place("Brand_KopiSenja"), -1);
    EXPECT_TRUE(m.tablet->Active) << "the app opens the tablet for the placement";
    EXPECT_EQ(m.tablet->CurrentApp.get(), m.app);
    EXPECT_TRUE(m.app->Locked);
    EXPECT_TRUE(m.app->AssigningKios);
    EXPECT_EQ(m.app->currentFloor, 0);
    m.tablet->Close();
    EXPECT_TRUE(m.tablet->Active) << "a locked app keeps the tablet open";
    m.app->OpenMainPanel();
    EXPECT_EQ(m.app->currentFloor, 0) << "the main panel is refused while placing";
    // A dirty kiosk is refused with "Kotor" and nothing is placed.
    m.building->UnlockKios(0, 2, true);
    m.K(0, 2).SpawnTrashes();
    // The refused click must not end the placement: finished stays at -1 and the app goes on
    // waiting, which is why the next click on a clean kiosk still places the same brand.
    m.app->OnRoomSlotClicked(0, 2);
    EXPECT_EQ(m.LastTitle(), "Kotor");
    EXPECT_EQ(m.LastText(), "Kios ini kotor, bersihkan kios terlebih dahulu untuk memulai sewa selanjutnya.");
    EXPECT_FALSE(m.K(0, 2).Occupied());
    EXPECT_EQ(finished, -1);
    m.app->OnRoomSlotClicked(0, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(m.K(0, 1).Occupied());
    // The tax of 9.5 set in Place has to arrive in the saved record of floor 0, kiosk 1. This
    // shows that the terms travel with the placement and are not replaced by defaults.
    EXPECT_FLOAT_EQ(m.data->Floors[0].Kios[1].RentData.SellTax, 9.5f);
    EXPECT_FALSE(m.app->Locked);
    m.tablet->Close();
    EXPECT_FALSE(m.tablet->Active);
}

TEST_F(AppTest, PlacementIsRefusedAtOnceWithoutAFreeCleanKiosk) {
    // Kiosks 0 and 1 are the open ones on floor 0 of this market, so taking both leaves no target.
    // The answer 0 then comes at once, with no popup and without opening the tablet.
    m.building->AssignKios(0, 0, m.Brand("Brand_KopiSenja"), true);
    m.building->AssignKios(0, 1, m.Brand("Brand_PulsaJaya"), true);
    EXPECT_EQ(Place("Brand_BatikNusantara"), 0);
    EXPECT_FALSE(m.tablet->Active);
    EXPECT_EQ(m.Last(), nullptr);
}

TEST_F(AppTest, ReopeningTheTabletCancelsThePlacement) {
    Place("Brand_KopiSenja");
    // Open lands on the home menu even when an app is locked, so it closes the market app. The
    // waiting callback must hear false, or its caller would wait for a placement that can no
    // longer happen.
    m.tablet->Open();
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(m.app->Locked);
    EXPECT_FALSE(m.app->AssigningKios);
}

TEST_F(AppTest, KiosPriceAndTheShortfall) {
    m.tablet->Open();
    m.tablet->OpenApp(m.app);
    m.app->OpenFloorPanel(0);
    // One below the price. The popup still asks, because the balance is tested on confirmation:
    // the first Press brings up the failure popup, and neither the money nor the kiosk changes.
    Money::Set(576606 - 1);
    m.app->UnlockAnyKiosOnCurrentFloor();
    EXPECT_EQ(m.LastTitle(), "Buka Kios");
    EXPECT_EQ(m.LastText(), "Buka kios baru di lantai 1 seharga 576.606  ZR");
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(m.LastTitle(), "Gagal");
    EXPECT_EQ(m.LastText(), "Gagal membuka kios baru di lantai 1. Uangmu tidak cukup!");
    EXPECT_EQ(m.Last()->confirmText, "Top-Up Yuk!");
    EXPECT_EQ(Money::Main().Balance(), 576605);
    EXPECT_FALSE(m.K(0, 2).Unlocked());
    // A balance equal to the price is enough and ends at exactly 0. The kiosk that opens is number
    // 2, the first closed one after 0 and 1.
    Money::Set(576606);
    m.app->UnlockAnyKiosOnCurrentFloor();
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(Money::Main().Balance(), 0);
    EXPECT_TRUE(m.K(0, 2).Unlocked());
}

TEST_F(AppTest, NothingIsAskedOrChargedForAKiosTheBuildingWouldRefuse) {
    // Far more than the 576,606 a kiosk costs in the test above, so a missing popup comes from the
    // refusal and not from a shortage of money.
    Money::Set(5000000);
    struct Case {
        const char* what;
        std::function<void()> tap;
    } cases[] = {
        {"the cinema while its floor has no record", [&] { m.app->TryUnlockBioskop(4, 8); }},
        {"a slot beyond the floor's kiosks", [&] { m.app->TryUnlockRoom(0, 12); }},
        {"a kiosk already open", [&] { m.app->TryUnlockRoom(0, 1); }},
    };
    for (const auto& c : cases) {
        // Empties the list of shown popups before the tap, so that Last() returning null speaks
        // for this case alone and not for an earlier one.
        m.ClearShown();
        c.tap();
        EXPECT_EQ(m.Last(), nullptr) << c.what;
    }
    // A popup that was asked while the kiosk could open, confirmed after it was opened anyway.
    m.app->TryUnlockRoom(0, 3);
    // Opens the kiosk behind the waiting popup. Confirming must check again whether the kiosk can
    // still be opened before taking money, or the player would pay for one that is open already.
    m.building->UnlockKios(0, 3, true);
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(Money::Main().Balance(), 5000000);
}

TEST(MarketApp, CinemaOpensItsRecordOnTheTopFloor) {
    // The setup lambda adds floors 1 to 4 and counts five as unlocked, because the cinema needs a
    // record of its floor, index 4. Without that record the same tap is refused, as the test above
    // shows.
    MarketFixture top([](PasarData& d) {
        for (int f = 1; f < 5; ++f) d.Floors.emplace_back(f);
        d.UnlockedFloors = 5;
    });
    Money::Set(1000);
    top.app->TryUnlockBioskop(4, 8);
    EXPECT_EQ(top.LastTitle(), "Buka Bioskop");
    EXPECT_EQ(top.LastText(), "Buka area bioskop seharga 1.000  ZR");
    EXPECT_TRUE(top.Press());
    EXPECT_EQ(Money::Main().Balance(), 0);
    EXPECT_TRUE(top.building->BioskopKios->Unlocked());
    // Two numberings meet here: the tap names slot 8, while the cinema is found as kiosk 6 of
    // floor 4. Mixing them up would look up the wrong kiosk.
    EXPECT_EQ(top.building->SceneKios(4, 6), top.building->BioskopKios.get());
    top.app->TryUnlockBioskop(4, 8);
    EXPECT_EQ(top.LastTitle(), "Buka Bioskop") << "asked once only";
    // The title alone would still match the first popup, so the count of 1 is what proves that the
    // second tap asked nothing.
    EXPECT_EQ(top.ShownPopups().size(), 1u);
}

TEST_F(AppTest, KioskPanelShowsTheRentAndReturnsWhenItEnds) {
    m.Rent(0, 0, "Brand_KopiSenja", 12.0f, 2500000, 7.25f);
    m.tablet->Open();
    m.tablet->OpenApp(m.app);
    // Builds loose labels for the panel's text fields. They are assigned before the panel opens,
    // so that opening it has somewhere to write.
    auto text = [](const char* name) {
        auto* go = engine::NewGameObject(name);
        return engine::Ref<engine::ui::Text>(&go->AddComponent<engine::ui::Text>());
    };
    m.app->RoomPanel_TotalRent = text("Total");
    m.app->RoomPanel_RemainingRent = text("Remaining");
    m.app->RoomPanel_SellTax = text("Tax");
    m.app->RoomPanel_RentPrice = text("Price");
    m.app->OpenFloorPanel(0);
    m.app->OnRoomSlotClicked(0, 0);
    EXPECT_EQ(m.app->currentRoom, 0);
    EXPECT_EQ(m.app->RoomPanel_TotalRent->text, "12.0");
    EXPECT_EQ(m.app->RoomPanel_SellTax->text, "7.25%");
    EXPECT_EQ(m.app->RoomPanel_RentPrice->text, "2.500.000  ZR");
    // The total is written on opening with one decimal, "12.0". After a frame the remaining time
    // reads "12.00", as one frame takes too little off 12 days to show in two decimals.
    m.f.h.Step(1);
    EXPECT_EQ(m.app->RoomPanel_RemainingRent->text, "12.00") << "two decimals while the panel is open";
    // Ends the rent while its panel is showing. The app has to drop both the room index and the
    // kiosk reference, or later panel actions would work on a kiosk without a tenant.
    m.K(0, 0).EndRent();
    EXPECT_EQ(m.app->currentRoom, -1) << "back to the floor panel";
    EXPECT_EQ(m.app->CurrentOpenedKios.get(), nullptr);
}

TEST_F(AppTest, FloorButtonsOnlyReachOpenedFloors) {
    auto button = [](const char* name) {
        return engine::Ref<engine::ui::Button>(&engine::NewGameObject(name)->AddComponent<engine::ui::Button>());
    };
    m.app->FloorPanel_UpperFloorBtn = button("Up");
    m.app->FloorPanel_LowerFloorBtn = button("Down");
    m.app->OpenFloorPanel(0);
    EXPECT_FALSE(m.app->FloorPanel_UpperFloorBtn->interactable) << "only floor 1 is open";
    EXPECT_FALSE(m.app->FloorPanel_LowerFloorBtn->interactable);
    m.building->UnlockFloor(1, true);
    // The panel is opened again after the unlock, so the check rests on a fresh opening and not on
    // the buttons following the change live.
    m.app->OpenFloorPanel(0);
    EXPECT_TRUE(m.app->FloorPanel_UpperFloorBtn->interactable);
    m.app->UpperFloor();
    EXPECT_EQ(m.app->currentFloor, 1);
    EXPECT_FALSE(m.app->FloorPanel_UpperFloorBtn->interactable);
    EXPECT_TRUE(m.app->FloorPanel_LowerFloorBtn->interactable);
}

TEST_F(AppTest, EarlyEndAsksTwiceAndPaysNothing) {
    m.Rent(0, 0, "Brand_KopiSenja", 12.0f, 2500000);
    m.tablet->Open();
    m.tablet->OpenApp(m.app);
    m.app->OpenFloorPanel(0);
    m.app->OnRoomSlotClicked(0, 0);
    // The first popup carries the brand's icon, and its yes merely leads to the second. Only the
    // second yes ends the rent, which is why the kiosk is checked in between.
    m.app->EndCurrentKiosRent();
    EXPECT_EQ(m.LastTitle(), "Hentikan Sewa");
    EXPECT_EQ(m.Last()->kind, "Popup_Icon_Button");
    EXPECT_EQ(m.Last()->icon, "Icon_Brand_KopiSenja");
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(m.LastTitle(), "Konfirmasi");
    EXPECT_TRUE(m.K(0, 0).Occupied()) << "not before the second yes";
    EXPECT_TRUE(m.Press());
    EXPECT_FALSE(m.K(0, 0).Occupied());
    EXPECT_TRUE(m.K(0, 0).Dirty());
    // The balance stays at the 0 set by the fixture: the 2,500,000 agreed for the rent is not paid
    // out on an early end, and the kiosk is left dirty.
    EXPECT_EQ(Money::Main().Balance(), 0);
}

TEST_F(AppTest, MoveKeepsTheTermsAndFreesTheOldKiosk) {
    m.Rent(0, 0, "Brand_KopiSenja", 12.0f, 2500000, 8.0f);
    m.K(0, 0).Purchase();
    const int tax = m.data->Floors[0].Kios[0].RentData.AccumulatedTax;
    // Guards the comparison further down: with no tax collected before the move, 0 would equal 0
    // and a lost amount would go unnoticed.
    ASSERT_GT(tax, 0);
    m.tablet->Open();
    m.tablet->OpenApp(m.app);
    m.app->OpenFloorPanel(0);
    m.app->OnRoomSlotClicked(0, 0);
    m.app->MoveCurrentKios();
    EXPECT_TRUE(m.app->MovingKios);
    EXPECT_TRUE(m.app->Locked);
    m.app->OnRoomSlotClicked(0, 1);
    const auto& moved = m.data->Floors[0].Kios[1];
    EXPECT_EQ(moved.AssignedKiosKey, "Brand_KopiSenja");
    EXPECT_FLOAT_EQ(moved.RentData.RemainingRentTime, 12.0f);
    EXPECT_EQ(moved.RentData.AccumulatedTax, tax);
    EXPECT_EQ(moved.RentData.RentPrice, 2500000);
    const auto& old = m.data->Floors[0].Kios[0];
    // The source record has to be emptied along with the move, otherwise one brand would stand in
    // two kiosks and its rent could run twice. Unlike an early end, no trash is left behind.
    EXPECT_TRUE(old.AssignedKiosKey.empty());
    EXPECT_EQ(old.RentData.RentPrice, 0);
    EXPECT_TRUE(old.Trashes.empty()) << "a move leaves the old kiosk free and clean";
    EXPECT_FALSE(m.app->MovingKios);
    // With every other kiosk taken there is nowhere to move to.
    m.app->OnRoomSlotClicked(0, 1);
    // Puts another brand into the kiosk the move has just freed. With 0 and 1 both taken again,
    // MoveCurrentKios must refuse with a popup instead of waiting for a pick that cannot succeed.
    m.K(0, 0).AssignKiosInfo(m.Brand("Brand_PulsaJaya"));
    m.app->OpenFloorPanel(0);
    m.app->OnRoomSlotClicked(0, 1);
    m.app->MoveCurrentKios();
    EXPECT_EQ(m.LastTitle(), "Pindah");
    EXPECT_EQ(m.LastText(), "Tidak bisa memindahkan kios, semua kios sudah penuh!");
}

TEST_F(AppTest, ARentThatRunsOutDuringAMoveCancelsIt) {
    PasarBuilding::WorldHourlySpeed = [] { return 2.5f; };
    m.Rent(0, 0, "Brand_KopiSenja", 0.5f, 2500000);
    m.tablet->Open();
    m.tablet->OpenApp(m.app);
    m.app->OpenFloorPanel(0);
    m.app->OnRoomSlotClicked(0, 0);
    m.app->MoveCurrentKios();
    ASSERT_TRUE(m.app->MovingKios);
    // The run outlasts the half day that is left, so the rent ends while the app is waiting for a
    // target slot. It has to be paid at its old kiosk and the move given up, lock included.
    EXPECT_TRUE(m.f.h.RunSeconds(31.0f, 0.25f));
    EXPECT_EQ(Money::Main().Balance(), 2500000) << "the rent was paid where it ran";
    EXPECT_FALSE(m.app->MovingKios);
    EXPECT_FALSE(m.app->Locked);
    // A click after the cancelled move must be an ordinary one. If the app had kept the old terms,
    // this would place a brand whose time is used up.
    m.app->OnRoomSlotClicked(0, 1);
    EXPECT_FALSE(m.K(0, 1).Occupied()) << "the spent rent does not land in another kiosk";
}

TEST(MarketApp, SlotsNumberPastHiddenSlotsAndTheCinemaSlotOnTheTopFloor) {
    MarketFixture top([](PasarData& d) {
        for (int f = 1; f < 5; ++f) d.Floors.emplace_back(f);
        d.UnlockedFloors = 5;
    });
    auto& app = *top.app;
    auto slot = [](int i) {
        auto* go = engine::NewGameObject("Slot_" + std::to_string(i));
        for (int c = 0; c < 4; ++c) engine::NewGameObject("Marker", &go->transform());
        return engine::Ref<engine::ui::Button>(&go->AddComponent<engine::ui::Button>());
    };
    for (int i = 0; i < 11; ++i) app.RoomSlots.push_back(slot(i));
    // Slots 6 and 7 are hidden on the top floor, and slot 10 belongs to the cinema, which exists
    // on that floor alone.
    app.TopFloorDisabledSlots = {app.RoomSlots[6], app.RoomSlots[7]};
    app.BioskopSlot = app.RoomSlots[10];
    app.OpenFloorPanel(0);
    EXPECT_EQ(app.SlotNumbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
    app.OpenFloorPanel(4);
    // Hidden slots take no number, so those after them move up by two: button 8 becomes 6, button
    // 9 becomes 7 and the cinema's button 10 becomes 8. On floor 0 the buttons keep their index
    // and the cinema's gets -1.
    EXPECT_EQ(app.SlotNumbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8}));
    Money::Set(1000);
    // Clicks the button itself, so the number bound to it is tested too. Button 10 has to pass on
    // 8, not its own index, for the cinema popup to appear.
    app.RoomSlots[10]->onClick.Invoke();
    EXPECT_EQ(top.LastTitle(), "Buka Bioskop") << "slot (4, 8) is the cinema's";
    EXPECT_TRUE(top.Press());
    EXPECT_TRUE(top.building->BioskopKios->Unlocked());
}

}  // namespace
}  // namespace griya::test
