// The room book as a player opens it from the HUD, and the vacancy badge beside its button:
// pages by plot and floor with occupants, rent and time bars, the totals, the rating, the
// plot tabs and their popups, the room card.
#include <gtest/gtest.h>

#include "core/core/InGameCurrencyExtension.h"
#include "core/ui/ParticleBurst.h"
#include "engine/ui/CanvasGroup.h"
#include "site/book/BukuKostMenu.h"
#include "site/kost/KostRating.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

using engine::ui::IsShownPath;
using engine::ui::TextAtPath;
using Solvane::Core::Extensions::InGameCurrencyExtension;

// Ends in a slash so that part names can be appended directly.
const std::string kBook = "Canvas/BukuKostMenu/Panel/";
const std::string kBadge = "Canvas/UpkeepHud/BukuKos/Badge";

// Path of a row, or of a part inside it: Row(0, "Lock") ends in Rows/Row0/Lock. Without a part no
// slash is added, so the result names the row itself and can be clicked.
std::string Row(int i, const std::string& part = "") {
    return kBook + "Rows/Row" + std::to_string(i) + (part.empty() ? "" : "/" + part);
}

struct Book : OutdoorScene {
    // The badge is hidden by its alpha, so 0 or 1 tells whether the player sees it.
    float BadgeAlpha() { return At<engine::ui::CanvasGroup>(kBadge).alpha; }
    std::string BadgeCount() { return TextAtPath(kBadge + "/Count"); }
};

TEST(RoomBook, ANewGameShowsPlotAWithOneEmptyRoomAndTheBadgeCountsIt) {
    Book s;
    EXPECT_EQ(s.BadgeCount(), "1");
    EXPECT_EQ(s.BadgeAlpha(), 1.0f);
    ASSERT_TRUE(s.Click("Canvas/UpkeepHud/BukuKos"));
    ASSERT_TRUE(IsShownPath(kBook));
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Lantai"), "Lantai 1");
    EXPECT_TRUE(IsShownPath(kBook + "Tabs/A/Aktif")) << "tab A is selected";
    EXPECT_EQ(TextAtPath(Row(0, "Nomor")), "A1");
    // A built room without tenants shows a rent of 0; a row with no room behind it shows a dash,
    // as page 2 does below.
    EXPECT_EQ(TextAtPath(Row(0, "Sewa")), "0");
    EXPECT_FALSE(IsShownPath(Row(0, "Lock")));
    EXPECT_FALSE(IsShownPath(Row(0, "Waktu")));
    // A page has ten rows but the plot only eight rooms, so the last two rows must read as locked
    // too.
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(IsShownPath(Row(i, "Lock"))) << "row " << i;
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Harian"), InGameCurrencyExtension::ToMoney(int64_t{0}));
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Penghuni"), "0");
    // Rented rooms over built rooms. Locked rooms are not counted, so a new game reads 0/1 and not
    // 0/8.
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Terisi"), "0/1");
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/HalKosong"), "1");

    // A plot of eight rooms has one page: no floor buttons offer a page of rooms that do not
    // exist. Filled all the same, page 2 reads ten locked rows with no rent.
    EXPECT_FALSE(IsShownPath(kBook + "Ringkasan/Atas"));
    EXPECT_FALSE(IsShownPath(kBook + "Ringkasan/Bawah"));
    // No button leads to this page, so it is filled by a direct call.
    engine::Runtime::Current().FindObjectOfType<BukuKostMenu>()->InsertDataLaintai2KamarKost();
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Lantai"), "Lantai 2");
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(IsShownPath(Row(i, "Lock"))) << "row " << i;
        EXPECT_EQ(TextAtPath(Row(i, "Sewa")), "-") << "row " << i;
    }
    ASSERT_TRUE(s.Click(kBook + "Close"));
    EXPECT_FALSE(IsShownPath(kBook));
}

TEST(RoomBook, TabsOpenBoughtPlotsAndTellWhyOthersAreClosed) {
    Book s;
    ASSERT_TRUE(s.Click("Canvas/UpkeepHud/BukuKos"));
    auto& b = s.At<engine::ui::Button>(kBook + "Tabs/B");
    auto& c = s.At<engine::ui::Button>(kBook + "Tabs/C");
    // The next plot's tab can be clicked although it is not bought, because the click explains how
    // to get it.
    EXPECT_TRUE(b.interactable) << "the plot after the last bought one";
    EXPECT_FALSE(c.interactable);
    EXPECT_TRUE(IsShownPath(kBook + "Tabs/B/Tambah"));
    ASSERT_TRUE(s.Click(kBook + "Tabs/B"));
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Title"), "Segera Hadir");
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Info"), "Selesaikan misi untuk membuka kavling B!");
    ASSERT_TRUE(s.Click(kTextPopupWindow + "Confirm"));
    BukuKostMenu& book = s.At<BukuKostMenu>("Canvas/BukuKostMenu");
    // The refused click must leave the selection on plot A, index 0.
    EXPECT_EQ(book.currentSelectKavling, 0);
    // Index 5 is the letter F, counting from A at 0. It gets a different text from plot B.
    book.SelectKavling(5);
    s.g.f.h.Step(1);
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Info"), "Kavling F akan segera hadir di update selanjutnya!");
}

TEST(RoomBook, RentedRoomsShowTheirTenantsRentAndTimeAndTheBadgeFollows) {
    Book s;
    KamarKost& a1 = s.g.Room("A1");
    auto& payer = s.g.MakeTenant("Budi");
    auto& partner = s.g.MakeTenant("Sari");
    // Two tenants in one room tell people and rooms apart in the totals: 2 occupants, but 1/1
    // rooms rented.
    a1.StartRent({&payer, &partner}, 2.0f);
    s.g.f.h.Step(1);
    EXPECT_EQ(s.BadgeAlpha(), 0.0f) << "every built room is rented";

    ASSERT_TRUE(s.Click("Canvas/UpkeepHud/BukuKos"));
    // The row shows one icon or the other, depending on whether one or two tenants live there.
    EXPECT_TRUE(IsShownPath(Row(0, "Couple")));
    EXPECT_FALSE(IsShownPath(Row(0, "Single")));
    EXPECT_EQ(TextAtPath(Row(0, "Sewa")), InGameCurrencyExtension::ToMoney(static_cast<int32_t>(a1.CurrentRentPrice())));
    EXPECT_TRUE(IsShownPath(Row(0, "Waktu")));
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Penghuni"), "2");
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Terisi"), "1/1");
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Harian"), InGameCurrencyExtension::ToMoney(int64_t{a1.DailyRentPrice()}));
    s.g.f.h.RunSeconds(10.0f);
    const float fill = s.At<engine::ui::Image>(Row(0, "Waktu/Isi")).fillAmount;
    EXPECT_LT(fill, 1.0f);
    // The bar shows the share of the stay that is left, so 90 of 100 would read 0.9. The tolerance
    // allows for time passing between drawing the bar and reading it.
    EXPECT_NEAR(fill, a1.GetRentTimeRemaining() / a1.GetTotalRentTime(), 0.01f);

    ASSERT_TRUE(s.Click(Row(0)));
    EXPECT_TRUE(IsShownPath(kBook + "Detail"));
    EXPECT_EQ(TextAtPath(kBook + "Detail/Judul"), "Kost A1");
    EXPECT_EQ(TextAtPath(kBook + "Detail/Penghuni1/Nama"), "Budi");
    EXPECT_EQ(TextAtPath(kBook + "Detail/Penghuni2/Nama"), "Sari");
    EXPECT_FALSE(IsShownPath(kBook + "Detail/Kosong"));
    // The card shows a month of 30 days: a daily rent of 9000 would read as 270000. The product is
    // made in 64 bits so that a high rent cannot overflow.
    EXPECT_EQ(TextAtPath(kBook + "Detail/Harga"),
              InGameCurrencyExtension::ToMoney(int64_t{a1.DailyRentPrice()} * 30) + " / Bln");
    // The first card has to be closed, or it would still be showing when the click on the unbuilt
    // room is checked.
    ASSERT_TRUE(s.Click(kBook + "Detail/Tutup"));
    ASSERT_TRUE(s.Click(Row(1)));
    EXPECT_FALSE(IsShownPath(kBook + "Detail")) << "an unbuilt room has no card";

    // A rent that ends while the book is open shows at once; the badge counts the room and
    // one money icon flies.
    auto* burst = Instance::Find<Solvane::UI::ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    // Taken before the rent ends, because the list may hold earlier bursts; only the difference
    // counts.
    const size_t flights = burst->Shows.size();
    // Ends the rent with the book still open, so the row must change without being opened again.
    a1.KickTenants();
    s.g.f.h.Step(1);
    EXPECT_FALSE(IsShownPath(Row(0, "Couple")));
    EXPECT_FALSE(IsShownPath(Row(0, "Waktu")));
    EXPECT_EQ(TextAtPath(Row(0, "Sewa")), "0");
    EXPECT_EQ(s.BadgeCount(), "1");
    EXPECT_EQ(s.BadgeAlpha(), 1.0f);
    EXPECT_EQ(burst->Shows.size(), flights + 1);
}

TEST(RoomBook, TheRatingShowsWholeStarsAndItsValue) {
    Book s;
    ASSERT_TRUE(s.Click("Canvas/UpkeepHud/BukuKos"));
    // The values are set by hand and then announced, since the open book redraws its stars on the
    // event.
    KostRating::Rating = 4;
    KostRating::RatingFloat = 4.25f;
    KostRating::OnRatingChanged.Invoke(4, 4.25f);
    // The stars follow the whole rating: 4.25 lights indexes 0 to 3 and leaves the last one off,
    // while the fraction appears only in the number.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.At<engine::ui::Image>(kBook + "Ringkasan/Bintang/S" + std::to_string(i)).sprite,
                  i < 4 ? "Icon_StarOn" : "Icon_StarOff");
    EXPECT_EQ(TextAtPath(kBook + "Ringkasan/Nilai"), "4.25");
    // Through the rating menu and back: the book opens again on plot A.
    ASSERT_TRUE(s.Click(kBook + "Ringkasan/KeRating"));
    EXPECT_FALSE(IsShownPath(kBook));
    EXPECT_TRUE(IsShownPath("Canvas/KosRatingMenu/Panel"));
    // Closing the rating menu brings the book back because it was entered from there.
    ASSERT_TRUE(s.Click("Canvas/KosRatingMenu/Panel/Close"));
    EXPECT_TRUE(IsShownPath(kBook));
}

}  // namespace
}  // namespace griya::test
