#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "tests/support/Harness.h"

using namespace engine;

// The pictures shipped with the content are listed by key in a stable order, decode to the
// array's size, and differ from one another (a pattern, not a flat fill).
TEST(TextureLibrary, ListsAndDecodesTheShippedPictures) {
    TextureLibrary& lib = TextureLibrary::Shared();
    ASSERT_GT(lib.LayerCount(), 20);
    EXPECT_EQ(lib.Layer(""), 0);
    EXPECT_EQ(lib.Layer("Tex_NoSuchPicture"), 0);
    EXPECT_EQ(lib.Layer("#ff0000"), 0);
    int brick = lib.Layer("Tex_Brick"), tiles = lib.Layer("Tex_Tiles");
    ASSERT_GT(brick, 0);
    ASSERT_GT(tiles, 0);
    EXPECT_EQ(lib.KeyOf(brick), "Tex_Brick");
    for (int layer = 1; layer < lib.LayerCount(); ++layer) EXPECT_LT(lib.KeyOf(layer - 1), lib.KeyOf(layer));

    std::vector<uint8_t> a = lib.Pixels(brick), b = lib.Pixels(tiles);
    ASSERT_EQ(a.size(), static_cast<size_t>(TextureLibrary::kSize) * TextureLibrary::kSize * 4);
    EXPECT_NE(a, b);
    // A pattern: the picture holds more than one colour.
    bool varied = false;
    for (size_t i = 4; i < a.size() && !varied; i += 4) varied = a[i] != a[0] || a[i + 1] != a[1];
    EXPECT_TRUE(varied);
    EXPECT_EQ(lib.Pixels(0), std::vector<uint8_t>(a.size(), 255));
    EXPECT_TRUE(lib.Pixels(lib.LayerCount()).empty());
}

// A material's picture and tiling reach the frame's instance; an override's picture and
// scale win over the material's; a key that names no picture draws untextured in its
// stand-in colour, as before pictures existed.
TEST(TextureLibrary, DrawListCarriesEachMaterialsPicture) {
    griya::test::Harness h;
    NewGameObject("Cam")->AddComponent<Camera>();
    auto put = [](const char* name, float x) -> MeshRenderer& {
        auto* go = NewGameObject(name);
        go->transform().SetPosition({x, 0, 10});
        return go->AddComponent<MeshRenderer>(PrimitiveType::Box, Color(0.5f, 0.6f, 0.7f, 1.0f));
    };
    TextureLibrary& lib = TextureLibrary::Shared();
    MeshRenderer& wall = put("Wall", -3);
    wall.material.texture = "Tex_Brick";
    wall.material.tiling = {2.0f, 3.0f};
    MeshRenderer& floor = put("Floor", 0);
    floor.material.texture = "Tex_Brick";
    floor.SetPropertyBlock({"Tex_Tiles", {0.5f, 2.0f}, {0, 0}}, 0);
    MeshRenderer& stand = put("Stand", 3);
    stand.SetPropertyBlock({"#ff0000", {1, 1}, {0, 0}}, 0);

    DrawList list;
    DrawListBuilder::Build(h.runtime(), 16.0f / 9.0f, list);
    const auto& boxes = list.opaque[DrawList::GroupOf(PrimitiveType::Box, 0)];
    ASSERT_EQ(boxes.size(), 3u);
    struct Case {
        const char* what;
        Vec4 texture;
        Vec4 color;
    } cases[] = {
        {"material picture and tiling", {static_cast<float>(lib.Layer("Tex_Brick")), 2, 3, 0}, {0.5f, 0.6f, 0.7f, 1}},
        {"override picture and scale", {static_cast<float>(lib.Layer("Tex_Tiles")), 0.5f, 2, 0}, {0.5f, 0.6f, 0.7f, 1}},
        {"colour key stays a stand-in", {0, 1, 1, 0}, {0.5f, 0, 0, 1}},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(boxes[i].texture, cases[i].texture);
        EXPECT_EQ(boxes[i].color, cases[i].color);
    }
}
