// Bug reports through the menu, on SQLite and on PostgreSQL: one report per version of a
// saved game (taken when the player is asked, so a cancel uses it too), one awaited write
// under the device's id and a number, and a write that fails keeps the inputs and the chance.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "state/data/OtherData.h"
#include "store/menus/ReportBugMenu.h"
#include "tests/store/OnlineFixture.h"
#include "tests/store/StoreFixture.h"

namespace griya::test {
namespace {

const char* kOnce =
    "Anda sudah menggunakan kesempatan 1x melapor bug pada versi ini, silahkan melapor di versi selanjutnya!!";

class BugReportTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db = std::make_unique<OnlineDb>(GetParam());
        if (!db->SkipReason().empty()) GTEST_SKIP() << db->SkipReason();
        game = std::make_unique<StoreFixture>();
        auto& platform = engine::platform::Platform::Current();
        platform.online = db->Client();
        platform.app.version = "1.4.0";
        other = Instance::Get<Solvane::Data::OtherData>();
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("ReportBugMenu");
        title = &engine::NewGameObject("Title", &root->transform())->AddComponent<engine::ui::InputField>();
        text = &engine::NewGameObject("Description", &root->transform())->AddComponent<engine::ui::InputField>();
        send = &engine::NewGameObject("Send", &root->transform())->AddComponent<engine::ui::Button>();
        menu = &root->AddComponent<ReportBugMenu>();
        menu->TitleInput = title;
        menu->DescriptionInput = text;
        menu->SendButton = send;
        rt.EndBatch();
        game->f.h.Step(1);
    }

    // Types both texts and presses send; the popup shown (or "(no popup)").
    std::string Press(const std::string& t, const std::string& d) {
        const size_t before = game->PopupCount();
        title->SetText(t);
        text->SetText(d);
        send->onClick.Invoke();
        return game->PopupCount() > before ? game->LastTitle() + ": " + game->LastText() : "(no popup)";
    }
    // Confirms with "Lapor" and waits for the write.
    void Confirm() {
        ASSERT_EQ(game->LastTitle(), "Perhatian!!");
        ASSERT_TRUE(game->Press(true));
        for (int i = 0; i < 10000 && menu->Sending(); ++i) {
            game->f.h.Step(1);
            if (menu->Sending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(menu->Sending());
        game->f.h.Step(1);
    }
    size_t Reports() {
        auto r = db->Admin().Reports();
        EXPECT_TRUE(r.ok());
        return r ? r->size() : 0;
    }

    std::unique_ptr<OnlineDb> db;
    std::unique_ptr<StoreFixture> game;
    Solvane::Data::OtherData* other = nullptr;
    engine::ui::InputField *title = nullptr, *text = nullptr;
    engine::ui::Button* send = nullptr;
    ReportBugMenu* menu = nullptr;
};

TEST_P(BugReportTest, OneReportPerVersionUnderTheDeviceAndANumber) {
    EXPECT_EQ(Press("", "isi"), "(no popup)");
    EXPECT_EQ(Press("judul", ""), "(no popup)");
    EXPECT_EQ(other->LastReportBugVersion, "");

    Press("Kasur hilang", "Setelah tidur kasur di kamar A1 hilang.");
    Confirm();
    ASSERT_EQ(Reports(), 1u);
    const auto report = (*db->Admin().Reports())[0];
    EXPECT_EQ(report.Title, "Kasur hilang");
    EXPECT_EQ(report.Description, "Setelah tidur kasur di kamar A1 hilang.");
    EXPECT_TRUE(std::regex_match(report.Key, std::regex("^0123456789ABCDEF0123456789ABCDEF[0-9]{1,8}$"))) << report.Key;
    EXPECT_EQ(report.Key, menu->LastKey());
    EXPECT_EQ(title->text(), "");
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(other->LastReportBugVersion, "1.4.0");

    EXPECT_EQ(Press("Lagi", "Laporan kedua"), std::string("Gagal: ") + kOnce);
    EXPECT_EQ(Reports(), 1u);

    // A new version of the game gives one report more.
    engine::platform::Platform::Current().app.version = "1.5.0";
    Press("Versi baru", "Masih ada");
    Confirm();
    EXPECT_EQ(Reports(), 2u);
}

TEST_P(BugReportTest, ACancelledConfirmationUsesTheVersionToo) {
    Press("Judul", "Isi");
    ASSERT_EQ(game->LastTitle(), "Perhatian!!");
    ASSERT_TRUE(game->Press(false));  // "Batal"
    EXPECT_EQ(Press("Judul", "Isi"), std::string("Gagal: ") + kOnce);
    EXPECT_EQ(Reports(), 0u);
}

TEST_P(BugReportTest, AFailedWriteKeepsTheInputsAndTheChance) {
    engine::platform::Platform::Current().online =
        std::make_shared<engine::platform::OnlineDatabase>([] { return std::make_unique<Unreachable>(); });
    Press("Macet", "Game berhenti saat menyimpan.");
    Confirm();
    EXPECT_EQ(game->LastTitle(), "Gagal");
    EXPECT_EQ(game->LastText(), "Laporan gagal terkirim. Periksa koneksimu lalu coba lagi.");
    EXPECT_EQ(title->text(), "Macet");
    EXPECT_EQ(text->text(), "Game berhenti saat menyimpan.");
    EXPECT_EQ(other->LastReportBugVersion, "");

    // Back online, the same report goes.
    engine::platform::Platform::Current().online = db->Client();
    send->onClick.Invoke();
    Confirm();
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(other->LastReportBugVersion, "1.4.0");
}

TEST_P(BugReportTest, TooLongTextsAreRefusedBeforeTheVersionIsTaken) {
    // The fields hold at most their limits...
    title->SetText(std::string(101, 'a'));
    EXPECT_EQ(title->text().size(), 100u);
    // ...and a field without one is refused too.
    title->characterLimit = text->characterLimit = 0;
    const std::string limits = "Gagal: Judul paling panjang 100 huruf dan isi laporan paling panjang 2000 huruf.";
    EXPECT_EQ(Press(std::string(101, 'a'), "isi"), limits);
    EXPECT_EQ(Press("judul", std::string(2001, 'b')), limits);
    EXPECT_EQ(other->LastReportBugVersion, "");
    // Letters, not bytes: 100 letters of two bytes each pass.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "é";
    Press(wide, std::string(2000, 'b'));
    Confirm();
    EXPECT_EQ(Reports(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, BugReportTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace griya::test
