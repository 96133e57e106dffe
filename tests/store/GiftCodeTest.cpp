// Gift codes through the menu, on SQLite and on PostgreSQL: the typed code upper-cased and
// checked, the one row read, the decision by type with its refusals (nothing used, nothing
// recorded), the grant only after the use committed (a lost race on the last copy grants
// nothing), the support actions on the site record, and the developer mode.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/core/InGameCurrencyExtension.h"
#include "core/missions/MissionData.h"
#include "site/data/KavlingData.h"
#include "state/data/OtherData.h"
#include "store/codes/GiftActions.h"
#include "store/menus/RedeemCodeMenu.h"
#include "tests/store/OnlineFixture.h"
#include "tests/store/StoreFixture.h"
#include "tools/devmode/TestTool.h"

namespace griya::test {
namespace {

using engine::platform::CodeUse;
using engine::platform::GiftCodeRow;

// An argument left out stays unset, which is not the same as an empty string: a Skin row without a
// value and one with "" end in different errors. Count and Copies are text as well, so rows can
// carry "abc" or "x" where a number is expected.
GiftCodeRow Row(std::string type, std::optional<std::string> value = {}, std::optional<std::string> count = {},
                std::optional<std::string> copies = {}, std::optional<std::string> users = {}) {
    GiftCodeRow r;
    r.Type = std::move(type);
    r.Value = std::move(value);
    r.Count = std::move(count);
    r.Copies = std::move(copies);
    r.Users = std::move(users);
    return r;
}

std::string Dev(const char* code) { return std::string("Terjadi Kesalahan. Hubungi Developer (Kode:") + code + ")"; }

// A back end that lets a rival take the code just before this client's use.
class RivalFirst final : public engine::platform::IOnlineBackend {
public:
    // Takes ownership of two back ends, which must reach the same database for the race to mean
    // anything.
    RivalFirst(std::unique_ptr<IOnlineBackend> own, std::unique_ptr<IOnlineBackend> rival)
        : own_(std::move(own)), rival_(std::move(rival)) {}
    engine::Result<std::optional<GiftCodeRow>> ReadCode(const std::string& c) override { return own_->ReadCode(c); }
    // The rival's use is finished before this client's own use starts, while ReadCode is passed on
    // untouched. The menu therefore reads a row that still has its copy and loses it between the
    // read and the use, the same way on every run and without threads.
    engine::Result<CodeUse> UseCode(const std::string& c) override {
        auto theirs = rival_->UseCode(c);
        // The result is looked into only when the call succeeded, so a rival that failed to
        // connect counts as not having won.
        rivalWon = theirs.ok() && *theirs == CodeUse::Used;
        return own_->UseCode(c);
    }
    engine::Status AddReport(const std::string& k, const std::string& t, const std::string& d) override {
        return own_->AddReport(k, t, d);
    }
    engine::Status InstallSchema(const std::string& r) override { return own_->InstallSchema(r); }
    engine::Status PutCode(const std::string& c, const GiftCodeRow& r) override { return own_->PutCode(c, r); }
    engine::Result<std::vector<Report>> Reports() override { return own_->Reports(); }
    bool rivalWon = false;

private:
    std::unique_ptr<IOnlineBackend> own_, rival_;
};

class GiftCodeTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db = std::make_unique<OnlineDb>(GetParam());
        // The skip leaves SetUp at once and the test body does not run, so game, menu and the
        // other pointers may stay null here.
        if (!db->SkipReason().empty()) GTEST_SKIP() << db->SkipReason();
        game = std::make_unique<StoreFixture>();
        engine::platform::Platform::Current().online = db->Client();
        // The Users column is compared with this id: "AB12CD, XY34ZW" lets the player in, while
        // "XY34ZW, AB12CQ" differs in the last letter and refuses.
        game->user->UniqueID = "AB12CD";
        other = Instance::Get<Solvane::Data::OtherData>();
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("RedeemCodeMenu");
        input = &engine::NewGameObject("Input", &root->transform())->AddComponent<engine::ui::InputField>();
        button = &engine::NewGameObject("Redeem", &root->transform())->AddComponent<engine::ui::Button>();
        auto* id = &engine::NewGameObject("UserID", &root->transform())->AddComponent<engine::ui::Text>();
        menu = &root->AddComponent<RedeemCodeMenu>();
        menu->CodeInput = input;
        menu->RedeemBtn = button;
        menu->UserIDText = id;
        rt.EndBatch();
        game->f.h.Step(1);
    }

    // Types the code, presses redeem and waits for the database's answers; the last popup's text.
    std::string Redeem(const std::string& typed) {
        // Taken before the press, so that a redeem without a message returns "(no popup)" and not
        // the text of an older popup.
        const size_t before = game->PopupCount();
        input->SetText(typed);
        button->onClick.Invoke();
        // The answers arrive while frames are stepped, and the short sleep gives the database time
        // between them. The limit of 10000 rounds turns a missing answer into a failed check
        // instead of an endless wait.
        for (int i = 0; i < 10000 && menu->Busy(); ++i) {
            game->f.h.Step(1);
            if (menu->Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(menu->Busy()) << "no answer from the database";
        game->f.h.Step(1);
        return game->PopupCount() > before ? game->LastText() : std::string("(no popup)");
    }
    bool Claimed(const std::string& code) const {
        const auto& c = other->ClaimedCodes;
        return std::find(c.begin(), c.end(), code) != c.end();
    }
    // The loop goes on after a match, so the latest popup with the title wins. It is needed where
    // one code opens several popups and the one to press is not the last.
    std::optional<StoreFixture::Shown> Titled(const std::string& title) {
        std::optional<StoreFixture::Shown> found;
        for (const auto& p : game->Popups())
            if (p.title == title) found = p;
        return found;
    }

    std::unique_ptr<OnlineDb> db;
    std::unique_ptr<StoreFixture> game;
    Solvane::Data::OtherData* other = nullptr;
    engine::ui::InputField* input = nullptr;
    engine::ui::Button* button = nullptr;
    RedeemCodeMenu* menu = nullptr;
};

// Every row starts with three copies, so a use made by mistake would show up as "2". The rows go
// through the whole path of typing, reading and deciding, and each must end in its own message.
TEST_P(GiftCodeTest, RefusalsUseNothingAndRecordNothing) {
    struct Case {
        const char* what;
        std::string typed;
        GiftCodeRow row;
        std::string error;
    };
    const std::string amt00 = Dev("AMT00");
    const Case cases[] = {
        {"not for this player (the second listed id starts with a blank)", "FORXY",
         Row("Money", {}, "500", "3", "XY34ZW, AB12CQ"), "Kode ini bukan untuk kamu! :("},
        {"a skin code without a value looks for \"null\"", "SKINNULL", Row("Skin", {}, {}, "3"), Dev("SKN00")},
        {"a skin code with an empty value", "SKINEMPTY", Row("Skin", "", {}, "3"), Dev("VAL00")},
        {"money with a count that is no number", "MONEYABC", Row("Money", {}, "abc", "3"), amt00},
        {"money without a count", "MONEYNONE", Row("Money", {}, {}, "3"), amt00},
        {"an item without a count", "ITEMNONE", Row("Item", "Bed_Kayu", {}, "3"), amt00},
        {"an item nobody sells", "ITEMBAD", Row("Item", "Bed_Emas", "1", "3"), Dev("ITM00")},
        {"a type by a name unknown", "TYPEBAD", Row("Koin", {}, "5", "3"), Dev("TYP01")},
        {"a type in the wrong case", "TYPECASE", Row("money", {}, "5", "3"), Dev("TYP01")},
        {"diamonds are not given by code", "DIAMOND", Row("Diamond", {}, "10", "3"),
         "Terjadi kesalahan teknis. Hubungi Developer (Kode:DMD00)"},
        {"a bundle not in the store", "BUNDLEBAD", Row("Bundle", "griya.bundle.tidakada", {}, "3"), Dev("BDL00")},
        {"a car not in the store", "CARBAD", Row("Car", "Mobil_Terbang", {}, "3"), Dev("CAR00")},
        {"a car owned from the start", "CAROWNED", Row("Car", "Default", {}, "3"), "Kamu sudah mempunyai Motor Bebek"},
        {"a skin owned from the start", "SKINOWNED", Row("Skin", "Default", {}, "3"),
         "Kamu sudah mempunyai skin Kaos Oblong"},
    };
    // Taken once before the loop: the comparison after it covers the refusals together.
    const int64_t money = game->MoneyLeft();
    for (const auto& c : cases) {
        db->Put(c.typed, c.row);
        EXPECT_EQ(Redeem(c.typed), c.error) << c.what;
        EXPECT_EQ(game->LastTitle(), "Error") << c.what;
        // The row is read back from the database and not from the menu, so this proves that the
        // refusal came before the use.
        EXPECT_EQ(db->Row(c.typed)->Copies, "3") << c.what;
        EXPECT_FALSE(Claimed(c.typed)) << c.what;
    }
    EXPECT_EQ(game->MoneyLeft(), money);
    EXPECT_TRUE(other->ClaimedCodes.empty());
}

// The first four texts are refused for their form and share one message. The last is well formed
// and gets as far as the database, which is why its message differs.
TEST_P(GiftCodeTest, TypedCodesAreCheckedBeforeAnyRead) {
    struct Case {
        const char* what;
        std::string typed, error;
    };
    const Case cases[] = {
        {"empty", "", "Kode Tidak Valid"},
        {"a blank inside", "KODE BARU", "Kode Tidak Valid"},
        {"a quote", "KODE'--", "Kode Tidak Valid"},
        {"33 characters", std::string(33, 'A'), "Kode Tidak Valid"},
        {"not in the database", "TIDAKADA", "Kode Tidak Ditemukan!!"},
    };
    for (const auto& c : cases) EXPECT_EQ(Redeem(c.typed), c.error) << c.what;
    engine::platform::Platform::Current().reachability->SetReachable(false);
    // The same code as in the last case, so the lost connection alone explains the new answer.
    EXPECT_EQ(Redeem("TIDAKADA"), "Tidak Dapat Terhubung Ke Internet!!");
}

// Typed as "abc12", the code finds the row "ABC12" and is recorded in upper case. The first redeem
// lowers the copies from 3 to 2. The second is refused because of the record, and both the copies
// and the money stay as they were.
TEST_P(GiftCodeTest, ALowerCaseMoneyCodeGrantsOnceAndLowersItsCopies) {
    db->Put("ABC12", Row("Money", {}, "25000", "3", "AB12CD, XY34ZW"));
    const int64_t money = game->MoneyLeft();
    // The expected amount goes through the game's own formatter, so this test does not pin down
    // how money is written.
    EXPECT_EQ(Redeem("abc12"), "Kamu mendapat uang sebesar " +
                                   Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(int32_t{25000}));
    EXPECT_EQ(game->LastTitle(), "Uang");
    EXPECT_EQ(game->MoneyLeft(), money + 25000);
    EXPECT_EQ(other->ClaimedCodes, std::vector<std::string>{"ABC12"});
    EXPECT_EQ(db->Row("ABC12")->Copies, "2");
    EXPECT_EQ(Redeem("ABC12"), "Kamu sudah mengambil kode ini, jangan serakah ya!!");
    EXPECT_EQ(game->MoneyLeft(), money + 25000);
    EXPECT_EQ(db->Row("ABC12")->Copies, "2");
}

TEST_P(GiftCodeTest, GrantsByTypeAndCopies) {
    db->Put("KASUR", Row("Item", "Bed_Kayu", "2"));  // no copies: the first use takes it
    // Counted first because the check is on the difference: two beds more than the player had.
    const int beds = game->Count("Bed_Kayu");
    EXPECT_EQ(Redeem("KASUR"), "Kamu mendapat 2 Ranjang Kayu!!");
    EXPECT_EQ(game->Count("Bed_Kayu"), beds + 2);
    EXPECT_FALSE(db->Row("KASUR").has_value());

    // The last copy removes the row; it does not stay behind with a count of "0".
    db->Put("BATIK", Row("Skin", "Skin_Batik", {}, "1"));
    EXPECT_EQ(Redeem("BATIK"), "Kamu mendapat skin Kemeja Batik!!");
    EXPECT_EQ(game->user->OwnedSkins.back(), "Skin_Batik");
    EXPECT_FALSE(db->Row("BATIK").has_value());

    db->Put("MOTOR", Row("Car", "Motor_Sport", {}, "x"));  // copies no number: grants, stays
    EXPECT_EQ(Redeem("MOTOR"), "Kamu mendapat Motor Sport Merah!!");
    EXPECT_EQ(game->user->OwnedCars.back(), "Motor_Sport");
    EXPECT_EQ(db->Row("MOTOR")->Copies, "x");

    db->Put("PREMIUM", Row("NoAds", {}, {}, "2"));
    EXPECT_EQ(Redeem("PREMIUM"), "Kamu sekarang menjadi user premium!!");
    EXPECT_TRUE(game->user->IsPremiumUser);

    // Two redeems take the copies from 5 to 3, although the second has nothing new to unlock. The
    // feature must still be listed once, not twice.
    db->Put("TAMAN", Row("UnlockFeature", "Garden", {}, "5"));
    EXPECT_EQ(Redeem("TAMAN"), "Berhasil Membuka Fitur");
    EXPECT_EQ(Redeem("taman"), "Berhasil Membuka Fitur");  // not recorded: usable while copies last
    EXPECT_EQ(std::count(other->UnlockedFeatures.begin(), other->UnlockedFeatures.end(), "Garden"), 1);
    EXPECT_EQ(db->Row("TAMAN")->Copies, "3");

    // The value holds two mission ids parted by a comma, and the check looks for the second, which
    // would be missing if the list were not split.
    db->Put("MISI", Row("UnlockMission", "ST_Sambutan,ST_Halaman", {}, "5"));
    EXPECT_EQ(Redeem("MISI"), "Berhasil Membuka Misi");
    // A reference to the live list, so the count at the end of the test also sees what the next
    // code adds.
    const auto& claimed = Instance::Get<Solvane::Data::MissionData>()->ClaimedMissions;
    EXPECT_NE(std::find(claimed.begin(), claimed.end(), "ST_Halaman"), claimed.end());

    // "Bike" was not named by an earlier code, so finding it shows that this type opens more than
    // its row lists. ST_Halaman was claimed by the code before, and the count of 1 shows that it
    // is not added again.
    db->Put("TAMAT", Row("CompleteGameplay", {}, {}, "5"));
    EXPECT_EQ(Redeem("TAMAT"), "Semua Fitur & Misi Sudah Terbuka!");
    EXPECT_NE(std::find(other->UnlockedFeatures.begin(), other->UnlockedFeatures.end(), "Bike"),
              other->UnlockedFeatures.end());
    const auto copies = [&] { return std::count(claimed.begin(), claimed.end(), "ST_Halaman"); };
    EXPECT_EQ(copies(), 1);
    EXPECT_FALSE(Claimed("TAMAT"));
}

TEST_P(GiftCodeTest, ALostRaceOnTheLastCopyGrantsNothing) {
    db->Put("TERAKHIR", Row("Money", {}, "50000", "1"));
    // Set by the factory when the online database makes its back end, and owned by that database.
    // It may be read below because the platform still holds the database, and it stays null if no
    // back end was made.
    RivalFirst* racing = nullptr;
    OnlineDb* d = db.get();
    engine::platform::Platform::Current().online = std::make_shared<engine::platform::OnlineDatabase>([d, &racing] {
        // Two separate back ends on one database: the first plays this client, the second the
        // rival.
        auto made = std::make_unique<RivalFirst>(d->GameBackend(), d->GameBackend());
        racing = made.get();
        return made;
    });
    const int64_t money = game->MoneyLeft();
    // The read still found one copy. The rival's use then removed the row and this client's use
    // came too late, so the player gets the same message as for a code that never existed, and no
    // money.
    EXPECT_EQ(Redeem("TERAKHIR"), "Kode Tidak Ditemukan!!");
    ASSERT_NE(racing, nullptr);
    EXPECT_TRUE(racing->rivalWon);
    EXPECT_EQ(game->MoneyLeft(), money);
    EXPECT_FALSE(Claimed("TERAKHIR"));
    EXPECT_FALSE(db->Row("TERAKHIR").has_value());
}

TEST_P(GiftCodeTest, AnUnreachableDatabaseSaysCon00) {
    // The device still counts as online here, so the error comes from the database failing and not
    // from the earlier check for a connection.
    engine::platform::Platform::Current().online =
        std::make_shared<engine::platform::OnlineDatabase>([] { return std::make_unique<Unreachable>(); });
    EXPECT_EQ(Redeem("APAPUN"), "Terjadi Kesalahan Teknis. Hubungi Developer (Kode:CON00)");
}

TEST_P(GiftCodeTest, ActionCodesResetAPlotAndUnlockAKeeper) {
    KavlingData* site = griya::store::SiteRecord();
    ASSERT_NE(site, nullptr);
    // Two records, so that the keeper number has something to miss: UnlockPenjagaWarung_1 must
    // open index 1 and leave index 0 shut, as the numbers count from zero.
    site->Warung.resize(2);
    // Three rooms make the reset visible, since it goes back to one.
    site->Kavlings[0].Kosts.resize(3);
    db->Put("PERBAIKI", Row("Action", "FixKavling_A,UnlockPenjagaWarung_1", {}, "2"));
    // The two actions run in the order of the list. Redeem returns the text of the last popup,
    // which is the keeper's; the reset question was opened before it and has to be found by its
    // title.
    EXPECT_EQ(Redeem("PERBAIKI"), "Penjaga warung terbuka, buka ulang game untuk menyelesaikan aksi ini.");
    EXPECT_TRUE(site->Warung[1].PenjagaWarungUnlocked);
    EXPECT_FALSE(site->Warung[0].PenjagaWarungUnlocked);
    const auto reset = Titled("Reset");
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->text, "Reset kavling A kembali ke 1 kamar?");
    EXPECT_EQ(site->Kavlings[0].Kosts.size(), 3u);  // nothing before the player says so
    // Pressed on the question's own popup, because the last popup is the keeper's message.
    reset->popup->Button1->onClick.Invoke();
    EXPECT_EQ(site->Kavlings[0].Kosts.size(), 1u);
    EXPECT_EQ(game->LastTitle(), "Relog");
    EXPECT_EQ(game->LastText(), "Relog game untuk memperbaiki data");
    EXPECT_FALSE(game->Last()->hasCancel);

    // A keeper number without its record is an error, and changes nothing.
    db->Put("SALAH", Row("Action", "UnlockPenjagaLoket_7,UnlockPenjagaWarung_x"));
    EXPECT_EQ(Redeem("SALAH"), Dev("ACT00"));
    // The popup before the last carries the error as well: the two bad parts, a number with no
    // record and one that is no number, are each reported, and the first does not stop the second.
    EXPECT_EQ(game->Popups()[game->PopupCount() - 2].text, Dev("ACT00"));
    EXPECT_FALSE(site->Loket[0].PenjagaLoketUnlocked);
}

TEST_P(GiftCodeTest, ALaundryAndAPlotAreRepairedOrRemovedOnlyOnConfirm) {
    KavlingData* site = griya::store::SiteRecord();
    ASSERT_NE(site, nullptr);
    // What follows "FixLaundry_" is the laundry's key as a whole, underscore included:
    // "Laundry_1", not "1".
    db->Put("CUCI", Row("Action", "FixLaundry_Laundry_1,RemoveKavling_B", {}, "2"));
    KavlingDataInfo b;
    b.Block = "B";
    // Block B must exist for its removal to mean something; with it the site has two plots, the
    // number expected after the cancel.
    site->Kavlings.push_back(b);
    // The returned text is not used, since this code opens two questions and both are looked up by
    // title.
    Redeem("CUCI");
    const auto laundry = Titled("Reset");
    const auto remove = Titled("Hapus");
    ASSERT_TRUE(laundry && remove);
    EXPECT_EQ(laundry->text, "Reset laundry Laundry_1?");
    remove->popup->Button2->onClick.Invoke();  // "Batal" keeps the plot
    EXPECT_EQ(site->Kavlings.size(), 2u);
    laundry->popup->Button1->onClick.Invoke();
    // Confirming leaves one record with the asked key and a single default machine. The size is
    // asserted first because the next lines index into the list.
    ASSERT_EQ(site->Laundry.size(), 1u);
    EXPECT_EQ(site->Laundry[0].Key, "Laundry_1");
    EXPECT_EQ(site->Laundry[0].Machines, std::vector<std::string>{"Laundry_Machine_Default"});
}

TEST_P(GiftCodeTest, DeveloperModeSetsTheFlagAndShowsTheTool) {
    db->Put("DEV1", Row("DeveloperMode", {}, {}, "5"));
    EXPECT_EQ(Redeem("DEV1"), "Berhasil Membuka Mode Developer.");
    EXPECT_TRUE(other->IsBetaTester);  // without a tool in the scene, the flag alone

    // Cleared so that the second code has to set it again, and so that the tool starts up for a
    // player without the mode.
    other->IsBetaTester = false;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* toolObject = engine::NewGameObject("TestTool");
    auto* toolRoot = engine::NewGameObject("Root", &toolObject->transform());
    auto& tool = toolObject->AddComponent<TestTool>();
    tool.Root = toolRoot;
    rt.EndBatch();
    game->f.h.Step(1);
    // Hidden once the tool has started, so the root being active further down is the work of the
    // code.
    EXPECT_FALSE(toolRoot->activeSelf());
    // The type column may hold a number as well as a name; "5" leads to the same branch as
    // "DeveloperMode" above.
    db->Put("DEV2", Row("5"));  // the type by its number
    EXPECT_EQ(Redeem("DEV2"), "Berhasil Membuka Mode Developer.");
    EXPECT_TRUE(other->IsBetaTester);
    EXPECT_TRUE(toolRoot->activeSelf());

    db->Put("DEV99", Row("99", {}, {}, "5"));  // a number of no type: nothing at all
    // An unknown name is answered with TYP01, while an unknown number passes as a type and then
    // matches no branch: no message, and the copies stay at 5.
    EXPECT_EQ(Redeem("DEV99"), "(no popup)");
    EXPECT_EQ(db->Row("DEV99")->Copies, "5");
}

INSTANTIATE_TEST_SUITE_P(Backends, GiftCodeTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// What a player owns is asked again when the grant is applied.
TEST(RedeemGiftAction, OwnershipIsCheckedAgainWhenApplied) {
    StoreFixture game;
    griya::store::RedeemGift grant;
    grant.Code = "BATIK";
    grant.Type = "Skin";
    grant.Value = "Skin_Batik";
    // Asks for the code to be written to ClaimedCodes. The refused grant must not do so, as the
    // check for an empty list shows.
    grant.Record = true;
    game.user->OwnedSkins.push_back("Skin_Batik");
    const auto q = griya::state::Try(grant);
    EXPECT_FALSE(q.ok());
    EXPECT_EQ(q.text(), "Kamu sudah mempunyai skin Kemeja Batik");
    EXPECT_TRUE(Instance::Get<Solvane::Data::OtherData>()->ClaimedCodes.empty());

    // The same action from its text, as a console or a mission would run it.
    EXPECT_TRUE(griya::state::RunEncoded(R"(RedeemGift {"Code":"M1","Type":"Money","Count":700,"Record":true})").ok());
    EXPECT_EQ(Instance::Get<Solvane::Data::OtherData>()->ClaimedCodes, std::vector<std::string>{"M1"});
}

}  // namespace
}  // namespace griya::test
