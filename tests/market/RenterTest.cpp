// Kiosk renters: the spawner's tier tables, the negotiation's offer table, waiting, the
// no-room path and a placement after the renter has gone.
#include <gtest/gtest.h>

#include <set>

#include "core/dialogue/Conversation.h"
#include "core/dialogue/TalkerMarkup.h"
#include "state/data/GameEvent.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {
namespace {

using Tier = KiosTier;

// Checks renters from two sides: the spawner's static tables as plain functions of interest, and
// live renters driven by direct calls inside a loaded market. A renter's dialogue actions and
// price offers choose its next conversation, and an accepted deal passes to the tablet's app,
// which starts the rent when a room is clicked. Most live tests begin with a renter that has
// already arrived, then set its limits, wait or price by hand so that the outcome does not hang on
// the spawner's draws. Renters can be destroyed midway, which is why some tests watch them through
// a Ref.
TEST(RenterTiers, WeightsLimitsAndRentDaysFollowInterest) {
    struct Case {
        float t;
        std::array<float, 5> weights;
        std::array<int, 5> days;
    } cases[] = {
        {0.0f, {0.7f, 0.19f, 0.1f, 0.01f, 0.0f}, {1, 1, 1, 1, 1}},
        {0.043f, {0.67076f, 0.186130f, 0.11290f, 0.022470f, 0.007740f}, {2, 2, 2, 2, 2}},
        {1.0f, {0.02f, 0.1f, 0.4f, 0.3f, 0.18f}, {12, 15, 20, 15, 12}},
    };
    // The weights move in a straight line between the rows for 0 and 1: at 0.043 the first tier
    // gets 0.7 + (0.02 - 0.7) * 0.043 = 0.67076.
    for (const auto& c : cases) {
        const auto w = KiosRenterSpawner::TierWeights(c.t);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(w[static_cast<size_t>(i)], c.weights[static_cast<size_t>(i)], 1e-5f) << "t " << c.t << " tier " << i;
            EXPECT_EQ(KiosRenterSpawner::RentDays(static_cast<Tier>(i), c.t), c.days[static_cast<size_t>(i)]) << "t " << c.t << " tier " << i;
        }
    }
    const std::array<std::pair<int, int>, 5> limits{{{1500000, 4500000}, {2500000, 5500000}, {3000000, 7500000},
                                                     {4500000, 9000000}, {5000000, 10000000}}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(KiosRenterSpawner::LowPrice(static_cast<Tier>(i)), limits[static_cast<size_t>(i)].first);
        EXPECT_EQ(KiosRenterSpawner::HighPrice(static_cast<Tier>(i)), limits[static_cast<size_t>(i)].second);
    }
}

// The first running sum that r does not pass decides the tier. At t = 0 the sums are 0.7, 0.89,
// 0.99 and 1, so 0.71 gives the second tier and 0.95 the third. At t = 1 they start 0.02, 0.12,
// 0.52, so 0.5 gives the third.
TEST(RenterTiers, DrawWalksTheWeightsInOrder) {
    struct Case {
        float t, r;
        Tier tier;
    } cases[] = {{0.0f, 0.0f, Tier::Tier1}, {0.0f, 0.69f, Tier::Tier1}, {0.0f, 0.71f, Tier::Tier2},
                 {0.0f, 0.95f, Tier::Tier3}, {0.0f, 0.995f, Tier::Tier4},
                 // r = 1 passes every running sum; the weightless top tier still never comes.
                 {0.0f, 1.0f, Tier::Tier4}, {1.0f, 1.0f, Tier::Tier5}, {1.0f, 0.01f, Tier::Tier1}, {1.0f, 0.5f, Tier::Tier3}};
    for (const auto& c : cases)
        EXPECT_EQ(KiosRenterSpawner::DrawTier(c.t, c.r), c.tier) << "t " << c.t << " r " << c.r;
}

struct RenterTest : ::testing::Test {
    // Lets a second pass after the spawn so that the renter reaches its wait point and can be
    // talked to. The scene owns the renter, so the reference is good only while its object lives.
    KostRenter& NewRenter() {
        KostRenter* r = m.Spawner().Spawn();
        EXPECT_NE(r, nullptr);
        m.f.h.RunSeconds(1.0f);
        return *r;
    }
    MarketFixture m;
};

TEST_F(RenterTest, TheTwelveConversationsLoadAndEmitTheRentersActions) {
    auto& r = NewRenter();
    const std::vector<std::string> keys{r.InitialDialogue, r.InitialDialogue_NoRoomAvailable, r.NegoDialogue,
        r.NegoTwiceDialogue, r.NegoTwiceDeclinedCancelledDialogue, r.NegoTwiceDeclinedSuccessDialogue,
        r.NegoTwiceIncreasedPriceDialogue, r.NegoTwiceSamePriceDialogue, r.NegoTwiceStillTooMuchDialogue,
        r.NegoTwiceSuccessDialogue, r.CancelledDialogue, r.NegoSuccessDialogue};
    const std::set<std::string> known{"NEGO", "NEGO_TWICE", "NEGO_TWICE_DECLINED", "START_RENT", "CANCEL", "CANCEL_NOROOM"};
    // Gathers the actions in use, so the check works both ways: no conversation emits an unknown
    // action, and no known action is left without a conversation.
    std::set<std::string> used;
    for (const auto& key : keys) {
        auto c = Solvane::Gameplay::Dialogue::Conversation::Load(engine::content::ContentRoot().string(), key);
        ASSERT_NE(c, nullptr) << key;
        for (const auto& d : c->Dialogues) {
            // Lines without an end action are ordinary and are skipped.
            if (!d.EndAction.empty()) {
                EXPECT_TRUE(known.count(d.EndAction)) << key << ": " << d.EndAction;
                used.insert(d.EndAction);
            }
            for (const auto& span : Solvane::Gameplay::Dialogue::TalkerMarkup::FindTextTags(d.Text)) {
                const std::string tag = span.group;
                EXPECT_TRUE(tag == "rent_duration" || tag == "pronouns" || tag == "rent_price" || tag == "rent_old_price")
                    << key << " uses <" << tag << ">";
            }
        }
    }
    EXPECT_EQ(used, known) << "every action has a conversation that emits it";
}

TEST_F(RenterTest, SpawnerFillsFreeWaitPointsOnlyAndFollowsInterest) {
    auto& sp = m.Spawner();
    // The spawn rate is updated along with the interest: 180 at none, 30 at full. A new game's
    // 173.5 corresponds to an interest of about 0.043.
    m.building->RecalculateInterest();
    EXPECT_FLOAT_EQ(sp.SpawnRate, 180.0f - 150.0f * m.building->CurrentInterest_01_Clamped);
    EXPECT_NEAR(sp.SpawnRate, 173.5f, 0.1f);
    int made = 0;
    // Two tries more than there are wait points; those return null instead of doubling up.
    for (int i = 0; i < 5; ++i)
        if (sp.Spawn()) ++made;
    EXPECT_EQ(made, 3) << "one renter per wait point";
    m.f.h.RunSeconds(1.0f);
    for (auto& w : sp.WaitPoints) {
        auto* renter = w->GetComponentInChildren<KostRenter>();
        ASSERT_NE(renter, nullptr);
        EXPECT_TRUE(renter->Arrived) << "off the navigation mesh a renter steps to its point";
        EXPECT_TRUE(renter->Interactable());
        EXPECT_EQ(renter->RentDay, 2) << "a new game's interest asks for 2 days";
        EXPECT_NE(renter->TargetKios, nullptr);
    }
}

// A first offer at the high limit is refused, one below the low limit is taken at once, and one
// between them leads to a second round only if the renter haggles. A second offer must be lower
// than the first; at the low limit it is taken outright, and between 750000 and 900000 a draw
// decides.
TEST_F(RenterTest, OfferTableAtItsBoundaries) {
    auto& r = NewRenter();
    r.HighRentPrice = 1000000;
    r.LowRentPrice = 750000;
    struct Case {
        const char* what;
        bool twice;
        int old, offer;
        bool negoToLow;
        // The draw has to come out above this value for a yes, so 1 always refuses and -1 always
        // accepts, which keeps chance out of the table.
        float acceptProbability;
        std::string conversation;
    } cases[] = {
        {"first at the high limit", false, 0, 1000000, true, 0.5f, r.NegoDialogue},
        {"first just below it", false, 0, 999999, true, 0.5f, r.NegoTwiceDialogue},
        {"first at the low limit", false, 0, 750000, true, 0.5f, r.NegoTwiceDialogue},
        {"first below the low limit", false, 0, 749999, true, 0.5f, r.NegoTwiceSuccessDialogue},
        {"first without haggling", false, 0, 999999, false, 0.5f, r.NegoSuccessDialogue},
        {"second higher", true, 900000, 900001, true, 0.5f, r.NegoTwiceIncreasedPriceDialogue},
        {"second the same", true, 900000, 900000, true, 0.5f, r.NegoTwiceSamePriceDialogue},
        {"second at the low limit", true, 900000, 750000, true, 1.0f, r.NegoTwiceSuccessDialogue},
        {"second between, always too much", true, 900000, 800000, true, 1.0f, r.NegoTwiceStillTooMuchDialogue},
        {"second between, always taken", true, 900000, 800000, true, -1.0f, r.NegoTwiceSuccessDialogue},
    };
    for (const auto& c : cases) {
        // All the state an offer depends on is set anew, so no case inherits from the one before.
        r.NegoingTwice = c.twice;
        r.OldTargetRentPrice = c.old;
        r.NegoToLowPrice = c.negoToLow;
        r.HighRentPriceAcceptProbability = c.acceptProbability;
        r.OnRentPriceSet(c.offer);
        EXPECT_EQ(r.LastConversation, c.conversation) << c.what;
        // The offer is kept as the target price even when it is refused.
        EXPECT_EQ(r.TargetRentPrice, c.offer);
    }
}

TEST(RenterNegotiation, SeededSecondOfferDrawIsRepeatable) {
    auto run = [](uint64_t seed) {
        // A fresh market per run restarts the random sequence from the seed.
        MarketFixture fx(nullptr, seed);
        KostRenter* r = fx.Spawner().Spawn();
        r->HighRentPrice = 1000000;
        r->LowRentPrice = 750000;
        std::string seen;
        for (int i = 0; i < 8; ++i) {
            // Reset for each round, so all eight draws answer the same question: 800000 after
            // 900000, between the limits.
            r->NegoingTwice = true;
            r->OldTargetRentPrice = 900000;
            r->OnRentPriceSet(800000);
            seen += r->LastConversation == r->NegoTwiceSuccessDialogue ? 'Y' : 'N';
        }
        return seen;
    };
    const std::string first = run(77);
    EXPECT_EQ(first, run(77));
    // Both answers must occur; a constant string would match itself without proving that anything
    // was drawn.
    EXPECT_NE(first.find('Y'), std::string::npos);
    EXPECT_NE(first.find('N'), std::string::npos);
}

TEST_F(RenterTest, WaitPausesWhileTalkingAndThenRunsOut) {
    auto& r = NewRenter();
    r.MaxWaitTime = 10.0f;
    r.currentWaitTime = 0.0f;
    // Goes null when the renter is destroyed, while the plain reference must not be used after
    // that.
    engine::Ref<KostRenter> ref(&r);
    r.Interact();
    EXPECT_EQ(r.LastConversation, r.InitialDialogue);
    EXPECT_TRUE(r.ShowingDialogue);
    EXPECT_TRUE(m.f.h.RunSeconds(30.0f));
    EXPECT_FALSE(r.Leaving) << "talking longer than the wait";
    r.OnDialogueClosed();
    // The 30 s of talk did not count: 9.5 s is still inside the 10 s wait, and one more second
    // passes it.
    EXPECT_TRUE(m.f.h.RunSeconds(9.5f));
    EXPECT_FALSE(r.Leaving) << "the full remaining wait after the talk";
    EXPECT_TRUE(m.f.h.RunSeconds(1.0f));
    m.f.h.Step(3);
    EXPECT_EQ(ref.get(), nullptr) << "left for its spawn point and went";
}

TEST_F(RenterTest, NoRoomShowsKotorOnlyWithADirtyKiosk) {
    auto& r = NewRenter();
    // Renting these two kiosks leaves no room to offer, which selects the other opening
    // conversation.
    m.building->AssignKios(0, 0, m.Brand("Brand_KopiSenja"), true);
    m.building->AssignKios(0, 1, m.Brand("Brand_PulsaJaya"), true);
    r.Interact();
    EXPECT_EQ(r.LastConversation, r.InitialDialogue_NoRoomAvailable);
    // Any non-zero price will do; it shows that the cancel clears it.
    r.TargetRentPrice = 5;
    r.DialogueAction("CANCEL_NOROOM");
    // Three frames, enough for the delayed popup to have appeared if it were coming.
    m.f.h.Step(3);
    EXPECT_EQ(r.TargetRentPrice, 0);
    EXPECT_EQ(m.Last(), nullptr) << "every kiosk is rented, none is dirty";
    // Ending a rent leaves the kiosk dirty, the one condition that changes between the two
    // cancels.
    m.K(0, 1).EndRent();
    r.DialogueAction("CANCEL_NOROOM");
    m.f.h.Step(1);
    EXPECT_EQ(m.Last(), nullptr) << "two frames later";
    m.f.h.Step(2);
    EXPECT_EQ(m.LastTitle(), "Kotor");
    EXPECT_EQ(m.LastText(), "Beberapa kios di pasar dalam kondisi kotor, bersihkan kios terlebih dahulu untuk memulai sewa.");
    EXPECT_EQ(m.Last()->confirmText, "Oke");
    EXPECT_FALSE(m.Last()->hasCancel);
}

TEST_F(RenterTest, PlacementAfterTheRenterLeftStillStartsTheRent) {
    auto& r = NewRenter();
    engine::Ref<KostRenter> ref(&r);
    // Price and days are set directly, which skips the negotiation.
    r.TargetRentPrice = 2000000;
    r.RentDay = 2;
    int agreed = 0;
    r.OnNegoSuccess.Add([&](int p) { agreed = p; });
    r.DialogueAction("START_RENT");
    EXPECT_EQ(agreed, 2000000);
    EXPECT_EQ(r.TargetRentPrice, 0) << "the negotiation resets at once";
    EXPECT_TRUE(m.tablet->Active);
    EXPECT_TRUE(m.app->Locked);
    // Takes effect by the next frame, hence the step before the check. From here on the app alone
    // holds the agreed price and days.
    engine::Destroy(&r.gameObject());
    m.f.h.Step(1);
    ASSERT_EQ(ref.get(), nullptr);
    // Cleared so that the count covers only the save made by the placement.
    m.saves = 0;
    m.app->OnRoomSlotClicked(0, 1);
    EXPECT_TRUE(m.K(0, 1).Occupied());
    EXPECT_EQ(m.data->Floors[0].Kios[1].RentData.RentPrice, 2000000);
    EXPECT_FLOAT_EQ(m.data->Floors[0].Kios[1].RentData.RemainingRentTime, 2.0f);
    EXPECT_GE(m.saves, 1);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Accept_Rent"), 1);
    EXPECT_TRUE(m.building->HasAnyKiosAssigned);
    EXPECT_FALSE(m.app->Locked);
}

}  // namespace
}  // namespace griya::test
