// The whole game headless, on SQLite and on PostgreSQL: from the misc menu's help panel a
// money code, a skin code and a bundle code are redeemed and a bug report is sent, by
// clicking and typing as a player does; after a restart from what was saved everything is
// still there, and the database kept its side (copies lowered, the report).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/ui/PopupMenu.h"
#include "state/data/CurrencyData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/menus/OtherMenu.h"
#include "state/storage/Inventory.h"
#include "store/menus/RedeemCodeMenu.h"
#include "store/menus/ReportBugMenu.h"
#include "tests/state/StateFixture.h"
#include "tests/store/OnlineFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::TypePath;

// Both prefixes end in a slash, so a child's name is simply appended to them.
const std::string kRedeem = "Canvas/OtherMenu/RedeemCodeMenu/Panel/";
const std::string kReport = "Canvas/OtherMenu/ReportBugMenu/Panel/";

// Takes the last child of "Popups" as the newest popup. Gives null when that object is missing,
// when it has no children, or when the last child carries no PopupMenu.
PopupMenu* LastPopup() {
    auto* popups = engine::GameObject::Find("Popups");
    if (!popups) return nullptr;
    const int n = popups->transform().childCount();
    return n ? popups->transform().GetChild(n - 1)->gameObject().GetComponent<PopupMenu>() : nullptr;
}

// Steps the game until busy() turns false. The database answers in real time and not in game
// frames, so each step that is still busy is followed by a 1 ms sleep; without it the 10000 steps
// could run out before the answer came.
template <class Busy>
void Await(StateFixture& f, Busy busy) {
    for (int i = 0; i < 10000 && busy(); ++i) {
        f.h.Step(1);
        if (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(busy()) << "no answer from the database";
    // Two more frames let the game act on the answer before the caller looks at the screen.
    f.h.Step(2);
}

class OnlineEndToEnd : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db = std::make_unique<OnlineDb>(GetParam());
        if (!db->SkipReason().empty()) GTEST_SKIP() << db->SkipReason();
    }
    // A game over the kept store with this test's database, in the gameplay scene.
    std::unique_ptr<StateFixture> Play() {
        auto f = std::make_unique<StateFixture>();
        // The kept store, the database and the version are all set before the boot, so the game
        // starts up with them in place.
        f->KeepStore(kept);
        auto& platform = engine::platform::Platform::Current();
        platform.online = db->Client();
        // The restarted game is expected to hold this same text as LastReportBugVersion.
        platform.app.version = "2.0.0";
        f->BootIntoGameScene(true);
        return f;
    }
    // Types the code in the open menu and redeems it; the popup's text, closed after.
    std::string Redeem(StateFixture& f, const std::string& code) {
        auto* menu = Instance::Get<RedeemCodeMenu>();
        // One open menu takes several codes in a row, so the previous code is cleared before the
        // next is typed.
        menu->CodeInput->SetText("");
        EXPECT_TRUE(TypePath(kRedeem + "Input", code));
        EXPECT_TRUE(ClickPath(kRedeem + "Redeem"));
        Await(f, [menu] { return menu->Busy(); });
        PopupMenu* popup = LastPopup();
        // A missing popup becomes a plain text, so the caller's comparison fails and prints it
        // instead of following a null pointer.
        if (!popup) return "(none)";
        // Copied before the popup is closed, so the returned text does not depend on the popup
        // still existing.
        const std::string text = popup->InfoText->text;
        popup->CloseButton->onClick.Invoke();
        f.h.Step(2);
        return text;
    }

    std::unique_ptr<OnlineDb> db;
    // Owned by the test and shared with each game, so what the first game saved outlives it and is
    // there for the second.
    std::shared_ptr<engine::data::MemoryStore> kept = std::make_shared<engine::data::MemoryStore>();
};

TEST_P(OnlineEndToEnd, CodesAndAReportAreKeptAfterARestart) {
    // The three rows cover the ways a use can end: money goes from 2 copies to 1, the skin has no
    // copies value and disappears on its first use, and the bundle goes from 10 to 9.
    engine::platform::GiftCodeRow money, skin, bundle;
    money.Type = "Money";
    money.Count = "100000";
    money.Copies = "2";
    skin.Type = "Skin";
    skin.Value = "Skin_Batik";
    bundle.Type = "Bundle";
    bundle.Value = "griya.bundle.kamar";
    bundle.Copies = "10";
    db->Put("MODALAWAL", money);
    db->Put("GRIYABATIK", skin);
    db->Put("PAKETPEMULA", bundle);

    // Declared outside the blocks below, because the second game is compared with what the first
    // one ended with.
    int64_t moneyAfter = 0;
    int bedsAfter = 0;
    {
        // The block is the first session. The game is destroyed at its closing brace, before the
        // second Play, and that is what makes the restart.
        auto f = Play();
        const int64_t before = Instance::Get<Solvane::Data::CurrencyData>()->Money;
        Instance::Get<OtherMenu>()->Show(1);
        f->h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/OtherMenu/Panel/Bantuan/KodeHadiah"));
        ASSERT_TRUE(engine::ui::IsShownPath(kRedeem));
        // Typed in lower case although the row is MODALAWAL. The back end matches keys exactly, so
        // the game has to fold the code first; the claimed codes checked after the restart are in
        // upper case too.
        EXPECT_EQ(Redeem(*f, "modalawal"), "Kamu mendapat uang sebesar 100.000  ZR");
        EXPECT_EQ(Redeem(*f, "GRIYABATIK"), "Kamu mendapat skin Kemeja Batik!!");
        EXPECT_EQ(Redeem(*f, "PaketPemula"), "Kamu mendapat Paket Kamar Pemula!!");
        moneyAfter = Instance::Get<Solvane::Data::CurrencyData>()->Money;
        // Read after all three codes, so this also shows that the skin and the bundle added no
        // money.
        EXPECT_EQ(moneyAfter, before + 100000);
        bedsAfter = Inventory::Main()->GetItemCountID("Bed_Kayu");
        EXPECT_GE(bedsAfter, 1);
        ASSERT_TRUE(ClickPath(kRedeem + "Close"));

        ASSERT_TRUE(ClickPath("Canvas/OtherMenu/Panel/Bantuan/LaporBug"));
        ASSERT_TRUE(TypePath(kReport + "TitleInput", "Kasur melayang"));
        ASSERT_TRUE(TypePath(kReport + "DescriptionInput", "Kasur di kamar A1 melayang setelah dipasang."));
        ASSERT_TRUE(ClickPath(kReport + "Send"));
        ASSERT_NE(LastPopup(), nullptr);
        EXPECT_EQ(LastPopup()->TitleText->text, "Perhatian!!");
        // The report is not sent by the first click alone: a warning popup comes up, and its
        // Button1 confirms. Only then does the test wait for the sending to end.
        LastPopup()->Button1->onClick.Invoke();
        auto* report = Instance::Get<ReportBugMenu>();
        Await(*f, [report] { return report->Sending(); });
        // The emptied title field is the sign on screen that the report went through; the stored
        // report itself is checked at the end.
        EXPECT_TRUE(report->TitleInput->text().empty());
        f->h.Step(3);
    }
    {
        auto f = Play();
        auto* user = Instance::Get<Solvane::Data::UserData>();
        auto* other = Instance::Get<Solvane::Data::OtherData>();
        EXPECT_EQ(Instance::Get<Solvane::Data::CurrencyData>()->Money, moneyAfter);
        EXPECT_NE(std::find(user->OwnedSkins.begin(), user->OwnedSkins.end(), "Skin_Batik"), user->OwnedSkins.end());
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Kayu"), bedsAfter);
        // The list keeps the order in which the codes were redeemed.
        EXPECT_EQ(other->ClaimedCodes, (std::vector<std::string>{"MODALAWAL", "GRIYABATIK", "PAKETPEMULA"}));
        EXPECT_EQ(other->LastReportBugVersion, "2.0.0");
        Instance::Get<OtherMenu>()->Show(1);
        f->h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/OtherMenu/Panel/Bantuan/KodeHadiah"));
        // The code still has one copy in the database, so this refusal comes from the player's own
        // claimed list.
        EXPECT_EQ(Redeem(*f, "MODALAWAL"), "Kamu sudah mengambil kode ini, jangan serakah ya!!");
    }
    // Also shows that the refused second try used nothing: taking the last copy would have removed
    // the row.
    EXPECT_EQ(db->Row("MODALAWAL")->Copies, "1");
    EXPECT_FALSE(db->Row("GRIYABATIK").has_value());
    EXPECT_EQ(db->Row("PAKETPEMULA")->Copies, "9");
    auto reports = db->Admin().Reports();
    ASSERT_TRUE(reports.ok());
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ((*reports)[0].Title, "Kasur melayang");
}

INSTANTIATE_TEST_SUITE_P(Backends, OnlineEndToEnd, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace griya::test
