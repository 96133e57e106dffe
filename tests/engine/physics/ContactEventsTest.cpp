/*
 * Sends bodies, a character controller and a kinematic walker through triggers and into walls, and
 * checks which contact events arrive, on which objects and with what data. Recorder, added to one
 * or both sides, turns the callbacks into log lines and counters that are compared after the
 * frames have run. Ball supplies a body whose collider sits on a child, so the object that is
 * named and the object that owns the body differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestWorld.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;
using griya::test::TestWorld;

namespace {

// Writes every contact call as "<kind> <other name> <other tag> <other root>".
class Recorder : public Behaviour {
public:
    std::vector<std::string> log;
    void OnTriggerEnter(Collider* c) override { Add("TriggerEnter", c); }
    // Stays repeat while the contact lasts, so they are only counted. The log then holds enters
    // and exits alone, and its size can be checked exactly.
    void OnTriggerStay(Collider* c) override { stays++; (void)c; }
    void OnTriggerExit(Collider* c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter " + c.gameObject->name + " " + c.tag() + " " + c.root()->name());
        // Stored by value so that it can be read after the callback has returned. Stay and exit
        // leave it alone, so it describes the latest enter.
        lastCollision = c;
    }
    void OnCollisionStay(const Collision&) override { collisionStays++; }
    void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit " + c.gameObject->name); }
    int stays = 0, collisionStays = 0;
    Collision lastCollision;

private:
    void Add(const char* kind, Collider* c) {
        log.push_back(std::string(kind) + " " + c->name() + " " + c->tag() + " " + c->transform().root()->name());
    }
};

// A ball body with a child collider, so events reach both the collider's object and the body's.
struct Ball {
    GameObject* root;
    GameObject* shape;
    Rigidbody* rb;
    Ball(Vec3 pos, Vec3 velocity) {
        root = NewGameObject("Ball");
        root->tag = "NPC";
        root->transform().SetPosition(pos);
        rb = &root->AddComponent<Rigidbody>();
        // With gravity off the ball keeps its height and flies straight, so a test can work out
        // from the start and velocity where it will be.
        rb->useGravity = false;
        rb->SetVelocity(velocity);
        shape = NewGameObject("BallShape", &root->transform());
        shape->tag = "NPC";
        shape->AddComponent<SphereCollider>().radius = 0.4f;
    }
};

TEST(ContactEventsTest, BodyPassingThroughATrigger) {
    Harness h;
    TestWorld world;
    auto& door = world.door->AddComponent<Recorder>();
    // Across the door zone, along the building's face (the door spans x -1..1).
    Ball ball({-5, 1.5f, 14.5f}, {4, 0, 0});
    auto& onBody = ball.root->AddComponent<Recorder>();
    auto& onShape = ball.shape->AddComponent<Recorder>();

    // Three seconds at 4 m/s take the ball from x -5 to 7. At z 14.5 with radius 0.4 it reaches z
    // 14.9, just clear of the building's face at 15, so it meets the door alone.
    h.RunSeconds(3.0f);
    ASSERT_GT(ball.root->transform().position().x, 5.0f);
    ASSERT_EQ(door.log.size(), 2u);
    // The other side is named by the collider's own object, BallShape, while the last word is the
    // root that carries the body.
    EXPECT_EQ(door.log[0], "TriggerEnter BallShape NPC Ball");
    EXPECT_EQ(door.log[1], "TriggerExit BallShape NPC Ball");
    EXPECT_GT(door.stays, 3);
    ASSERT_GE(onShape.log.size(), 2u);
    EXPECT_EQ(onShape.log[0], "TriggerEnter DoorTrigger Door DoorTrigger");
    EXPECT_EQ(onBody.log[0], "TriggerEnter DoorTrigger Door DoorTrigger") << "the body's object hears it too";
}

TEST(ContactEventsTest, CollisionCarriesTheOtherSide) {
    Harness h;
    TestWorld world;
    auto& building = world.buildingA->AddComponent<Recorder>();
    Ball ball({3, 1.5f, 10}, {0, 0, 6});
    auto& onBody = ball.root->AddComponent<Recorder>();
    // The ball touches the face when its centre is at z 14.6, after 4.6 m or about 0.77 s, so two
    // seconds leave time for the hit.
    h.RunSeconds(2.0f);
    ASSERT_FALSE(onBody.log.empty());
    EXPECT_EQ(onBody.log[0], "CollisionEnter BuildingA Untagged BuildingA");
    EXPECT_EQ(onBody.lastCollision.collider, world.buildingA->GetComponent<BoxCollider>());
    // The building has no body, so the ball is told of none, while the building below is given the
    // ball's.
    EXPECT_EQ(onBody.lastCollision.rigidbody, nullptr);
    ASSERT_GT(onBody.lastCollision.contactCount(), 0);
    // The normal points from the building toward the ball.
    EXPECT_LT(onBody.lastCollision.contacts[0].normal.z, -0.9f);
    ASSERT_FALSE(building.log.empty());
    EXPECT_EQ(building.log[0], "CollisionEnter Ball NPC Ball");
    EXPECT_EQ(building.lastCollision.rigidbody, ball.rb);
    // The ball came in at 6 m/s along z. A speed read after the hit had stopped it would fall
    // below 3.
    EXPECT_GT(building.lastCollision.relativeVelocity.z, 3.0f) << "measured at the step of the hit";
}

TEST(ContactEventsTest, DisabledColliderSendsNothing) {
    Harness h;
    TestWorld world;
    auto& door = world.door->AddComponent<Recorder>();
    world.door->GetComponent<BoxCollider>()->SetEnabled(false);
    Ball ball({-5, 1.5f, 14.5f}, {4, 0, 0});
    h.RunSeconds(3.0f);
    EXPECT_TRUE(door.log.empty());
    EXPECT_EQ(door.stays, 0);
}

TEST(ContactEventsTest, DisablingInsideEndsQuietlyAndReenablingEntersAgain) {
    Harness h;
    TestWorld world;
    auto& door = world.door->AddComponent<Recorder>();
    // The ball starts at rest inside the door zone, so the events below come only from switching
    // the collider.
    Ball ball({0, 1.5f, 14.5f}, {0, 0, 0});
    h.Step(5);
    ASSERT_EQ(door.log.size(), 1u);
    auto* box = world.door->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    h.Step(5);
    EXPECT_EQ(door.log.size(), 1u) << "no exit from a disabled collider";
    box->SetEnabled(true);
    h.Step(5);
    // The second entry must be an enter, not a late exit: the contact starts anew because the ball
    // never left the zone.
    ASSERT_EQ(door.log.size(), 2u);
    // rfind with position 0 looks only at the start of the string, so this asks whether the line
    // begins with TriggerEnter.
    EXPECT_EQ(door.log[1].rfind("TriggerEnter", 0), 0u);
}

TEST(ContactEventsTest, LayerMatrixAndIgnoredPairsStopContacts) {
    Harness h;
    TestWorld world;
    // Three balls fall onto the same ground: the first is let through by its layer, the second by
    // an ignored pair, and the third, on the NPC layer with no exception, shows that the ground
    // still holds others. They are 5 m apart, so they do not touch.
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Default"), LayerMask::NameToLayer("Ground"));
    auto* ball = NewGameObject("Falling");
    ball->transform().SetPosition({5, 2, 5});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    auto* ball2 = NewGameObject("Falling2");
    ball2->layer = LayerMask::NameToLayer("NPC");
    ball2->transform().SetPosition({-5, 2, 5});
    ball2->AddComponent<Rigidbody>();
    auto& c2 = ball2->AddComponent<SphereCollider>();
    Physics::IgnoreCollision(&c2, world.ground->GetComponent<BoxCollider>());
    auto* ball3 = NewGameObject("Resting");
    ball3->layer = LayerMask::NameToLayer("NPC");
    ball3->transform().SetPosition({0, 2, 5});
    ball3->AddComponent<Rigidbody>();
    ball3->AddComponent<SphereCollider>();
    h.RunSeconds(2.0f);
    // Two seconds of free fall from 2 m would end near -17.6, so -1 leaves no doubt that the
    // ground was passed.
    EXPECT_LT(ball->transform().position().y, -1.0f) << "Default does not meet Ground";
    EXPECT_LT(ball2->transform().position().y, -1.0f) << "ignored pair";
    EXPECT_NEAR(ball3->transform().position().y, 0.5f, 0.05f);
}

// Doors open for the player (a character controller) and for NPCs moved by their Transform
// (a kinematic body with a capsule).
TEST(ContactEventsTest, ControllersAndKinematicWalkersTriggerDoors) {
    Harness h;
    TestWorld world;
    auto& door = world.door->AddComponent<Recorder>();
    auto* player = NewGameObject("Player");
    player->transform().SetPosition({-4, 0, 14.5f});
    auto& cc = player->AddComponent<CharacterController>();
    cc.radius = 0.3f;
    cc.height = 1.8f;
    cc.center = {0, 0.9f, 0};
    for (int i = 0; i < 120; ++i) {
        // At about 0.133 m per frame, 120 frames cover 16 m, from x -4 to 12. The small downward
        // part keeps the controller on the ground.
        cc.Move({4.0f / 60.0f * 2.0f, -0.1f, 0});
        h.Step(1);
    }
    ASSERT_GT(player->transform().position().x, 5.0f);
    ASSERT_EQ(door.log.size(), 2u);
    EXPECT_EQ(door.log[0], "TriggerEnter Player Untagged Player");
    EXPECT_EQ(door.log[1], "TriggerExit Player Untagged Player");

    // The player's two entries are dropped so that the walker's can be counted from zero; the
    // player itself now stands well past the door.
    door.log.clear();
    auto* npc = NewGameObject("Tenant");
    npc->tag = "NPC";
    npc->transform().SetPosition({4, 0, 14.5f});
    auto& cap = npc->AddComponent<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 1.8f;
    cap.center = {0, 0.9f, 0};
    npc->AddComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 120; ++i) {
        // The Transform is moved directly, about 0.067 m per frame, from x 4 to -4. The step after
        // it lets physics see the new place, so the zone is entered and left rather than jumped
        // over.
        npc->transform().Translate({-4.0f / 60.0f, 0, 0});
        h.Step(1);
    }
    ASSERT_EQ(door.log.size(), 2u);
    EXPECT_EQ(door.log[0], "TriggerEnter Tenant NPC Tenant");
}

}  // namespace
