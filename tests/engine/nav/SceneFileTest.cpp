/*
 * Loads the physics_test scene from content and checks it with raycasts that see or ignore
 * triggers, a path around the building and a door driven by its Animator. A frame runs after the
 * build before the first query, and the navmesh is baked before a path is asked for.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;

namespace {

// The test ground as designers see it: the content scene answers like the world the other
// tests build in code.
TEST(PhysicsTestSceneTest, LoadsAndAnswersQueriesPathsAndDoors) {
    Harness h;
    std::string error;
    ASSERT_TRUE(content::BuildScene("physics_test", error)) << error;
    h.Step(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "DoorTrigger");
    EXPECT_EQ(hit.collider->tag(), "Door");
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "BuildingA");
    EXPECT_EQ(hit.collider->gameObject().layer, LayerMask::NameToLayer("Building"));
    ASSERT_TRUE(Physics::Raycast({-20, 2, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 3.0f * std::sqrt(2.0f), 0.02f);
    ASSERT_TRUE(Physics::Raycast({25, 10, 7}, {0, -1, 0}, hit));
    // The ray comes down past the end of the ramp's climb: 10 m at 20 degrees, so about 3.64 m up.
    EXPECT_NEAR(hit.point.y, 10.0f * std::tan(20.0f * math::Deg2Rad), 0.01f);
    // From 5 m up the ray ends 0.1 m above the ground, so with the motorway masked out it must
    // find nothing.
    EXPECT_FALSE(Physics::Raycast({40, 5, 0}, {0, -1, 0}, hit, 4.9f, ~LayerMask::GetMask({"MotorWay"})));

    ASSERT_TRUE(NavWorld::Current().Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 12}, {0, 0, 28}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Length(), 22.0f);

    auto* door = GameObject::Find("DoorTrigger")->GetComponent<Animator>();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->runtimeAnimatorController(), nullptr);
    door->SetBool("Open", true);
    h.RunSeconds(1.0f);
    EXPECT_TRUE(door->GetCurrentAnimatorStateInfo(0).IsName("Opened"));
}

}  // namespace
