// The HUD and the menus that show the most signs, in the window: a room's furniture slots, the
// boarding-house book (portraits, stars, rubbish and leaks), a catalogue shop (price signs)
// the store (coins, diamonds, bundles) and the mission list. None of their sprites is drawn as a lettered
// tile. The pictures stay beside the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/window/WindowApp.h"
#include "site/book/BukuKostMenu.h"
#include "site/kost/KamarKost.h"
#include "site/menus/KostMenu.h"
#include "store/menus/MarketMenu.h"
#include "store/shops/CatalogueShops.h"
#include "story/menus/MissionMenu.h"
#include "tests/state/StateFixture.h"
#include "tests/window/WindowShot.h"

namespace griya::test {
namespace {

void Picture(engine::Runtime& runtime, const std::string& file) {
    engine::WindowOptions o = ShotOptions(file, 1280, 720);
    EXPECT_EQ(engine::RunWindowed(runtime, o), engine::kWindowOk) << file;
    EXPECT_TRUE(std::filesystem::is_regular_file(o.screenshotPath)) << file;
}

TEST(WindowIcons, TheHudAndMenusShowPicturesNotLetteredTiles) {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    StateFixture f;
    f.BootIntoGameScene(true);
    auto& rt = engine::Runtime::Current();
    engine::Log::ClearCaptured();  // the fixture's harness captures the log

    Picture(rt, "window-icons-01-hud.png");

    std::vector<KamarKost*> rooms = rt.FindObjectsOfType<KamarKost>(true);
    ASSERT_FALSE(rooms.empty());
    auto* room = rt.FindObjectOfType<KostMenu>(true);
    ASSERT_NE(room, nullptr);
    room->Show(rooms.front());
    f.h.Step(2);
    Picture(rt, "window-icons-02-kamar.png");
    room->Close();
    f.h.Step(2);

    auto* book = rt.FindObjectOfType<BukuKostMenu>(true);
    ASSERT_NE(book, nullptr);
    book->Show();
    f.h.Step(2);
    Picture(rt, "window-icons-03-buku-kos.png");
    book->Close();
    f.h.Step(2);

    auto* shop = rt.FindObjectOfType<FurnitureMarketMenu>(true);
    ASSERT_NE(shop, nullptr);
    shop->Show();
    f.h.Step(2);
    Picture(rt, "window-icons-04-toko-perabot.png");
    shop->Hide();
    f.h.Step(2);

    auto* store = rt.FindObjectOfType<MarketMenu>(true);
    ASSERT_NE(store, nullptr);
    store->Show();
    f.h.Step(2);
    Picture(rt, "window-icons-05-toko.png");
    store->Close();
    f.h.Step(2);

    auto* missions = rt.FindObjectOfType<MissionMenu>(true);
    ASSERT_NE(missions, nullptr);
    missions->Show();
    f.h.Step(2);
    Picture(rt, "window-icons-06-misi.png");
    missions->Close();
    f.h.Step(2);

    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.text.find("no picture for the sprite") != std::string::npos) ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace griya::test
