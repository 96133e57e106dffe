#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

MeshRenderer& Put(const char* name, PrimitiveType t, Vec3 pos, Color c = Color::White()) {
    auto* go = NewGameObject(name);
    go->transform().SetPosition(pos);
    return go->AddComponent<MeshRenderer>(t, c);
}

size_t Count(const std::array<std::vector<DrawInstance>, DrawList::kGroups>& groups, PrimitiveType t, int level) {
    return groups[DrawList::GroupOf(t, level)].size();
}

}  // namespace

// What a frame draws: only what the camera can see, near shapes in full detail and far ones
// coarse, see-through ones apart, casters without the ones that opt out, character parts
// as their own shapes, and nothing hidden or disabled.
TEST(DrawList, GathersVisibleShapesByDetailAndShadow) {
    griya::test::Harness h;
    auto* camObj = NewGameObject("Cam");
    camObj->AddComponent<Camera>().farClipPlane = 200.0f;
    RenderSettings::Current().lodDistance = 30.0f;

    Put("Near", PrimitiveType::Sphere, {0, 0, 10});
    Put("Far", PrimitiveType::Sphere, {0, 0, 60});
    Put("Behind", PrimitiveType::Sphere, {0, 0, -10});
    Put("BeyondFar", PrimitiveType::Box, {0, 0, 400});
    Put("Aside", PrimitiveType::Box, {80, 0, 10});  // far outside a 60 degree view
    Put("Glass", PrimitiveType::Quad, {0, 1, 10}, {1, 1, 1, 0.5f});
    Put("Ground", PrimitiveType::Plane, {0, -1, 20}).castShadows = false;
    Put("Off", PrimitiveType::Box, {0, 0, 12}).SetEnabled(false);
    Put("Hidden", PrimitiveType::Box, {0, 0, 14}).gameObject().SetActive(false);
    auto* person = NewGameObject("Person");
    person->transform().SetPosition({2, 0, 8});
    person->AddComponent<CharacterModel>();
    // A big box whose centre is behind the camera but which reaches into view stays.
    Put("Wall", PrimitiveType::Box, {0, 0, -2}).transform().SetLocalScale({10, 2, 6});

    DrawList list;
    DrawListBuilder::Build(h.runtime(), 16.0f / 9.0f, list);
    EXPECT_EQ(Count(list.opaque, PrimitiveType::Sphere, 0), 2u);  // Near and the head
    EXPECT_EQ(Count(list.opaque, PrimitiveType::Sphere, 1), 1u);  // Far
    EXPECT_EQ(Count(list.opaque, PrimitiveType::Box, 0), 2u);     // torso and wall
    EXPECT_EQ(Count(list.opaque, PrimitiveType::Capsule, 0), 4u);  // arms and legs
    EXPECT_EQ(Count(list.transparent, PrimitiveType::Quad, 0), 1u);
    EXPECT_EQ(Count(list.opaque, PrimitiveType::Plane, 0), 1u);
    EXPECT_EQ(list.culled, 3);  // Behind, BeyondFar, Aside
    EXPECT_EQ(list.InstanceCount(), 11u);
    // Casters: every opaque shape except the ground (see-through glass casts none either).
    size_t casters = 0;
    for (const auto& c : list.casters) casters += c.size();
    EXPECT_EQ(casters, 9u);
    EXPECT_TRUE(list.casters[static_cast<int>(PrimitiveType::Plane)].empty());
    EXPECT_FALSE(list.hasSun);

    // The sun and the settings of the run come along; a rebuild starts from empty.
    auto* sunObj = NewGameObject("Sun");
    sunObj->transform().SetRotation(math::Euler(90, 0, 0));
    sunObj->AddComponent<Light>().shadowStrength = 3.0f;  // out of range: held to 1
    RenderSettings::Current().fog = true;
    DrawListBuilder::Build(h.runtime(), 1.0f, list);
    EXPECT_TRUE(list.hasSun);
    EXPECT_NEAR(list.sunDirection.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(list.shadowStrength, 1.0f);
    EXPECT_TRUE(list.settings.fog);
    EXPECT_EQ(list.InstanceCount(), 11u);

    // The normal matrix keeps normals at right angles to a stretched surface.
    const DrawInstance& wall = list.opaque[DrawList::GroupOf(PrimitiveType::Box, 0)].back();
    Vec3 n = glm::normalize(wall.normal * Vec3(1, 1, 0));
    Vec3 alongSurface = Vec3(wall.model * Vec4(1, -1, 0, 0));
    EXPECT_NEAR(glm::dot(n, glm::normalize(alongSurface)), 0.0f, 1e-4f);
}

TEST(DrawList, NoCameraGivesADefaultViewOfTheOrigin) {
    griya::test::Harness h;
    Put("Origin", PrimitiveType::Box, {0, 0, 0});
    DrawList list;
    DrawListBuilder::Build(h.runtime(), 1.0f, list);
    EXPECT_EQ(list.InstanceCount(), 1u);
    Vec4 clip = list.view.viewProjection * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
}
