// The shopper host and its states, row by row of the transition table, over a scripted agent
// and scripted table draws.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Time.h"
#include "market/shoppers/NpcPengunjungPosisiTangan.h"
#include "market/shoppers/TriggerKeluarEskalator.h"
#include "tests/market/ShopperFixture.h"

namespace griya::test {
namespace {

// Each case drives one shopper through its state machine without real navigation or chance: the
// scripted agent records destinations and reports an arrival when a test sets its flag, and
// scripted rolls or a replaced drawInt decide the choices. Make hands over a shopper that has not
// run yet, while Inside brings it past the front door to its first decision. A roll's script has
// to be queued before the frame or contact that takes the roll. An arrival is used up by whoever
// reads it first, so tests raise the flag again for each leg. Results are read from nameState, the
// last destination and the captured log.
constexpr const char* kKeliling = "NpcPengunjungStateKelilingMall";
constexpr const char* kSudut = "NpcPengunjungStateKeSudutMall";
constexpr const char* kToko = "NpcPengunjungStateSinggahDiToko";
constexpr const char* kBelanja = "NpcPengunjungStateBelanjaDiToko";
constexpr const char* kPulang = "NpcPengunjungStatePulangJalanKaki";

// ---- host ----------------------------------------------------------------------------------------

TEST(ShopperHost, WalkBlendFollowsTheAgentSpeed) {
    ShopperFixture s;
    auto [npc, agent] = s.Make();
    s.m.f.h.Step(3);  // the body (and its animator) is on one frame after start
    ASSERT_NE(npc->animation->animator.get(), nullptr);
    struct Case {
        // The blend moves in steps, not in proportion to speed: 0.5 and 4.0 both give 0.5, and
        // 4.01 gives 1.0. The closing zero row follows the fastest one, so a blend that failed to
        // drop back would show.
        float speed, blend;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {4.0f, 0.5f}, {4.01f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        agent->velocity = engine::Vec3(c.speed, 0, 0);
        // Called directly, with no frame stepped between setting the velocity and reading the
        // blend, so each row depends on its own speed alone.
        npc->SetLocomotionAnimationSpeed();
        EXPECT_FLOAT_EQ(npc->animation->GetBlendLocomotionSpeed(), c.blend) << "speed " << c.speed;
    }
}

// HasReachedDestination is a one-shot read: it answers true once per arrival and then false. Two
// waits alive at the same time would therefore steal arrivals from each other, which is why a
// cancelled wait has to stop reading.
TEST(ShopperHost, OnlyTheFirstCallerSeesAnArrivalAndACancelledWaitTakesNone) {
    ShopperFixture s;
    auto [npc, agent] = s.Make();
    s.m.f.h.Step(1);
    ASSERT_TRUE(ShopperFixture::In(*npc, "NpcPengunjungStateDatangMasukMall"));
    EXPECT_EQ(agent->Last(), s.Point("Gates/PintuDepan")->position()) << "walks to the front door";
    npc->ctsTaskMasukKeMall.Cancel();  // the walk in is called off; its wait must not take the arrival
    agent->arrived = true;
    // Two frames give a wait that survived the cancel time to act. It would change the state and
    // use up the arrival, and both the state check and the first read below would fail.
    s.m.f.h.Step(2);
    EXPECT_TRUE(ShopperFixture::In(*npc, "NpcPengunjungStateDatangMasukMall"));
    EXPECT_TRUE(npc->HasReachedDestination()) << "the arrival is still there for the next caller";
    EXPECT_FALSE(npc->HasReachedDestination()) << "and only once";
    agent->present = false;
    EXPECT_FALSE(npc->SetNpcDestionation(s.Point("Gates/PintuDepan"))) << "no agent: the move is refused";
}

// The shopper's current floor is left out of the candidates. From floor 2 in the range 1 to 3,
// only 1 and 3 remain; from floor 4, which lies outside the range, nothing is left out and all
// three can come up.
TEST(ShopperHost, RandomFloorStaysInTheEscalatorRange) {
    ShopperFixture s;
    auto [npc, agent] = s.Make();
    npc->minFloorTangga = 1;
    npc->maxFloorTangga = 3;
    struct Case {
        int current;
        std::set<int> expected;
        bool error;
    } cases[] = {{2, {1, 3}, false}, {4, {1, 2, 3}, false}, {5, {1}, true}, {0, {1}, true}, {1, {2, 3}, false}};
    for (const auto& c : cases) {
        std::set<int> seen;
        // Cleared per row because the log is counted per row; otherwise the error from floor 0
        // would also be counted for the floor 1 row after it.
        engine::Log::ClearCaptured();
        for (int draw = 0; draw < 3; ++draw) {
            // The upper bound is exclusive, so the draw is capped at hi - 1. With two candidates
            // the three draws give lo, lo + 1 and lo + 1, and with three they give lo, lo + 1 and
            // lo + 2, so every candidate is reached.
            npc->drawInt = [draw](int lo, int hi) { return std::min(lo + draw, hi - 1); };
            auto f = npc->GetRandomFloor(c.current);
            ASSERT_TRUE(f.has_value());
            seen.insert(*f);
        }
        EXPECT_EQ(seen, c.expected) << "floor " << c.current;
        EXPECT_EQ(s.m.f.h.LogCount("currentFloor harus antara 1 dan 5.") > 0, c.error) << "floor " << c.current;
    }
    // Both ends of the range are now floor 1, which is also the current floor, so no candidate is
    // left and the result is an empty optional rather than the same floor.
    npc->maxFloorTangga = 1;
    EXPECT_FALSE(npc->GetRandomFloor(1).has_value()) << "no other floor: none";
}

TEST(ShopperHost, GoesHomeByItsCarOrOnFootWhenTheCarIsGone) {
    for (bool carGone : {false, true}) {
        ShopperFixture s(true);
        // The market starts open so that closing it later is the event that sends the shopper
        // home.
        s.spawner->isPasarTutup = false;
        auto* carObject = engine::NewGameObject("Car");
        carObject->transform().SetPosition(engine::Vec3(60, 0, 36));
        auto& car = carObject->AddComponent<FakeCar>();
        // The door is the car's own transform, so the walk to the car is expected to end at
        // exactly (60, 0, 36).
        car.door = &carObject->transform();
        auto [npc, agent] = s.Make();
        npc->SetMobilNpc(&car);
        s.m.f.h.Step(1);
        if (carGone) {
            engine::Runtime::Current().Destroy(carObject);
            // This frame lets the removal finish before the market closes, so the shopper makes
            // its choice with the car already gone.
            s.m.f.h.Step(1);
        }
        // The shopper is destroyed at the end of its trip, after which the raw pointer must not be
        // used. The Ref reads false once its object is gone, so it is taken while the shopper
        // still exists.
        engine::Ref<NpcPengunjung> ref(npc);
        s.spawner->isPasarTutup = true;
        s.m.f.h.Step(1);
        EXPECT_EQ(npc->nameState, carGone ? kPulang : "NpcPengunjungStatePulangNaikMobil");
        EXPECT_EQ(agent->Last(), carGone ? s.Point("Gates/KeluarJalanKaki")->position() : engine::Vec3(60, 0, 36));
        // The closed flag stays set during these frames, so the state has to hold although the
        // condition that caused it is still true.
        s.m.f.h.Step(3);
        EXPECT_EQ(npc->nameState, carGone ? kPulang : "NpcPengunjungStatePulangNaikMobil") << "not switched again";
        agent->arrived = true;
        s.m.f.h.Step(2);
        EXPECT_FALSE(ref) << "gone after arriving";
        if (!carGone) {
            EXPECT_EQ(car.departures, 1) << "the car drives off once";
        }
    }
}

TEST(ShopperHost, ASecondPurchaseAddsNoSecondBasket) {
    ShopperFixture s;
    auto [npc, agent] = s.Make();
    // The hand transforms are not available right after start. The basket is parented to the right
    // hand, so the wait has to come before the first spawn.
    s.m.f.h.RunSeconds(2.5f);  // hands found
    ASSERT_NE(npc->posisiTangan->posisiTanganKanan.get(), nullptr);
    npc->SpawnKeranjangBelanja();
    auto* first = npc->modelKeranjang.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), npc->posisiTangan->posisiTanganKanan.get()) << "in the right hand";
    npc->SpawnKeranjangBelanja();
    EXPECT_EQ(npc->modelKeranjang.get(), first);
    // The pointer check alone would miss a second basket that was attached without being stored in
    // modelKeranjang; counting the hand's children catches it.
    EXPECT_EQ(npc->posisiTangan->posisiTanganKanan->childCount(), 1);
}

TEST(ShopperHost, NothingOfARemovedShopperRunsOn) {
    // Walking home (the 75 s retry pending) and buying (a wait that would switch on cancel).
    for (bool buying : {false, true}) {
        ShopperFixture s;
        s.Rent(0, 0);
        // With an empty script the roll yields nothing, so the shopper stays in the deciding state
        // and the test can put it into the state it needs.
        auto [npc, agent] = s.Inside({});
        if (buying) {
            // Set by hand because no kiosk contact happens here, and the buying state works on
            // currentToko.
            npc->currentToko = engine::Ref<Kios>(&s.m.K(0, 0));
            npc->ChangeStateToBelanjaDiToko();
        } else {
            npc->ChangeStateToPulangJalanKaki();
        }
        engine::Runtime::Current().Destroy(&npc->gameObject());
        s.m.f.h.Step(1);
        engine::Log::ClearCaptured();
        // Eighty seconds outlasts the 75 s walk-home retry, so a timer still running would log an
        // EnterState in this span. Frames of 0.25 s keep it to 320 steps.
        s.m.f.h.RunSeconds(80.0f, 0.25f);
        EXPECT_EQ(s.m.f.h.LogCount("EnterState"), 0u) << (buying ? "buying" : "walking home");
    }
}

// ---- states ------------------------------------------------------------------------------------

TEST(ShopperStates, ArrivesWalksInAndDecides) {
    ShopperFixture s;
    auto [npc, agent] = s.Make();
    // Queued before the arrival, because the roll is taken in the same frame in which the shopper
    // reaches the front door.
    s.Script("Keliling_Mall", {"Jalan_Ke_Sudut_Mall"});
    s.m.f.h.Step(1);
    // The walk-up state is entered and left within the first frame, so nameState never shows it to
    // the test and only the log proves it was passed. The deciding state is checked through the
    // log below for the same reason.
    EXPECT_TRUE(s.m.f.h.LogContains("EnterState NpcPengunjungStateDatangJalanKaki"));
    EXPECT_EQ(npc->nameState, "NpcPengunjungStateDatangMasukMall");
    agent->arrived = true;
    s.m.f.h.Step(1);
    EXPECT_EQ(npc->nameState, kSudut) << "front door reached, decided on a corner walk";
    EXPECT_TRUE(s.m.f.h.LogContains("EnterState NpcPengunjungStateKelilingMall"));
}

// In these cases the agent never reports an arrival, so only the fail-safe timer of the state can
// move the shopper on. Walking home is the exception in its outcome: it enters the same state
// again instead of going back to deciding.
TEST(ShopperStates, FailSafesMoveAStuckShopperOn) {
    struct Case {
        const char* what;
        // Brings a fresh shopper into the state under test. It is empty for the walk in, because
        // the first frame after Make already leads there.
        std::function<void(ShopperFixture&, NpcPengunjung&)> into;
        const char* state;
        float seconds;
        const char* after;
    };
    const Case cases[] = {
        {"walk in", [](ShopperFixture&, NpcPengunjung&) {}, "NpcPengunjungStateDatangMasukMall", 30, kKeliling},
        {"corner walk", [](ShopperFixture&, NpcPengunjung& n) { n.ChangeStateToJalanKeSudutMall(); }, kSudut, 30, kKeliling},
        {"WC", [](ShopperFixture&, NpcPengunjung& n) { n.ChangeStateToKeWc(); }, "NpcPengunjungStateKeWc", 30, kKeliling},
        {"escalator", [](ShopperFixture& s, NpcPengunjung& n) {
             s.m.building->UnlockFloor(1, true);
             // The escalator range is fixed when the shopper starts, so opening a floor afterwards
             // does not widen it. Raising the maximum by hand gives the escalator a floor to go
             // to.
             n.maxFloorTangga = 2;
             n.ChangeStateToNaikTangga();
         }, "NpcPengunjungStateNaikTangga", 60, kKeliling},
        {"walk home", [](ShopperFixture&, NpcPengunjung& n) { n.ChangeStateToPulangJalanKaki(); }, kPulang, 75, kPulang},
    };
    for (const auto& c : cases) {
        ShopperFixture s;
        auto [npc, agent] = s.Make();
        s.m.f.h.Step(1);
        c.into(s, *npc);
        ASSERT_EQ(npc->nameState, c.state) << c.what;
        const size_t moves = agent->destinations.size();
        // The two runs bracket the timer with 0.2 s on each side: a 30 s fail-safe must not have
        // fired at 29.8 s and must have fired by 30.2 s.
        s.m.f.h.RunSeconds(c.seconds - 0.2f);
        EXPECT_EQ(npc->nameState, c.state) << c.what << ": not before its time";
        // For the walk home the state before and after has the same name, so nameState proves
        // nothing. With the log cleared here, the EnterState line can only come from the timer
        // firing.
        engine::Log::ClearCaptured();
        s.m.f.h.RunSeconds(0.4f);
        EXPECT_EQ(npc->nameState, c.after) << c.what;
        EXPECT_TRUE(s.m.f.h.LogContains(std::string("EnterState ") + c.after)) << c.what;
        if (std::string(c.what) == "walk home") {
            EXPECT_GT(agent->destinations.size(), moves) << "starts out again";
        }
    }
}

TEST(ShopperStates, KioskContacts) {
    ShopperFixture s;
    s.Rent(0, 1);
    auto [npc, agent] = s.Inside({"Jalan_Ke_Sudut_Mall"});
    ASSERT_EQ(npc->nameState, kSudut);
    npc->OnTriggerEnter(s.KiosTrigger(0, 0));
    EXPECT_EQ(npc->nameState, kSudut) << "a kiosk without a renter is passed by";
    EXPECT_TRUE(s.m.f.h.LogContains("Kios tidak ada penjualnya"));
    // Being passed up after a roll does not put a kiosk on the visited list, so the next contact
    // with the same kiosk rolls again and can still lead inside.
    s.Script("Singgah_Di_Toko", {"Tidak_Masuk_Toko"});
    npc->OnTriggerEnter(s.KiosTrigger(0, 1));
    EXPECT_EQ(npc->nameState, kSudut) << "passed up after the roll";
    EXPECT_TRUE(npc->listVisitedToko.empty());
    s.Script("Singgah_Di_Toko", {"Masuk_Toko"});
    npc->OnTriggerEnter(s.KiosTrigger(0, 1));
    EXPECT_EQ(npc->nameState, kToko) << "entered at a later contact";
    ASSERT_EQ(npc->listVisitedToko.size(), 1u);
    EXPECT_EQ(npc->currentToko.get(), &s.m.K(0, 1));
    EXPECT_EQ(agent->Last(), s.m.K(0, 1).transform().position()) << "walks to the kiosk's own point";

    npc->ChangeStateToJalanKeSudutMall();
    // This roll would send the shopper in, so staying on the corner walk shows that the visited
    // list overrules it.
    s.Script("Singgah_Di_Toko", {"Masuk_Toko"});
    npc->OnTriggerEnter(s.KiosTrigger(0, 1));
    EXPECT_EQ(npc->nameState, kSudut) << "a kiosk visited before is passed by";
    EXPECT_TRUE(s.m.f.h.LogContains("Sudah pernah singgah di toko"));
}

TEST(ShopperStates, AKioskVisitLastsItsDrawnWholeSeconds) {
    // The duration is drawn from 4 up to but not including 15, so 4 and 14 are its two ends.
    for (int pick : {4, 14}) {
        ShopperFixture s;
        s.Rent(0, 1);
        auto [npc, agent] = s.Inside({"Jalan_Ke_Sudut_Mall"});
        // Only the draw with the bounds 4 and 15 gets the chosen value; other draws fall to their
        // lower bound, so the pick cannot leak into an unrelated choice.
        npc->drawInt = [pick](int lo, int hi) { return lo == 4 && hi == 15 ? pick : lo; };
        s.Script("Singgah_Di_Toko", {"Masuk_Toko"});
        npc->OnTriggerEnter(s.KiosTrigger(0, 1));
        agent->arrived = true;  // inside the kiosk
        // The stay is counted from the arrival, not from the contact. This frame takes the
        // arrival; for a pick of 4 the shopper is then still inside after 3.9 s and has left after
        // 4.1 s.
        s.m.f.h.Step(1);
        s.m.f.h.RunSeconds(static_cast<float>(pick) - 0.1f);
        EXPECT_EQ(npc->nameState, kToko) << pick;
        s.m.f.h.RunSeconds(0.2f);
        EXPECT_EQ(npc->nameState, kKeliling) << pick << " s, no buying drawn";
    }
}

TEST(ShopperStates, BuyingAtTheCashier) {
    enum class Sale { Accepted, Refused, NoCashier };
    for (Sale sale : {Sale::Accepted, Sale::Refused, Sale::NoCashier}) {
        ShopperFixture s;
        s.Rent(0, 1);
        Kios& k = s.m.K(0, 1);
        auto [npc, agent] = s.Inside({"Jalan_Ke_Sudut_Mall"});
        s.Script("Singgah_Di_Toko", {"Masuk_Toko"});
        npc->OnTriggerEnter(s.KiosTrigger(0, 1));
        // The basket at the end needs the right hand, so the hands are awaited first. The arrival
        // is held back meanwhile, so the stay in the kiosk has not begun.
        s.m.f.h.RunSeconds(2.5f);  // hands found
        agent->arrived = true;
        s.Script("Belanja_Di_Toko", {"Belanja"});
        s.m.f.h.Step(1);
        agent->arrived = true;  // the walk inside
        // The rent ends, or the customer limit is reached, only after the shopper is inside. A
        // kiosk without a renter would have been passed by at the contact, and the buying step
        // would never be tested.
        if (sale == Sale::NoCashier) k.EndRent();
        if (sale == Sale::Refused) k.CustomerPurchased = k.GetKiosInfo()->MaxCustomerPer30Min;
        s.m.f.h.RunSeconds(1.6f);
        if (sale == Sale::NoCashier) {
            EXPECT_EQ(npc->nameState, kKeliling) << "no cashier: decides again the same frame";
            EXPECT_TRUE(s.m.f.h.LogContains("REF POSISI KASIR TIDAK MASUK"));
            EXPECT_TRUE(s.m.f.h.LogContains("EnterState NpcPengunjungStateKeSudutMall"));
            continue;
        }
        ASSERT_EQ(npc->nameState, kBelanja);
        EXPECT_EQ(agent->Last(), k.Cashier_Position()->position()) << "to the cashier, not elsewhere in the kiosk";
        // Balance and tax are read before the arrival at the cashier, because the sale is booked
        // in the frame that takes that arrival.
        const int64_t money = Money::Main().Balance();
        const int tax = k.Data->RentData.AccumulatedTax;
        agent->arrived = true;
        s.m.f.h.Step(1);
        if (sale == Sale::Accepted) {
            EXPECT_GT(k.Data->RentData.AccumulatedTax, tax);
            EXPECT_EQ(Money::Main().Balance() - money, k.Data->RentData.AccumulatedTax - tax) << "the tax is paid";
        } else {
            EXPECT_EQ(k.Data->RentData.AccumulatedTax, tax);
            EXPECT_EQ(Money::Main().Balance(), money);
        }
        // The shopper stays about 4 s at the cashier and gets its basket only at the end: nothing
        // is in its hand at 3.9 s, and at 4.1 s it has both the basket and a new state.
        s.m.f.h.RunSeconds(3.9f);
        EXPECT_EQ(npc->nameState, kBelanja);
        EXPECT_FALSE(npc->modelKeranjang);
        s.m.f.h.RunSeconds(0.2f);
        EXPECT_EQ(npc->nameState, kKeliling);
        EXPECT_TRUE(npc->modelKeranjang) << "basket after paying, refused sale or not";
    }
}

TEST(ShopperStates, AFailSafeEndingABuyDecidesTwiceAndTheSecondStands) {
    ShopperFixture s;
    s.Rent(0, 1);
    auto [npc, agent] = s.Inside({});
    npc->currentToko = engine::Ref<Kios>(&s.m.K(0, 1));
    npc->ChangeStateToBelanjaDiToko();
    // Two results are queued because two rolls follow. The fail-safe enters the deciding state,
    // which takes the first, and the buying routine it cancels then enters it again and takes the
    // second.
    s.Script("Keliling_Mall", {"Ke_WC", "Jalan_Ke_Sudut_Mall"});
    s.m.f.h.RunSeconds(30.1f);
    EXPECT_TRUE(s.m.f.h.LogContains("EnterState NpcPengunjungStateKeWc")) << "the fail-safe's decision";
    EXPECT_EQ(npc->nameState, kSudut) << "the cancelled buying routine's decision";
    // An empty queue confirms that both results were used; with a single decision the corner walk
    // would still be waiting here.
    EXPECT_TRUE(s.script["Keliling_Mall"].empty());
}

TEST(ShopperStates, FloorChanges) {
    // One floor: a floor change is a corner walk.
    {
        ShopperFixture s;
        auto [npc, agent] = s.Inside({"Pindah_Lantai"});
        EXPECT_EQ(npc->nameState, kSudut);
        EXPECT_TRUE(s.m.f.h.LogContains("lantai lain belum ke unlock tidak bisa pindah lantai"));
    }
    // The lift to a second floor opened after the shopper came.
    {
        ShopperFixture s;
        auto [npc, agent] = s.Inside({});
        // Floors are unlocked by an index from 0 but counted from 1 on the shopper, so unlocking
        // index 1 makes lantaiUnlock 2 after the next frame.
        s.m.building->UnlockFloor(1, true);
        s.m.f.h.Step(1);
        ASSERT_EQ(npc->lantaiUnlock, 2);
        EXPECT_EQ(npc->maxFloorTangga, 1) << "the escalator range is kept from the start";
        // Takes the highest candidate on each draw, so the lift's target is the newly opened
        // second floor.
        npc->drawInt = [](int, int hi) { return hi - 1; };
        s.Script("Tangga_Atau_Lift", {"Naik_Lift"});
        npc->ChangeStateToPindahLantai();
        ASSERT_EQ(npc->nameState, "NpcPengunjungStateNaikLift");
        EXPECT_EQ(agent->Last(), s.Point("Lift/Lantai_1/Depan")->position());
        agent->arrived = true;
        // The lift is a chain of legs and waits: walk to the front, wait, walk in, ride, wait,
        // walk out. Each walk needs its own arrival, and each run is slightly longer than the wait
        // it covers.
        s.m.f.h.RunSeconds(2.6f);
        EXPECT_EQ(agent->Last(), s.Point("Lift/Lantai_1/Dalam")->position());
        agent->arrived = true;
        s.m.f.h.RunSeconds(2.1f);
        EXPECT_EQ(npc->currentPosisiLantai, 2);
        // The change of floor is a jump of the transform, not a walk, so the position is checked
        // here instead of the agent's last destination.
        EXPECT_EQ(npc->transform().position(), s.Point("Lift/Lantai_2/Dalam")->position()) << "placed in the lift upstairs";
        s.m.f.h.RunSeconds(2.6f);
        EXPECT_EQ(agent->Last(), s.Point("Lift/Lantai_2/Depan")->position());
        agent->arrived = true;
        s.m.f.h.Step(2);
        EXPECT_EQ(npc->nameState, kKeliling);
    }
    // The escalator up, for a shopper that came after the second floor opened.
    {
        ShopperFixture s;
        // Unlocked before the shopper is made, unlike in the lift case, because the escalator
        // range is read at its start.
        s.m.building->UnlockFloor(1, true);
        auto [npc, agent] = s.Inside({});
        ASSERT_EQ(npc->maxFloorTangga, 2);
        s.Script("Tangga_Atau_Lift", {"Naik_Tangga"});
        npc->ChangeStateToPindahLantai();
        ASSERT_EQ(npc->nameState, "NpcPengunjungStateNaikTangga");
        EXPECT_EQ(npc->lantaiEskalatorTujuanFinal, 2);
        EXPECT_EQ(agent->Last(), s.Point("Eskalator/Lantai_1/Naik_Bawah")->position());
        agent->arrived = true;
        s.m.f.h.RunSeconds(0.4f);
        EXPECT_EQ(agent->Last(), s.Point("Eskalator/Lantai_2/Naik_Atas")->position());
        // The floor number comes from touching the exit marker, not from arriving at the top. The
        // contact therefore has to be simulated before the arrival that ends the ride.
        npc->OnTriggerEnter(s.Point("Eskalator/Triggers/Keluar_1_2_Atas")->gameObject().GetComponent<engine::BoxCollider>());
        EXPECT_EQ(npc->currentPosisiLantai, 2) << "the far end's marker sets the floor";
        agent->arrived = true;
        s.m.f.h.RunSeconds(0.4f);
        EXPECT_EQ(npc->nameState, kKeliling);
    }
}

TEST(ShopperStates, AWcVisit) {
    ShopperFixture s;
    auto [npc, agent] = s.Inside({"Ke_WC"});
    ASSERT_EQ(npc->nameState, "NpcPengunjungStateKeWc");
    const engine::Vec3 front = agent->Last();
    // The choice between the two WCs is not scripted, so either front point is accepted.
    EXPECT_TRUE(front == s.Point("WC/Lantai_1/WC1_Depan")->position() || front == s.Point("WC/Lantai_1/WC2_Depan")->position());
    agent->arrived = true;
    s.m.f.h.Step(2);
    // The first arrival was for the front and the second is for the WC itself. The stay of about 4
    // s starts only with the second one.
    agent->arrived = true;
    s.m.f.h.Step(1);
    s.m.f.h.RunSeconds(3.9f);
    EXPECT_EQ(npc->nameState, "NpcPengunjungStateKeWc");
    s.m.f.h.RunSeconds(0.2f);
    EXPECT_EQ(npc->nameState, kKeliling);
}

TEST(ShopperStates, UnsetFloorsAndMissingPointsAreRefusedAndTheFailSafeRecovers) {
    struct Case {
        const char* what;
        std::function<void(ShopperFixture&, NpcPengunjung&, ScriptedAgent&)> setup;
        std::function<void(NpcPengunjung&)> into;
    };
    const Case cases[] = {
        {"floor 99 from an unset marker",
         [](ShopperFixture&, NpcPengunjung& n, ScriptedAgent&) {
             auto* go = engine::NewGameObject("Unset");
             go->AddComponent<TriggerKeluarEskalator>();
             auto& box = go->AddComponent<engine::BoxCollider>();
             // The ride's own move is made here in the setup, before the moves are counted, so it
             // does not disturb the check that the later step makes none.
             n.ChangeStateToNaikTangga();
             n.OnTriggerEnter(&box);
             EXPECT_EQ(n.currentPosisiLantai, 99);
         },
         [](NpcPengunjung& n) { n.ChangeStateToJalanKeSudutMall(); }},
        {"floor 99 at the lift", [](ShopperFixture&, NpcPengunjung& n, ScriptedAgent&) { n.currentPosisiLantai = 99; },
         [](NpcPengunjung& n) { n.ChangeStateToNaikLift(); }},
        {"floor 99 at the WC", [](ShopperFixture&, NpcPengunjung& n, ScriptedAgent&) { n.currentPosisiLantai = 99; },
         [](NpcPengunjung& n) { n.ChangeStateToKeWc(); }},
        {"an empty corner list",
         [](ShopperFixture&, NpcPengunjung&, ScriptedAgent&) {
             SharedVar<VarListPosisiSudutMall>("Pasar_Sudut_Lantai_1")->listPosisiSudutMall.clear();
         },
         [](NpcPengunjung& n) { n.ChangeStateToJalanKeSudutMall(); }},
        {"no agent", [](ShopperFixture&, NpcPengunjung&, ScriptedAgent& a) { a.present = false; },
         [](NpcPengunjung& n) { n.ChangeStateToJalanKeSudutMall(); }},
    };
    for (const auto& c : cases) {
        ShopperFixture s;
        auto [npc, agent] = s.Inside({});
        c.setup(s, *npc, *agent);
        const size_t moves = agent->destinations.size();
        c.into(*npc);
        EXPECT_EQ(agent->destinations.size(), moves) << c.what << ": no move";
        // An arrival is reported although no move was made. A state that polled for it after a
        // refused move would believe it had reached its goal and return to deciding at once,
        // instead of waiting for its fail-safe.
        agent->arrived = true;
        s.m.f.h.Step(2);
        EXPECT_NE(npc->nameState, kKeliling) << c.what << ": no false arrival";
        s.m.f.h.RunSeconds(30.1f);
        EXPECT_EQ(npc->nameState, kKeliling) << c.what << ": the fail-safe recovers";
    }
}

TEST(ShopperStates, TiredOrClosedGoesHome) {
    {
        ShopperFixture s;
        auto [npc, agent] = s.Make();
        // Limits of zero are already met with no visits made, so the first decision after the
        // front door is to go home. They are set before the first frame, ahead of that decision.
        npc->maximumSinggahToko = 0;
        npc->maximumSinggahMesinHiburan = 0;
        s.m.f.h.Step(1);
        agent->arrived = true;
        s.m.f.h.Step(1);
        EXPECT_EQ(npc->nameState, kPulang) << "tired from the start";
    }
    {
        ShopperFixture s;
        auto [npc, agent] = s.Inside({});
        EXPECT_EQ(npc->nameState, kKeliling) << "a roll of nothing leaves it deciding";
        // Two minutes is longer than the 30, 60 and 75 s timers of the other states, so one left
        // over from the walk in would have fired by now.
        s.m.f.h.RunSeconds(120.0f, 0.25f);
        EXPECT_EQ(npc->nameState, kKeliling) << "no timer in the deciding state";
        // This spawner is created after the shopper came in, and setting its flag still sends the
        // shopper home in the next frame.
        auto* spawner = engine::NewGameObject("Spawner")->AddComponent<ManagerSpawnNpcPengunjung>().gameObject().GetComponent<ManagerSpawnNpcPengunjung>();
        spawner->isPasarTutup = true;
        s.m.f.h.Step(1);
        EXPECT_EQ(npc->nameState, kPulang) << "the market closed";
    }
}

}  // namespace
}  // namespace griya::test
