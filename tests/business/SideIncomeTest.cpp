// Side-income objects: the registry's restore 2 s in (in saved order, an early save keeping
// what is still waiting, entries it cannot rebuild kept in the save), visits (one visitor per
// object, paid once as the walk back starts, no pick-up meanwhile, a visitor served once in
// its life), picking up, and the status list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "business/sideincome/SideIncomeInteractor.h"
#include "business/sideincome/SideIncomeMenu.h"
#include "core/core/InGameCurrencyExtension.h"
#include "engine/ui/Text.h"
#include "tests/business/SideIncomeFixture.h"

namespace griya::test {
namespace {

using Solvane::Core::Extensions::InGameCurrencyExtension;
using Solvane::Data::OtherData;
using Solvane::Data::SideIncomeObjectData;

// Builds one saved entry, with the yaw in degrees turned into a rotation about the vertical axis.
// The position is stored unchecked, so a test can pass a NaN coordinate and see what the restore
// does with it.
SideIncomeObjectData Entry(const std::string& key, engine::Vec3 p, float yaw = 0.0f) {
    SideIncomeObjectData e;
    e.keyData = key;
    e.position = p;
    e.rotation = engine::math::Euler(0.0f, yaw, 0.0f);
    return e;
}

// Asks the runtime for the components in the scene, not the manager for its list, so a test can
// tell an object that exists from one that is merely recorded.
std::vector<SideIncomeObject*> Live() {
    return engine::Runtime::Current().FindObjectsOfType<SideIncomeObject>();
}

TEST(SideIncomeRegistry, RestoresInSavedOrderTwoSecondsInAndKeepsWhatItCannotRebuild) {
    BootedState b;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SideIncomeWorld w(b, [&](OtherData& o) {
        // The two good entries stand first and last with the bad ones between them. A restore that
        // stopped at its first failure would lose SideIncome_Arcade, and the size check below
        // would see 1 instead of 2.
        o.sideIncomeObjectData = {Entry("SideIncome_Minuman", {2, 0, 3}, 90.0f), Entry("SideIncome_Hilang", {0, 0, 0}),
                                  Entry("SideIncome_Jajanan", {nan, 0, 1}), Entry("SideIncome_Arcade", {-2, 0, 5})};
    });
    // The fixture has already run one frame, so 1.8 s stays short of the 2 s delay, and the
    // further 0.4 s below goes past it to about 2.2 s.
    b.s.h.RunSeconds(1.8f);
    EXPECT_TRUE(Live().empty()) << "nothing before 2 s";
    EXPECT_FALSE(w.manager->Restored());
    b.s.h.RunSeconds(0.4f);
    ASSERT_TRUE(w.manager->Restored());
    const auto& cur = w.manager->currentSideIncomeObjects;
    // This check is fatal because cur[0] and cur[1] are read right after it and would be out of
    // range on a shorter list.
    ASSERT_EQ(cur.size(), 2u);
    EXPECT_EQ(cur[0].keyData, "SideIncome_Minuman");
    EXPECT_EQ(cur[1].keyData, "SideIncome_Arcade");
    const engine::Transform& first = cur[0].obj->transform();
    EXPECT_NEAR(first.position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(first.position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(first.eulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(b.s.h.LogContains("SideIncome_Hilang not restored (unknown key)"));
    EXPECT_TRUE(b.s.h.LogContains("SideIncome_Jajanan not restored (its pose is not finite)"));
    // The loaded list still counts the failed entries: 2 rebuilt plus 2 kept.
    EXPECT_EQ(w.manager->loadedData.size(), 4u);
    // The next save keeps the two it could not rebuild.
    w.Place("SideIncome_Fotokopi", {6, 0, 6});
    // Placing the object is what triggers this save. Live objects come first in list order, two
    // restored and one new, then the two failed entries in their saved order, which gives the 5 in
    // the log line.
    EXPECT_EQ(w.SavedKeys(), (std::vector<std::string>{"SideIncome_Minuman", "SideIncome_Arcade", "SideIncome_Fotokopi",
                                                        "SideIncome_Hilang", "SideIncome_Jajanan"}));
    EXPECT_TRUE(b.s.h.LogContains("SAVE SIDE INCOME OBJ: 5"));
}

// If a save during the 2 s wait wrote just the live objects, it would wipe the entries that are
// still to be rebuilt. The test places an object at 0.5 s to force such a save.
TEST(SideIncomeRegistry, ASaveBeforeTheRestoreKeepsTheWaitingEntries) {
    BootedState b;
    SideIncomeWorld w(b, [](OtherData& o) {
        SideIncomeObjectData noTurn = Entry("SideIncome_Arcade", {-2, 0, 5});
        // A quaternion of length zero cannot be normalised and describes no rotation, so the
        // restore has to put a usable one in its place.
        noTurn.rotation = Solvane::Data::QuaternionData();  // all zero, as a record made without one
        o.sideIncomeObjectData = {Entry("SideIncome_Minuman", {2, 0, 3}), noTurn};
    });
    b.s.h.RunSeconds(0.5f);
    SideIncomeObject* early = w.Place("SideIncome_Jajanan", {5, 0, 5});
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(w.SavedKeys(), (std::vector<std::string>{"SideIncome_Jajanan", "SideIncome_Minuman", "SideIncome_Arcade"}));
    b.s.h.RunSeconds(2.0f);
    EXPECT_EQ(Live().size(), 3u);
    // Index 2 is the Arcade: the early Jajanan took index 0, and the restore appended Minuman and
    // Arcade behind it.
    const engine::Quat q = w.manager->currentSideIncomeObjects[2].obj->transform().rotation();
    // The sign of w is dropped because q and -q are the same rotation; a magnitude of 1 means no
    // turn.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f) << "a zero rotation is no turn";
    w.manager->Save();
    // The same three keys show that the restored entries now count as live objects and are not
    // written a second time as waiting ones.
    EXPECT_EQ(w.SavedKeys(), (std::vector<std::string>{"SideIncome_Jajanan", "SideIncome_Minuman", "SideIncome_Arcade"}));
    // Removing what is not listed warns and changes nothing.
    SideIncomeObject* stray = engine::content::Instantiate(w.Item("SideIncome_Arcade").SideIncomeObject)
                                  ->GetComponent<SideIncomeObject>();
    // The stray was instantiated without Placed(), so the manager has no record of it although it
    // exists in the scene.
    w.manager->Remove(*stray);
    EXPECT_TRUE(b.s.h.LogContains("GA ADA,. KOK DIREMOVE?"));
    EXPECT_EQ(w.manager->currentSideIncomeObjects.size(), 3u);
}

TEST(SideIncomeVisit, PaysOnceAsTheWalkBackStartsAndHoldsThePickUpMeanwhile) {
    BootedState b;
    SideIncomeWorld w(b);
    // Goes past the 2 s restore first, so the object placed next is not mixed up with it.
    b.s.h.RunSeconds(2.1f);
    SideIncomeObject* obj = w.Place("SideIncome_Minuman", {0, 0, 0});
    ASSERT_NE(obj, nullptr);
    CustomerAI_AdditionForSideIncome* npc = w.Visitor({3, 0, 2});
    engine::Ref<CustomerAI_AdditionForSideIncome> npcRef = npc;
    BusinessFixture::SetMoney(10000);
    ASSERT_TRUE(b.s.h.RunUntilGameTime([&] { return obj->hasCustomer; }, 5.0f));
    EXPECT_FALSE(npc->gameObject().activeSelf()) << "the visitor is away, shown by the stand-in";
    EXPECT_TRUE(obj->customerInteractor->gameObject().activeSelf());
    // No pick-up while in use.
    obj->Interact();
    EXPECT_TRUE(b.s.h.LogContains("Cannot Be Picked"));
    // Two frames give a wrongly accepted pick-up time to show before the live objects and saved
    // keys are counted.
    b.s.h.Step(2);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(w.SavedKeys().size(), 1u);
    // Stops at the first change of the wallet, so the exact check after it catches the payment at
    // the moment it is made: 10000 + 4000.
    ASSERT_TRUE(b.s.h.RunUntilGameTime([&] { return BusinessFixture::MoneyNow() != 10000; }, 30.0f));
    EXPECT_EQ(BusinessFixture::MoneyNow(), 10000 + 4000);
    EXPECT_TRUE(obj->hasCustomer) << "paid as the walk back starts, before the visitor is back";
    EXPECT_FALSE(npc->gameObject().activeSelf());
    ASSERT_TRUE(b.s.h.RunUntilGameTime([&] { return !obj->hasCustomer; }, 30.0f));
    EXPECT_EQ(BusinessFixture::MoneyNow(), 14000);
    EXPECT_TRUE(npc->gameObject().activeSelf());
    EXPECT_FALSE(npc->isAbleToAttractBySideIncomeObject);
    EXPECT_TRUE(obj->isAbleToPick);
    EXPECT_FALSE(obj->customerInteractor->gameObject().activeSelf());
    EXPECT_EQ(obj->customerInteractor->lagiNgapain, "ARRIVED To Origin Obj_B");
    // A served visitor is never drawn again; a late end does not pay again.
    b.s.h.RunSeconds(10.0f);
    // Ends the finished visit a second time by hand. Neither the wallet nor visitsPaid may move.
    obj->FinishInteracting();
    EXPECT_EQ(BusinessFixture::MoneyNow(), 14000);
    EXPECT_EQ(obj->visitsPaid, 1);
}

TEST(SideIncomeVisit, OverlappingObjectsServeDifferentVisitors) {
    BootedState b;
    SideIncomeWorld w(b);
    b.s.h.RunSeconds(2.1f);
    SideIncomeObject* a = w.Place("SideIncome_Jajanan", {0, 0, 0});
    SideIncomeObject* c = w.Place("SideIncome_Arcade", {2, 0, 0});
    // Each visitor is equally far from both objects (1 along x, 3 along z), so distance gives
    // neither object a claim to one of them.
    auto* n1 = w.Visitor({1, 0, 3}, "Satu");
    auto* n2 = w.Visitor({1, 0, -3}, "Dua");
    BusinessFixture::SetMoney(0);
    ASSERT_TRUE(b.s.h.RunUntilGameTime([&] { return a->hasCustomer && c->hasCustomer; }, 8.0f));
    EXPECT_NE(a->npcCustomerInteracted.get(), c->npcCustomerInteracted.get());
    ASSERT_TRUE(b.s.h.RunUntilGameTime([&] { return !a->hasCustomer && !c->hasCustomer; }, 30.0f));
    EXPECT_FALSE(n1->isAbleToAttractBySideIncomeObject);
    EXPECT_FALSE(n2->isAbleToAttractBySideIncomeObject);
    // One visit to each object: 2000 for the Jajanan and 9000 for the Arcade.
    EXPECT_EQ(BusinessFixture::MoneyNow(), 2000 + 9000);
}

TEST(SideIncomePickUp, HandsTheItemToTheHolderOrStays) {
    BootedState b;
    SideIncomeWorld w(b);
    b.s.h.RunSeconds(2.1f);
    SideIncomeObject* obj = w.Place("SideIncome_Fotokopi", {0, 0, 0});
    ASSERT_NE(obj, nullptr);
    obj->Interact();
    b.s.h.Step(1);
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(w.SavedKeys().empty()) << "the pick-up saved at once";
    ASSERT_NE(w.holder->currentItemDataHeld, nullptr);
    EXPECT_EQ(w.holder->currentItemDataHeld->Key, "SideIncome_Fotokopi");
    // Holding already: the next object stays.
    SideIncomeObject* second = w.Place("SideIncome_Jajanan", {4, 0, 0});
    // The holder still has the Fotokopi from the first pick-up, so this one must be refused and
    // leave both the scene and the save as they are.
    second->Interact();
    b.s.h.Step(1);
    EXPECT_TRUE(b.s.h.LogContains("Not Success Pick"));
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_EQ(w.SavedKeys().size(), 1u);
    // Leaving the area gives the held unit back to the storage.
    EXPECT_EQ(w.Stored("SideIncome_Fotokopi"), 0);
    // The count is 0 while the unit is in the holder's hands and 1 after leaving, so the unit is
    // neither lost nor counted twice.
    w.holder->OnExitSideIncomeArea();
    EXPECT_EQ(w.Stored("SideIncome_Fotokopi"), 1);
}

TEST(SideIncomeMenuList, RowsInOrderAndTheEstimatedTotal) {
    BootedState b;
    SideIncomeWorld w(b);
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* go = engine::NewGameObject("SideIncomeMenu");
    auto& menu = go->AddComponent<SideIncomeMenu>();
    menu.uiItemTemplate = engine::content::Prefab::Find("UISideIncomeItemStatus");
    auto& total = engine::NewGameObject("Total", &go->transform())->AddComponent<engine::ui::Text>();
    menu.textAmountTotalRentPrice = &total;
    rt.EndBatch();
    b.s.h.RunSeconds(2.1f);
    menu.Show();
    EXPECT_TRUE(menu.listItemU.empty());
    EXPECT_EQ(total.text, "Total Estimasi Pendapatan: " + InGameCurrencyExtension::ToMoney(int64_t{0}));
    menu.Close();
    w.Place("SideIncome_Arcade", {0, 0, 0});
    // The flag is set by hand, since no visitor exists in this test; it makes the second row
    // differ from the idle first one.
    w.Place("SideIncome_Jajanan", {4, 0, 0})->hasCustomer = true;
    menu.Show();
    ASSERT_EQ(menu.listItemU.size(), 2u);
    EXPECT_EQ(menu.listItemU[0]->textNameSideIncomeObj->text, "Mesin Arcade");
    EXPECT_EQ(menu.listItemU[0]->textStatusUseSideIncomeObj->text, "Idle");
    EXPECT_EQ(menu.listItemU[1]->textStatusUseSideIncomeObj->text, "In Use");
    EXPECT_EQ(menu.listItemU[1]->textStatusBrokenSideIncomeObj->text, "Not Broken");
    EXPECT_EQ(menu.listItemU[1]->textAmountSideIncomeObj->text, InGameCurrencyExtension::ToMoney(2000));
    // The total is 9000 + 2000, so the idle object counts as much as the one in use.
    EXPECT_EQ(total.text, "Total Estimasi Pendapatan: " + InGameCurrencyExtension::ToMoney(int64_t{11000}));
}

}  // namespace
}  // namespace griya::test
