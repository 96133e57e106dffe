/*
 * Runs small physics scenes for a set time and checks where the bodies end up, from a falling
 * crate to a driven car. Each test builds the harness first, then the objects, and measures only
 * after the harness has stepped the frames. Behaviours push bodies from FixedUpdate where a force
 * must act again at each physics step. Scenes with a TestWorld have ground at y = 0, so a resting
 * height follows from the body's shape. The last tests compare counts and whole runs: equal seeds
 * must give equal positions, and motion alone must not make bodies rejoin the physics world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestWorld.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;
using griya::test::TestWorld;

namespace {

// The box keeps its default size, which the tests take as 1 m a side: a crate resting on ground at
// y = 0 has its centre at 0.5.
GameObject* Crate(Vec3 pos, float mass = 1.0f) {
    auto* go = NewGameObject("Crate");
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>().mass = mass;
    return go;
}

TEST(RigidbodyTest, FallsAndRestsOnTheGround) {
    Harness h;
    TestWorld world;
    auto* crate = Crate({5, 3, 5});
    // The crate falls 2.5 m, from 3 to 0.5. At 9.81 m/s² that takes about 0.7 s, so the rest of
    // the two seconds is for settling.
    h.RunSeconds(2.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(crate->GetComponent<Rigidbody>()->velocity()), 0.1f);
}

TEST(RigidbodyTest, ForcesTorquesAndModes) {
    Harness h;
    // Without gravity or ground the pushes are the only cause of motion, so the speeds can be
    // compared almost exactly.
    PhysicsWorld::Current().SetGravity({0, 0, 0});
    auto* a = Crate({0, 0, 0}, 2.0f);
    auto* b = Crate({10, 0, 0}, 2.0f);
    auto* c = Crate({20, 0, 0}, 2.0f);
    h.Step(1);
    a->GetComponent<Rigidbody>()->AddForce({0, 0, 4}, ForceMode::Impulse);         // 2 m/s for 2 kg
    b->GetComponent<Rigidbody>()->AddForce({0, 0, 4}, ForceMode::VelocityChange);  // 4 m/s
    // Off-centre push: it moves and spins.
    c->GetComponent<Rigidbody>()->AddForceAtPosition({0, 0, 4}, {20.5f, 0, 0}, ForceMode::Impulse);
    h.Step(2);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().z, 4.0f, 1e-3f);
    EXPECT_NEAR(c->GetComponent<Rigidbody>()->velocity().z, 2.0f, 1e-3f);
    // The push lands 0.5 m beside the centre, an angular impulse of 0.5 * 4 = 2 about the vertical
    // axis. The linear part is not reduced by it: 4 / 2 kg is still 2 m/s, as for a.
    EXPECT_GT(glm::length(c->GetComponent<Rigidbody>()->angularVelocity()), 0.5f);
    // A steady force for one second: v = F t / m.
    auto* rb = a->GetComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 0});
    struct Push : Behaviour {
        // With no mode given, the force acts over one physics step only, so it has to be added
        // again in every FixedUpdate.
        void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({6, 0, 0}); }
    };
    a->AddComponent<Push>();
    h.RunSeconds(1.0f);
    // 6 * 1 / 2 = 3 m/s. The tolerance of 0.15 equals 0.05 s of pushing, which allows for a
    // physics step more or less within the second.
    EXPECT_NEAR(rb->velocity().x, 3.0f, 0.15f);
}

TEST(RigidbodyTest, ConstraintsKinematicAndTeleport) {
    Harness h;
    TestWorld world;
    auto* frozen = Crate({5, 3, 5});
    // Only the height is locked; gravity still acts on this body, so an unchanged y shows that the
    // constraint holds.
    frozen->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionY;
    auto* kinematic = Crate({-5, 3, 5});
    kinematic->GetComponent<Rigidbody>()->isKinematic = true;
    h.RunSeconds(1.0f);
    EXPECT_NEAR(frozen->transform().position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(kinematic->transform().position().y, 3.0f, 1e-4f);

    // A kinematic paddle moved with MovePosition pushes a resting crate.
    auto* crate = Crate({0, 0.5f, -20});
    auto* paddle = NewGameObject("Paddle");
    paddle->transform().SetPosition({-3, 0.6f, -20});
    // The 3 m depth along z keeps the crate in front of the paddle. Its face starts at x = -2.5
    // and the crate's near side is at -0.5, a gap of 2 m.
    paddle->AddComponent<BoxCollider>().size = {1, 1, 3};
    auto& prb = paddle->AddComponent<Rigidbody>();
    prb.isKinematic = true;
    struct Sweep : Behaviour {
        void FixedUpdate() override {
            auto* rb = GetComponent<Rigidbody>();
            // The target is one physics step ahead of the present position, which makes a steady 3
            // m/s. The gap closes after about 0.7 s, and after 2 s the paddle's centre is near x =
            // 3.
            rb->MovePosition(transform().position() + Vec3(3.0f * Time::fixedDeltaTime, 0, 0));
        }
    };
    paddle->AddComponent<Sweep>();
    h.RunSeconds(2.0f);
    EXPECT_GT(crate->transform().position().x, 1.5f);

    // Setting the Transform of a dynamic body teleports it.
    crate->transform().SetPosition({30, 5, 30});
    // One step is enough to show that the simulation took over the new place; the height check
    // leaves 0.5 m for the start of the fall.
    h.Step(1);
    EXPECT_NEAR(crate->transform().position().x, 30.0f, 0.01f);
    EXPECT_GT(crate->transform().position().y, 4.5f);
}

TEST(RigidbodyTest, ChildCollidersMakeOneBody) {
    Harness h;
    TestWorld world;
    auto* root = NewGameObject("Dumbbell");
    root->transform().SetPosition({0, 3, -30});
    // The root has a body but no collider of its own; its shape comes wholly from the two
    // children.
    root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        // The first child is the end at x = -1 and the second the one at x = 1; the checks below
        // rely on this order.
        auto* end = NewGameObject("End", &root->transform());
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>().radius = 0.5f;
    }
    h.RunSeconds(2.0f);
    // Both spheres sit at the root's height, so the root rests one sphere radius above the ground.
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);
    auto* ends = root->transform().GetChild(0);
    EXPECT_EQ(ends->gameObject().GetComponent<SphereCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
    RaycastHit hit;
    // The ray drops at x = 1, onto the second child. The hit names that child's collider but the
    // root's body.
    ASSERT_TRUE(Physics::Raycast({1, 5, -30}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.collider, root->transform().GetChild(1)->gameObject().GetComponent<SphereCollider>());
}

GameObject* Car(Vec3 pos) {
    auto* car = NewGameObject("Car");
    car->layer = LayerMask::NameToLayer("Car");
    car->transform().SetPosition(pos);
    car->AddComponent<BoxCollider>().size = {1.8f, 0.6f, 4.0f};
    auto& rb = car->AddComponent<Rigidbody>();
    rb.mass = 1000.0f;
    rb.angularDrag = 0.5f;
    auto& v = car->AddComponent<RaycastVehicle>();
    v.frontLeft = {-0.8f, -0.2f, 1.4f};
    v.frontRight = {0.8f, -0.2f, 1.4f};
    v.rearLeft = {-0.8f, -0.2f, -1.4f};
    v.rearRight = {0.8f, -0.2f, -1.4f};
    return car;
}

TEST(RigidbodyTest, VehicleDrivesBrakesSteersAndReverses) {
    Harness h;
    TestWorld world;
    auto* car = Car({-30, 0.8f, -30});
    auto* v = car->GetComponent<RaycastVehicle>();
    h.RunSeconds(1.0f);
    EXPECT_EQ(v->GroundedWheelCount(), 4);
    float rest = car->transform().position().y;
    // Lying on its box, the car would have its centre at 0.3, so anything above 0.4 needs the
    // wheels to carry it.
    EXPECT_GT(rest, 0.4f) << "held up by the springs";

    // The first three inputs are used here as drive, steering and brake. Each call sets them all,
    // so the brake below also lets go of the drive.
    v->SetInput(1, 0, 0, false);
    h.RunSeconds(3.0f);
    float speed = v->ForwardSpeed();
    EXPECT_GT(speed, 5.0f);
    EXPECT_GT(car->transform().position().z, -25.0f);
    EXPECT_NEAR(car->transform().position().x, -30.0f, 0.5f) << "straight ahead";
    EXPECT_GT(car->transform().up().y, 0.95f);

    v->SetInput(0, 0, 1, false);
    h.RunSeconds(3.0f);
    EXPECT_NEAR(v->ForwardSpeed(), 0.0f, 0.3f);

    v->SetInput(0.5f, 1, 0, false);
    Vec3 before = car->transform().forward();
    h.RunSeconds(2.0f);
    Vec3 after = car->transform().forward();
    // For two level unit vectors the y of this cross product is the sine of the turn, positive
    // from +Z towards +X. 0.2 is a turn of about 12 degrees.
    EXPECT_GT(glm::cross(before, after).y, 0.2f) << "steering right turns clockwise seen from above";

    // The car is braked first, so that the two seconds of reverse drive start from near standstill
    // and not from forward speed.
    v->SetInput(0, 0, 1, false);
    h.RunSeconds(3.0f);
    v->SetInput(-1, 0, 0, false);
    h.RunSeconds(2.0f);
    EXPECT_LT(v->ForwardSpeed(), -1.0f);
}

// Positions of a pile of bodies after a fixed number of frames.
std::vector<Vec3> RunPile(uint64_t seed) {
    Harness h(seed);
    TestWorld world;
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 30; ++i) {
        // Braces evaluate from left to right, so x is drawn before z in every build. With
        // parentheses the order would be open and equal seeds could give different piles.
        Vec3 p{Random::Range(-3.0f, 3.0f), 2.0f + i * 0.8f, Random::Range(-3.0f, 3.0f)};
        auto* go = i % 2 ? Crate(p) : NewGameObject("Ball");
        if (!(i % 2)) {
            go->transform().SetPosition(p);
            go->AddComponent<SphereCollider>();
            go->AddComponent<Rigidbody>();
        }
        bodies.push_back(go);
    }
    h.Step(1000);
    std::vector<Vec3> out;
    for (auto* b : bodies) out.push_back(b->transform().position());
    return out;
}

TEST(RigidbodyTest, SameSeedSamePositionsAfterAThousandFrames) {
    auto a = RunPile(77);
    auto b = RunPile(77);
    ASSERT_EQ(a.size(), b.size());
    // The comparison is exact on purpose: a tiny difference in one step grows through a thousand
    // frames of contacts, so a tolerance would only hide it.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "body " << i;
}

}  // namespace

namespace {
// Keeps the balls from coming to rest. The kick is a change of velocity, so mass does not matter,
// and it repeats in each physics step while the centre is below 1 m.
class Bounce : public Behaviour {
public:
    void FixedUpdate() override {
        if (transform().position().y < 1.0f)
            GetComponent<Rigidbody>()->AddForce({Random::Range(-1.0f, 1.0f), 4.0f, Random::Range(-1.0f, 1.0f)},
                                                ForceMode::VelocityChange);
    }
};
}  // namespace

TEST(RigidbodyTest, BodiesStayInTheWorldUntilTheirShapeChanges) {
    // Bouncing, tumbling bodies (one with a child collider) are put into Bullet's world once;
    // only a changed shape or body setting puts one back.
    Harness h;
    TestWorld world;
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 20; ++i) {
        auto* go = NewGameObject("Ball");
        // Rows of eight, 2 m apart; i / 8 is a whole-number division. Ball 19 is in column 3 of
        // row 2, at (-2, 3, 4).
        go->transform().SetPosition({-8.0f + 2.0f * (i % 8), 1.0f + i / 8, 2.0f * (i / 8)});
        go->AddComponent<SphereCollider>().radius = 0.4f;
        go->AddComponent<Rigidbody>();
        go->AddComponent<Bounce>();
        bodies.push_back(go);
    }
    auto* arm = NewGameObject("Arm", &bodies[0]->transform());
    arm->transform().SetLocalPosition({0.6f, 0, 0});
    arm->AddComponent<BoxCollider>().size = {0.4f, 0.2f, 0.2f};
    auto& physics = PhysicsWorld::Current();
    h.Step(2);
    const long long joined = physics.bodyReAdds();
    // The count includes the first joining. The arm has no Rigidbody and belongs to ball 0, so it
    // adds nothing to the 20.
    EXPECT_EQ(joined, 20);
    h.RunSeconds(5.0f);
    EXPECT_EQ(physics.bodyReAdds(), joined) << "moving and spinning is no reason to leave the world";

    bodies[3]->GetComponent<SphereCollider>()->radius = 0.6f;  // a new shape
    h.Step(2);
    EXPECT_EQ(physics.bodyReAdds(), joined + 1);
    bodies[4]->GetComponent<Rigidbody>()->mass = 3.0f;  // a new body setting
    h.Step(2);
    EXPECT_EQ(physics.bodyReAdds(), joined + 2);
    // A part moved within its body follows without the body leaving the world.
    // (Without gravity, so it stays put to be found: a world setting, every body takes it.)
    PhysicsWorld::Current().SetGravity({0, 0, 0});
    // Otherwise the next kick could move the ball, and the arm with it, between the steps and the
    // ray.
    bodies[0]->GetComponent<Bounce>()->SetEnabled(false);
    bodies[0]->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    bodies[0]->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 0});
    h.Step(2);
    // Counted again here, so that only the move of the arm lies between the two numbers.
    const long long settled = physics.bodyReAdds();
    arm->transform().SetLocalPosition({1.4f, 0, 0});
    h.Step(2);
    EXPECT_EQ(physics.bodyReAdds(), settled);
    RaycastHit hit;
    const Vec3 armAt = arm->transform().position();
    // The ray runs through the arm's centre, so it hits however the ball has turned. It starts 0.5
    // m above, outside the box, whose corners are less than 0.25 m from the centre.
    ASSERT_TRUE(Physics::Raycast(armAt + Vec3(0, 0.5f, 0), {0, -1, 0}, hit, 0.6f)) << "the part is where it was moved";
    EXPECT_EQ(hit.collider, arm->GetComponent<BoxCollider>());
}
