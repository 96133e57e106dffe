// Per-slot overrides and mesh swaps of a renderer: what a slot shows, what a swap keeps, and
// the stand-in colour a texture draws as until textures are sampled.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// The renderer's own material is slot 0 and extraMaterials follow from slot 1, so one extra gives
// a count of 2 and slot 1 reads extraMaterials[0].
TEST(MeshRendererOverrides, SlotsTakeOverridesWithoutTouchingTheirMaterials) {
    griya::test::Harness h;
    auto& r = NewGameObject("Wall")->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::Gray());
    r.extraMaterials = {Material{Color::White(), "#ff0000"}};
    ASSERT_EQ(r.materialCount(), 2);

    // True means the slot exists, not that it has an override. The block then holds the slot's
    // effective values, so a caller can read, change some fields and write it back.
    MaterialPropertyBlock block;
    ASSERT_TRUE(r.GetPropertyBlock(block, 1));
    EXPECT_EQ(block.texture, "#ff0000") << "a slot without override reads its material";
    EXPECT_EQ(block.textureScale, Vec2(1.0f, 1.0f));
    EXPECT_FALSE(r.GetPropertyBlock(block, 2)) << "no such slot";

    block.texture = "#00ff00";
    block.textureScale = {3.0f, 3.0f};
    block.textureOffset = {0.0f, 0.25f};
    r.SetPropertyBlock(block, 1);
    r.SetPropertyBlock(block, 5);  // ignored
    EXPECT_FALSE(r.HasPropertyBlock(5));
    MaterialPropertyBlock back;
    ASSERT_TRUE(r.GetPropertyBlock(back, 1));
    EXPECT_EQ(back, block);
    EXPECT_EQ(r.EffectiveTexture(1), "#00ff00");
    EXPECT_EQ(r.extraMaterials[0].texture, "#ff0000") << "the material itself is untouched";

    // Slot 0 draws as its override's texture colour, tinted by the material's colour.
    MaterialPropertyBlock zero;
    // White is the neutral factor: white times gray stays gray, so a changed result would mean the
    // tint was lost or applied twice.
    zero.texture = "#ffffff";
    r.SetPropertyBlock(zero, 0);
    EXPECT_EQ(r.DrawColor(0), Color::Gray());
    zero.texture = "Some_Texture";
    r.SetPropertyBlock(zero, 0);
    // A name that is no hex colour still maps to a colour, and that mapping must be repeatable.
    EXPECT_EQ(MeshRenderer::TextureColor("Some_Texture"), MeshRenderer::TextureColor("Some_Texture"));
    EXPECT_NE(MeshRenderer::TextureColor("Some_Texture"), MeshRenderer::TextureColor("Other_Texture"));
}

TEST(MeshRendererOverrides, MeshSwapTakesTheOtherMaterialsAndDropsOverridesOfLostSlots) {
    griya::test::Harness h;
    auto& r = NewGameObject("Part")->AddComponent<MeshRenderer>(PrimitiveType::Box);
    r.extraMaterials = {Material{}, Material{}};
    MaterialPropertyBlock block;
    block.texture = "#123456";
    r.SetPropertyBlock(block, 0);
    // Slot 2 is the last valid one here: one base material plus two extras.
    r.SetPropertyBlock(block, 2);
    auto& skin = NewGameObject("SkinPart")->AddComponent<MeshRenderer>(PrimitiveType::Cylinder, Color::Red());
    skin.extraMaterials = {Material{Color::Blue(), "#0000ff"}};
    // SetMesh brings the primitive and SetSharedMaterials the slots. The list starts with the base
    // material, so red lands in material and the blue one in extraMaterials[0]; going from three
    // slots to two drops slot 2.
    r.SetMesh(skin.primitive);
    r.SetSharedMaterials(skin.sharedMaterials());
    EXPECT_EQ(r.primitive, PrimitiveType::Cylinder);
    ASSERT_EQ(r.materialCount(), 2);
    EXPECT_EQ(r.material.color, Color::Red());
    EXPECT_EQ(r.extraMaterials[0].texture, "#0000ff");
    EXPECT_TRUE(r.HasPropertyBlock(0)) << "an override of a slot that still exists stays";
    EXPECT_FALSE(r.HasPropertyBlock(2));
    // The base slot outlives an empty list, so the count never reaches zero.
    r.SetSharedMaterials({});
    EXPECT_EQ(r.materialCount(), 1);
}

}  // namespace
