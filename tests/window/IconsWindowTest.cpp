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

// The menu of this type in the scene, opened, kept as a picture, and closed again.
template <class Menu, class Open, class Close>
void PictureOf(StateFixture& f, const std::string& file, Open open, Close close) {
    auto& rt = engine::Runtime::Current();
    auto* menu = rt.FindObjectOfType<Menu>(true);
    ASSERT_NE(menu, nullptr) << file;
    open(*menu);
    f.h.Step(2);
    Picture(rt, file);
    close(*menu);
    f.h.Step(2);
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
    auto show = [](auto& menu) { menu.Show(); };
    auto close = [](auto& menu) { menu.Close(); };
    PictureOf<KostMenu>(
        f, "window-icons-02-kamar.png", [&](KostMenu& m) { m.Show(rooms.front()); }, close);
    PictureOf<BukuKostMenu>(f, "window-icons-03-buku-kos.png", show, close);
    PictureOf<FurnitureMarketMenu>(f, "window-icons-04-toko-perabot.png", show,
                                   [](FurnitureMarketMenu& m) { m.Hide(); });
    PictureOf<MarketMenu>(f, "window-icons-05-toko.png", show, close);
    PictureOf<MissionMenu>(f, "window-icons-06-misi.png", show, close);

    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.text.find("no picture for the sprite") != std::string::npos) ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace griya::test
