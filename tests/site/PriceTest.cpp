// Room prices with their integer divisions, truncation and ceiling; the stay price; the
// time text; the star rating from the average monthly rent.
#include <gtest/gtest.h>

#include "site/kost/KamarKostFurnitureController.h"
#include "site/rating/KosRatingMenu.h"
#include "state/items/ItemReference.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

// Two steps are checked in turn. Furniture and level give the unrated price: level 2 lifts 11666
// to 13999 (11666 * 1.2 = 13999.2, cut), and 4000 of furniture adds 2800. The rating then takes
// its share of that whole number.
TEST(KostPrice, DailyRentBeforeAndAfterRating) {
    const KostUpgradePrice defaults;
    struct Case {
        const char* what;
        int furniture;
        int level;
        float rating;
        int withoutRating;
        int daily;
    };
    // The last column fits a factor of 0.4 + 0.1 * rating, rounded up: rating 3 gives 11666 * 0.7
    // = 8166.2, so 8167. Rating 0 is the exception: it is priced like rating 1, with factor 0.5
    // and not 0.4.
    const Case cases[] = {
        {"bare level 1, rating 1", 0, 1, 1.0f, 11666, 5833},
        {"bare level 1, rating 3", 0, 1, 3.0f, 11666, 8167},
        {"bare level 1, rating 5 gives 0.9", 0, 1, 5.0f, 11666, 10500},
        {"bare level 1, before the first rating", 0, 1, 0.0f, 11666, 5833},
        {"bare level 1, rating 6 would give it all", 0, 1, 6.0f, 11666, 11666},
        {"bare level 2, rating 1", 0, 2, 1.0f, 13999, 7000},
        {"bed and mat, level 1, rating 3", 4000, 1, 3.0f, 14466, 10127},
        {"bed, mat and shower, level 2, rating 2.88235", 4700, 2, 2.88235f, 17289, 11899},
    };
    for (const auto& c : cases) {
        const int without = KamarKost::DailyRentPriceWithoutRating(c.furniture, c.level, defaults);
        EXPECT_EQ(without, c.withoutRating) << c.what;
        // The second step takes the price just computed, not the table's, so an error in the first
        // step shows up here too.
        EXPECT_EQ(KamarKost::DailyRentPrice(without, c.rating), c.daily) << c.what;
    }
    // Only the product is rounded, so a stay of whole days costs exactly the daily price times the
    // days.
    EXPECT_EQ(KamarKost::StayPrice(5833, 2.5f), 14583) << "ceiling of 14582.5";
    EXPECT_EQ(KamarKost::StayPrice(5833, 3.0f), 17499);
}

TEST(KostPrice, RoomPricesFollowItsFurnitureLevelAndTheRating) {
    SiteGame g;
    g.BuildSite();
    KamarKost& a1 = g.Room("A1");
    EXPECT_EQ(a1.DailyRentPriceWithoutRating(), 11666) << "the new room's default bed adds nothing";
    a1.ChangeFurniture(dynamic_cast<const FurnitureItem*>(FindItemDefinition("Bed_Kayu")));
    a1.ChangeFurniture(dynamic_cast<const FurnitureItem*>(FindItemDefinition("Carpet_Tikar")));
    EXPECT_EQ(a1.FurnitureController->GetRentPrice(), 4000);
    EXPECT_EQ(a1.DailyRentPriceWithoutRating(), 14466);
    // The rating is static state that the room reads when its price is asked for, so no event or
    // frame is needed here.
    KostRating::RatingFloat = 3.0f;
    EXPECT_EQ(a1.DailyRentPrice(), 10127);
    a1.Upgrade();
    EXPECT_EQ(a1.Level, 2);
    EXPECT_EQ(a1.Data->Furnitures.Shower, "Shower_Gayung") << "the free shower of an upgrade";
    // The upgrade changes two inputs at once: the base rises to 13999, and the added shower brings
    // the furniture from 4000 to 4700, which counts for 3290. Together that is 17289.
    EXPECT_EQ(a1.DailyRentPriceWithoutRating(), 17289);
    EXPECT_EQ(a1.UnlockPrice(), 0);
    EXPECT_EQ(g.Room("A2").UnlockPrice(), 150000);
    EXPECT_EQ(g.Room("A8").UpgradePrice(), 600000);
}

TEST(KostPrice, FormatTimeCarriesWholeDays) {
    // Hours are rounded before they are split from the days, so 1.99 days (1 day 23.76 hours)
    // becomes 2 whole days and never "1 Hari 24 Jam". Halves go to the even hour: 0.0625 is 1.5
    // hours and gives 2, 0.1875 is 4.5 hours and gives 4. Zero and negative times give an empty
    // text.
    const std::pair<float, const char*> cases[] = {
        {0.0f, ""},        {0.5f, "12 Jam"},   {2.0f, "2 Hari"},      {1.25f, "1 Hari 6 Jam"},
        {1.99f, "2 Hari"}, {0.999f, "1 Hari"}, {0.0625f, "2 Jam"},    {0.1875f, "4 Jam"},
        {-1.0f, ""},       {2.5f, "2 Hari 12 Jam"},
    };
    for (const auto& [days, text] : cases) EXPECT_EQ(KamarKost::FormatTime(days), text) << days;
}

TEST(KostRatingRule, StarsFollowTheAverageMonthlyRent) {
    struct Case {
        int average;
        float ratingFloat;
        int rating;
    };
    // Up to and including 500000 the result is one star. Above it the values fit 1 + 4 * (average
    // - 260000) / 2210000, capped at 5: for 1300000 that is 1 + 4 * 0.470588 = 2.88235. The whole
    // stars are cut, not rounded, so 2469999 still has 4.
    const Case cases[] = {
        {0, 1.0f, 1},          {349980, 1.0f, 1},       {500000, 1.0f, 1},       {559980, 1.54295f, 1},
        {1300000, 2.88235f, 2}, {2470000, 5.0f, 5},      {2469999, 4.999998f, 4}, {9000000, 5.0f, 5},
    };
    for (const auto& c : cases) {
        const auto [f, n] = KosRatingMenu::StarRating(c.average, 500000, 2600000);
        EXPECT_NEAR(f, c.ratingFloat, 1e-5f) << c.average;
        EXPECT_EQ(n, c.rating) << c.average;
    }
    // Zero for both the second and third arguments must give a plain 0, not the result of a
    // division by zero. 15 against 10 stops at the full 30 instead of going on to 45.
    EXPECT_FLOAT_EQ(KosRatingMenu::GetPercentageInterpolate(5, 0, 0, 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(KosRatingMenu::GetPercentageInterpolate(15, 10, 0, 30.0f), 30.0f);
    EXPECT_EQ(UIKosRating::FormatRating(1.0f), "1");
    EXPECT_EQ(UIKosRating::FormatRating(2.88235f), "2.88");
    EXPECT_EQ(UIKosRating::FormatRating(0.0f), "");
}

TEST(KostRatingRule, MenuAveragesBuiltRoomsAndPublishesOnlyChanges) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    auto* go = engine::NewGameObject("Rating");
    auto& menu = go->AddComponent<KosRatingMenu>();
    menu.kavlingManager = &m;
    g.f.h.Step(1);
    int changes = 0;
    KostRating::OnRatingChanged.Add([&](int, float) { ++changes; });
    EXPECT_EQ(KostRating::RatingFloat, 0.0f) << "nothing before 2.5 s";
    g.f.h.RunSeconds(2.6f);
    EXPECT_EQ(KostRating::RatingFloat, 1.0f);
    EXPECT_EQ(KostRating::Rating, 1);
    EXPECT_EQ(changes, 1);
    menu.UpdateStat();
    EXPECT_EQ(changes, 1) << "an unchanged rating raises nothing";
    // This is 30 times the unrated 11666 of the only built room. The rating is left out of the
    // average, so it cannot feed back into itself.
    EXPECT_EQ(menu.KosMonthlyRentPriceAverage(), 349980);
}

TEST(KostRatingRule, StarRowShowsTheWholeStarsCentredAndListensOnce) {
    griya::test::Harness h;
    auto* row = engine::NewGameObject("Stars");
    std::vector<engine::Transform*> stars;
    for (int i = 0; i < 5; ++i) stars.push_back(&engine::NewGameObject("Star", &row->transform())->transform());
    auto& counter = row->AddComponent<StarCounter3D>();
    for (auto* s : stars) counter.Stars.emplace_back(s);
    // The event is static and outlives a disabled row, so OnDisable has to take the listener off
    // or the next OnEnable would add a second one.
    counter.OnDisable();
    counter.OnEnable();
    KostRating::OnRatingChanged.Invoke(3, 3.2f);
    EXPECT_EQ(KostRating::OnRatingChanged.Count(), 1u) << "one listener after a disable and enable";
    const bool shown[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stars[i]->gameObject().activeSelf(), shown[i]) << i;
    // Stars stand 0.3 apart and are centred on the number shown, not on all five: with three
    // shown, the second one sits at 0.
    EXPECT_FLOAT_EQ(stars[0]->localPosition().x, -0.3f);
    EXPECT_FLOAT_EQ(stars[1]->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(stars[2]->localPosition().x, 0.3f);
}

}  // namespace
}  // namespace griya::test
