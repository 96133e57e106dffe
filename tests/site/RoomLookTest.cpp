// What a room shows: the fitted bed's model stands at the bed's place in the frame, the
// wallpaper's picture covers the room's walls and changes with the skin, and a closed door
// hides the furniture from the frame.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureLibrary.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "state/items/WallpaperItem.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

// Reading `layers` with [] adds a zero for a layer that was not seen, so a check for an absent
// texture can simply compare with 0.
struct Seen {
    int count = 0;
    std::map<int, int> layers;  // texture layer -> instances
};

// The frame's instances within `radius` of a point, seen from above the room.
Seen Around(SiteGame& g, engine::Vec3 at, float radius) {
    // Uses the main camera when there is one and makes one otherwise; either way it is moved for
    // each call.
    auto* cam = engine::Camera::main();
    if (!cam) cam = &engine::NewGameObject("RoomCam")->AddComponent<engine::Camera>();
    // The camera stands 8 above and 6 behind the point and looks along (0, -8, 6), the exact
    // reverse of that offset, so the point lies in the middle of the view.
    cam->transform().SetPosition(at + engine::Vec3(0, 8, -6));
    cam->transform().SetRotation(engine::math::LookRotation(engine::Vec3(0, -8, 6)));
    engine::DrawList list;
    engine::DrawListBuilder::Build(g.f.h.runtime(), 16.0f / 9.0f, list);
    Seen s;
    for (const auto* groups : {&list.opaque, &list.transparent})
        for (const auto& group : *groups)
            for (const engine::DrawInstance& d : group) {
                // Column 3 of the model matrix is the instance's position. Only that origin is
                // measured, so a large mesh centred outside the radius is not counted even if it
                // reaches in.
                if (glm::length(engine::Vec3(d.model[3]) - at) > radius) continue;
                ++s.count;
                ++s.layers[static_cast<int>(d.texture.x)];
            }
    return s;
}

int Layer(const char* key) { return engine::TextureLibrary::Shared().Layer(key); }

TEST(RoomLook, FittedBedAndWallpaperShowInTheFrame) {
    SiteGame g;
    g.BuildSite();
    KamarKost& room = g.Room("A1");
    engine::Transform& bed = *room.FurnitureController->BedObject;
    // Kept as a copy, so every bed count looks at the same place whatever the later changes do to
    // the bed.
    const engine::Vec3 bedAt = bed.position();

    room.ChangeFurniture(dynamic_cast<const FurnitureItem*>(FindItemDefinition("Bed_Lipat")));
    Seen folding = Around(g, bedAt, 1.2f);
    room.ChangeFurniture(dynamic_cast<const FurnitureItem*>(FindItemDefinition("Bed_Mewah")));
    g.f.h.Step(1);
    Seen luxury = Around(g, bedAt, 1.2f);
    EXPECT_GT(luxury.count, folding.count) << "frame, legs and headboard join the mattress";
    EXPECT_EQ(folding.layers[Layer("Tex_Persian")], 0);
    EXPECT_EQ(luxury.layers[Layer("Tex_Persian")], 1) << "the luxury bed's blanket";

    const engine::Vec3 wallsAt = room.SkinController->WallpaperAnchor->position();
    room.SkinController->ChangeWallpaperSkin(dynamic_cast<const WallpaperItem*>(FindItemDefinition("Wallpaper_Bunga")));
    // The radius is wider than for the bed, to take in the walls that stand around the anchor.
    Seen flowers = Around(g, wallsAt, 2.5f);
    room.SkinController->ChangeWallpaperSkin(dynamic_cast<const WallpaperItem*>(FindItemDefinition("Wallpaper_Batik")));
    g.f.h.Step(1);
    Seen batik = Around(g, wallsAt, 2.5f);
    EXPECT_GE(flowers.layers[Layer("Tex_Wall_Flowers")], 4);
    EXPECT_EQ(batik.layers[Layer("Tex_Wall_Flowers")], 0) << "the old paper is gone";
    // Equal counts show that the new paper covers as many pieces as the old one did.
    EXPECT_EQ(batik.layers[Layer("Tex_Wall_Batik")], flowers.layers[Layer("Tex_Wall_Flowers")]);

    room.OnDoorStateChanged(false);
    // Time passes before the count, so the check does not ask for the furniture to vanish in the
    // very frame the door closes.
    g.f.h.RunSeconds(1.2f);
    Seen closed = Around(g, bedAt, 1.2f);
    EXPECT_EQ(closed.layers[Layer("Tex_Persian")], 0) << "the closed door hides the furniture";
    // Fewer and not none, because other things near the bed may still be drawn.
    EXPECT_LT(closed.count, luxury.count);
}

}  // namespace
}  // namespace griya::test
