// A room seen through the window: fitting another bed and changing the wallpaper change the
// picture where the bed stands and on the wall behind it. The pictures stay beside the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include "engine/render/Camera.h"
#include "engine/window/WindowApp.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "state/items/WallpaperItem.h"
#include "tests/site/SiteFixture.h"
#include "tests/window/WindowShot.h"

namespace griya::test {
namespace {

// A decoded screenshot: rgb holds three bytes a pixel, rows from the top, with no padding between
// rows. If the file could not be opened it stays 0 by 0 with no pixels.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Mean colour of a square around a screen point (origin top-left).
    engine::Vec3 Mean(engine::Vec2 p, int half) const {
        engine::Vec3 sum(0.0f);
        int n = 0;
        // Both ends are included, so half = 10 covers 21 by 21, or 441 pixels.
        for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
            for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x) {
                // Pixels beyond the edge are left out of the sum and of n, so a square cut by the
                // border still gives a true mean. On an empty Shot this skips everything, and rgb
                // is never indexed.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const uint8_t* c = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                sum += engine::Vec3(c[0], c[1], c[2]) / 255.0f;
                ++n;
            }
        return n ? sum / static_cast<float>(n) : sum;
    }
};

Shot Take(SiteGame& g, const std::string& file) {
    engine::WindowOptions o = ShotOptions(file, 640, 360);
    EXPECT_EQ(engine::RunWindowed(g.f.h.runtime(), o), engine::kWindowOk);
    Shot s;
    int channels = 0;
    // The final 3 makes stb convert to RGB whatever the PNG stores, so the copy below sizes by 3
    // and not by channels.
    if (unsigned char* data = stbi_load(o.screenshotPath.c_str(), &s.width, &s.height, &channels, 3)) {
        s.rgb.assign(data, data + static_cast<size_t>(s.width) * s.height * 3);
        stbi_image_free(data);
    }
    return s;
}

TEST(WindowRoom, AnotherBedAndWallpaperChangeThePicture) {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    SiteGame g;
    g.BuildSite();
    KamarKost& room = g.Room("A1");
    auto furniture = [](const char* key) { return dynamic_cast<const FurnitureItem*>(FindItemDefinition(key)); };
    auto paper = [](const char* key) { return dynamic_cast<const WallpaperItem*>(FindItemDefinition(key)); };
    // Both looks are set outright, so the first picture does not depend on how the room starts.
    room.ChangeFurniture(furniture("Bed_Lipat"));
    room.SkinController->ChangeWallpaperSkin(paper("Wallpaper_Polos"));

    // From inside the room, under the roof, looking at the bed and the back wall.
    const engine::Vec3 bed = room.FurnitureController->BedObject->position();
    const engine::Vec3 walls = room.SkinController->WallpaperAnchor->position();
    auto* camObj = engine::NewGameObject("RoomCam");
    auto& cam = camObj->AddComponent<engine::Camera>();
    cam.nearClipPlane = 0.05f;
    cam.fieldOfView = 75.0f;
    camObj->transform().SetPosition(walls + engine::Vec3(-0.8f, 1.0f, -1.6f));
    // The rotation is worked out from the camera's position, so the position has to be set first.
    camObj->transform().SetRotation(engine::math::LookRotation(bed - camObj->transform().position()));
    const engine::Vec3 backWall = walls + engine::Vec3(-0.9f, 0.6f, 1.96f);
    auto screen = [&](engine::Vec3 world, const Shot& s) {
        engine::Vec3 v = cam.WorldToViewportPoint(world, static_cast<float>(s.width) / static_cast<float>(s.height));
        // Viewport y grows upwards while image rows run down: v.y = 0.75 in a 360-high shot is row
        // 90.
        return engine::Vec2(v.x * s.width, (1.0f - v.y) * s.height);
    };

    Shot before = Take(g, "window-room-before.png");
    room.ChangeFurniture(furniture("Bed_Mewah"));
    room.SkinController->ChangeWallpaperSkin(paper("Wallpaper_Batik"));
    g.f.h.Step(1);
    Shot after = Take(g, "window-room-after.png");
    ASSERT_EQ(after.width, 640);

    const engine::Vec3 bedTop = bed + engine::Vec3(0, 0.1f, 0);
    // The camera stays put between the shots, so one projected point serves both pictures.
    engine::Vec2 b = screen(bedTop, after), w = screen(backWall, after);
    ASSERT_GT(b.x, 0.0f);
    ASSERT_LT(b.x, 640.0f);
    // The distance is over RGB in 0 to 1: a shift of 12/255 in all three channels gives about
    // 0.082 and passes, 11/255 gives about 0.075 and fails.
    EXPECT_GT(glm::length(after.Mean(b, 10) - before.Mean(b, 10)), 0.08f) << "the bed looks different";
    EXPECT_GT(glm::length(after.Mean(w, 10) - before.Mean(w, 10)), 0.08f) << "the wallpaper looks different";
}

}  // namespace
}  // namespace griya::test
