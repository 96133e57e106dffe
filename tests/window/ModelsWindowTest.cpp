// Every catalogue item's and skin's model drawn once in the window build: each icon picture
// is rendered off-screen from its model and must show the model, not the plain ground; the
// rating stars show their drawn pictures. The pictures are kept beside the test as one sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/content/Definitions.h"
#include "engine/render/IconModels.h"
#include "engine/window/GlApi.h"
#include "engine/window/IconCache.h"
#include "engine/window/Screenshot.h"
#include "engine/window/Window.h"
#include "state/items/ItemReference.h"
#include "tests/support/Harness.h"
#include "tests/window/WindowShot.h"
#include "world/skins/PlayerSkin.h"
#include "world/vehicle/CarSkin.h"

namespace griya::test {
namespace {

constexpr int kSize = engine::IconCache::kSize;

// The texture's pixels, rows from the bottom.
std::vector<uint8_t> Read(GLuint tex) {
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return px;
}

TEST(ModelsInTheWindow, EveryItemAndSkinModelDrawsItsPicture) {
    Harness h;
    engine::Window window;
    std::string error;
    engine::WindowConfig config;
    config.width = 160;
    config.height = 90;
    config.vsync = false;
    config.resizable = false;
    if (!window.Open(config, &error)) GTEST_SKIP() << "no display: " << error;

    std::vector<std::string> sprites;
    for (const InventoryItem* item : ItemReference::Shared().Items) sprites.push_back(item->Icon);
    for (const auto& e : engine::content::Definitions<PlayerSkin>::Shared().Entries()) sprites.push_back(e->value.Icon);
    for (const auto& e : engine::content::Definitions<CarSkin>::Shared().Entries()) sprites.push_back(e->value.Icon);
    std::set<std::string> unique(sprites.begin(), sprites.end());
    ASSERT_GT(unique.size(), 100u);

    // One sheet of all pictures, 16 to a row, kept as the test's artefact.
    const int columns = 16, rows = static_cast<int>((unique.size() + 15) / 16);
    engine::Image sheet;
    sheet.width = columns * kSize;
    sheet.height = rows * kSize;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    engine::IconCache cache;
    int index = 0;
    for (const std::string& sprite : unique) {
        SCOPED_TRACE(sprite);
        ASSERT_FALSE(engine::IconModels::ModelOf(sprite).empty());
        GLuint tex = cache.Get(sprite);
        ASSERT_NE(tex, 0u) << "no picture";
        const std::vector<uint8_t> px = Read(tex);
        // The ground is one flat shade; the model covers part of it in shades of its own.
        const uint8_t* ground = px.data();
        int covered = 0;
        std::set<int> shades;
        for (size_t i = 0; i < px.size(); i += 4) {
            const int d = std::max(
                {std::abs(px[i] - ground[0]), std::abs(px[i + 1] - ground[1]), std::abs(px[i + 2] - ground[2])});
            covered += d > 12;
            shades.insert((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
        }
        EXPECT_GT(covered, kSize * kSize / 50) << "the model barely shows";
        EXPECT_GE(shades.size(), 3u) << "a flat tile, not a lit model";
        const int cx = (index % columns) * kSize, cy = (index / columns) * kSize;
        for (int y = 0; y < kSize; ++y)
            std::copy_n(
                px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(kSize - 1 - y) * kSize * 4), kSize * 4,
                sheet.rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(cy + y) * sheet.width + cx) * 4));
        ++index;
    }
    EXPECT_EQ(cache.rendered, static_cast<int>(unique.size())) << "each model drawn once";
    EXPECT_TRUE(engine::WritePng(sheet, OutputPath("window-models.png"), &error)) << error;

    for (const char* star : {"Icon_StarOn", "Icon_StarOff"}) {
        SCOPED_TRACE(star);
        GLuint tex = cache.Get(star);
        ASSERT_NE(tex, 0u);
        const std::vector<uint8_t> px = Read(tex);
        EXPECT_EQ(px[3], 0) << "a clear corner";
        EXPECT_EQ(px[(static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4 + 3], 255) << "a solid middle";
    }
    EXPECT_EQ(cache.rendered, static_cast<int>(unique.size())) << "pictures are not models";
    EXPECT_EQ(cache.Get("Icons/NoSuchSprite"), 0u);
}

}  // namespace
}  // namespace griya::test
