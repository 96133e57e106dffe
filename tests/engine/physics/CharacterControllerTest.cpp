/*
 * Moves a CharacterController through the test world and checks grounding, steps, slopes, walls,
 * ignored pairs and teleports. Walker does the moving: in its Update it adds gravity to a set
 * velocity and passes the frame's displacement to Move, keeping the returned flags. A test spawns
 * the player, lets Harness run frames and then compares the position with the world's known
 * geometry.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestWorld.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;
using griya::test::TestWorld;

namespace {

// Walks a controller with gravity, the way the game's movement components do.
class Walker : public Behaviour {
public:
    Vec3 velocity{0.0f};
    float fall = 0.0f;
    int flags = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        // Without this reset the fall speed would keep growing while the player stands, and
        // stepping off an edge would start at that speed. The small downward rest keeps pressing
        // the controller onto the ground, so the next Move still finds it.
        if (cc->isGrounded() && fall < 0.0f) fall = -2.0f;
        fall += -9.81f * Time::deltaTime;
        flags = cc->Move((velocity + Vec3(0, fall, 0)) * Time::deltaTime);
    }
};

class CharacterControllerTest : public ::testing::Test {
protected:
    Harness h;
    TestWorld world;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    Walker* walker = nullptr;

    // The position given is that of the feet: the capsule's centre sits at 0.9 m, half its height
    // of 1.8, so its bottom is at the object's origin.
    void Spawn(Vec3 feet, Vec3 velocity) {
        player = NewGameObject("Player");
        player->layer = LayerMask::NameToLayer("Player");
        player->transform().SetPosition(feet);
        cc = &player->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        walker = &player->AddComponent<Walker>();
        walker->velocity = velocity;
    }
    Vec3 pos() const { return player->transform().position(); }
};

TEST_F(CharacterControllerTest, StaysGroundedStandingStill) {
    Spawn({5, 0.5f, 5}, {0, 0, 0});
    h.RunSeconds(1.0f);
    EXPECT_NEAR(pos().y, 0.0f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
    h.RunSeconds(2.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(pos().y, 0.0f, 0.02f);
    EXPECT_NEAR(pos().x, 5.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, ClimbsALowStepButNotAHighOne) {
    Spawn({7, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(h.RunUntil([&] { return pos().x > 10.0f; }, 600));
    h.Step(2);
    EXPECT_NEAR(pos().y, 0.2f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
    h.RunSeconds(2.0f);  // the high step (0.6 m) is above stepOffset 0.3
    // The step's face is at x 13 and the radius is 0.4, so the centre stops near 12.6. Unblocked,
    // two seconds at 3 m/s would carry it 6 m, well past.
    EXPECT_LT(pos().x, 13.0f - 0.39f);
    EXPECT_NEAR(pos().y, 0.0f, 0.03f);
    EXPECT_TRUE(walker->flags & CollidedSides);
}

TEST_F(CharacterControllerTest, WalksUpAWalkableRampNotASteepOne) {
    Spawn({25, 0, -8}, {0, 0, 3});
    ASSERT_TRUE(h.RunUntil([&] { return pos().z > 6.5f; }, 1200));
    walker->velocity = {0, 0, 0};
    h.Step(10);
    EXPECT_NEAR(pos().y, world.rampHeight, 0.05f) << "on the platform at the ramp's top";
    EXPECT_TRUE(cc->isGrounded());

    player->SetActive(false);
    player->transform().SetPosition({33, 0, -8});  // teleport while inactive
    player->SetActive(true);
    h.RunSeconds(4.0f);
    EXPECT_LT(pos().y, 0.5f) << "a 55 degree slope is over the limit";
    EXPECT_LT(pos().z, -4.0f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    // Walking into the wall at 45 degrees: x stops at the wall, z keeps going.
    Spawn({-7, 0, -5}, {-2, 0, 2});
    h.RunSeconds(3.0f);
    // The wall's centre, plus half its thickness, plus the controller's radius: -9.35.
    EXPECT_NEAR(pos().x, -10.0f + 0.25f + 0.4f, 0.05f);
    EXPECT_GT(pos().z, 0.0f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, DoesNotPassThroughAWallAtHighSpeed) {
    Spawn({-7, 0, 0}, {-400, 0, 0});  // about 6.7 m per frame, the wall is 0.5 m thick
    // The first frame alone would end near x -13.7, beyond the wall, so checking only the end
    // position of a move would miss it.
    h.Step(10);
    EXPECT_GT(pos().x, -10.0f);
    EXPECT_NEAR(pos().x, -9.35f, 0.05f);
}

TEST_F(CharacterControllerTest, IgnoredPairsAndTriggersDoNotBlock) {
    Spawn({-7, 0, 0}, {-3, 0, 0});
    Physics::IgnoreCollision(cc, world.wall->GetComponent<BoxCollider>());
    h.RunSeconds(2.0f);
    EXPECT_LT(pos().x, -11.0f) << "walked through the ignored wall";

    player->SetActive(false);
    player->transform().SetPosition({0, 0, 12});
    player->SetActive(true);
    walker->velocity = {0, 0, 2};
    h.RunSeconds(1.0f);
    EXPECT_GT(pos().z, 13.5f) << "the door trigger does not block";
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMoveAndTeleports) {
    Spawn({5, 0, 5}, {0, 0, 0});
    h.Step(3);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_NEAR(pos().x, 5.0f, 1e-4f);
    player->transform().SetPosition({-5, 0, 5});
    cc->SetEnabled(true);
    h.Step(3);
    EXPECT_NEAR(pos().x, -5.0f, 1e-4f);
    // Raycasts see the controller where it now is.
    RaycastHit hit;
    // The ray at 1 m height crosses the capsule standing at z 5. Its length of 10 ends short of
    // the building at z 15, so only the controller can answer.
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, cc);
}

}  // namespace
