/*
 * Checks raycasts, sphere casts, overlaps and bounds against shapes whose place and size are
 * known, so the expected distances can be worked out by hand. Much of it is about when a change
 * becomes visible: switching a collider on or off shows in the next query, while a moved Transform
 * or a changed layer waits for SyncTransforms or a new frame. The later tests cover thin slabs and
 * scenery that is changed after queries have already seen it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestWorld.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;
using griya::test::TestWorld;

namespace {

// Compares the owning object, not the collider, so a hit on any collider of that object counts.
bool HasCollider(const std::vector<Collider*>& v, const GameObject* go) {
    return std::any_of(v.begin(), v.end(), [&](Collider* c) { return &c->gameObject() == go; });
}

struct RayCase {
    const char* what;
    Vec3 origin, direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // object name, or "" for no hit
    float distance;        // expected distance when hit
};

class QueriesTest : public ::testing::Test {
protected:
    Harness h;
    TestWorld world;
};

TEST_F(QueriesTest, RaycastTable) {
    const int all = Physics::AllLayers;
    const int noBuilding = ~LayerMask::GetMask({"Building"});
    const int buildingOnly = LayerMask::GetMask({"Building"});
    using Q = QueryTriggerInteraction;
    // The distances follow from the world: the door zone begins at z 14, the building at 15, and
    // the wall's near face is at x -9.75, which is 4.75 from -5. BuildingB is 6 m wide and turned
    // by 45 degrees, so its corner lies 4.24 m from its centre and the ray hits after about 5.76.
    const RayCase cases[] = {
        {"straight down onto the ground", {5, 10, 0}, {0, -1, 0}, 100, all, Q::UseGlobal, "Ground", 10},
        {"nearest of two: the door in front of the building", {0, 1.5f, 0}, {0, 0, 1}, 100, all, Q::Collide,
         "DoorTrigger", 14},
        {"triggers ignored: the building behind the door", {0, 1.5f, 0}, {0, 0, 1}, 100, all, Q::Ignore,
         "BuildingA", 15},
        {"mask without buildings skips the building", {0, 1.5f, 0}, {0, 0, 1}, 100, noBuilding, Q::Ignore, "", 0},
        {"too short to reach", {0, 1.5f, 0}, {0, 0, 1}, 10, all, Q::Collide, "", 0},
        {"mask of buildings only ignores the ground", {5, 10, 0}, {0, -1, 0}, 100, buildingOnly, Q::UseGlobal, "",
         0},
        {"the turned building is hit on its corner", {-20, 2, 0}, {0, 0, -1}, 100, all, Q::UseGlobal, "BuildingB",
         10.0f - 3.0f * std::sqrt(2.0f)},
        {"a wall from the side", {-5, 1, 0}, {-1, 0, 0}, 100, all, Q::UseGlobal, "Wall", 4.75f},
        {"a zero direction hits nothing", {5, 10, 0}, {0, 0, 0}, 100, all, Q::UseGlobal, "", 0},
        {"the default mask skips Ignore Raycast", {5, 10, 0}, {0, -1, 0}, 100, Physics::DefaultRaycastLayers,
         Q::UseGlobal, "Ground", 10},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        if (std::string(c.expected).empty()) {
            // The collider's name is read only on a hit, as after a miss there may be no collider
            // to ask.
            EXPECT_FALSE(got) << c.what << " hit " << (got ? hit.collider->name() : "");
            continue;
        }
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
        // The point must lie on the ray at the reported distance, measured along the unit
        // direction. The zero direction, which cannot be normalized, expects a miss and so does
        // not come this far.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * hit.distance)), 0.0f, 0.02f)
            << c.what;
        EXPECT_EQ(hit.transform, &hit.collider->transform()) << c.what;
    }
}

TEST_F(QueriesTest, GlobalTriggerSwitchAndIgnoreRaycastLayer) {
    RaycastHit hit;
    // This switch decides for queries that pass no trigger setting of their own, as the two calls
    // below do.
    PhysicsWorld::Current().queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "BuildingA");
    PhysicsWorld::Current().queriesHitTriggers = true;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "DoorTrigger");

    world.door->layer = LayerMask::NameToLayer("Ignore Raycast");
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "BuildingA") << "layer changes apply once synced";
}

TEST_F(QueriesTest, RaycastAllIsSortedAndRespectsTriggers) {
    // Starting at z -60, the ray meets the door after 74 m and the building after 75.
    auto hits = Physics::RaycastAll({0, 1.5f, -60}, {0, 0, 1}, 200, Physics::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "DoorTrigger");
    EXPECT_EQ(hits[1].collider->name(), "BuildingA");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    hits = Physics::RaycastAll({0, 1.5f, -60}, {0, 0, 1}, 200, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->name(), "BuildingA");

    // Into a list kept by the caller: emptied first, the same hits in the same order.
    std::vector<RaycastHit> kept(3);
    Physics::RaycastAll({0, 1.5f, -60}, {0, 0, 1}, 200, Physics::AllLayers, QueryTriggerInteraction::Collide, kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].collider->name(), "DoorTrigger");
    EXPECT_EQ(kept[1].collider->name(), "BuildingA");
    Physics::RaycastAll({0, 1.5f, -60}, {0, 0, -1}, 200, Physics::AllLayers, QueryTriggerInteraction::Collide, kept);
    EXPECT_TRUE(kept.empty()) << "nothing behind the ray's start";
}

TEST_F(QueriesTest, SphereCastFindsWhatARayMisses) {
    // A ray just beside the building passes; a sphere of radius 1 does not.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({5.5f, 3, 0}, {0, 0, 1}, hit, 50, LayerMask::GetMask({"Building"})));
    ASSERT_TRUE(Physics::SphereCast({5.5f, 3, 0}, 1.0f, {0, 0, 1}, hit, 50, LayerMask::GetMask({"Building"})));
    EXPECT_EQ(hit.collider->name(), "BuildingA");
    // The ray line passes 0.5 m beside the face, so the sphere touches the front edge when its
    // centre is sqrt(1 - 0.25) = 0.87 m before it, after about 14.13 m.
    EXPECT_NEAR(hit.distance, 15.0f - std::sqrt(1.0f - 0.25f), 0.05f);
    // The motorway layer left out of the mask.
    int noMotorway = ~LayerMask::GetMask({"MotorWay"});
    // The sphere's bottom starts at 0.5 m and travels 0.45, ending 0.05 m above the ground. The
    // motorway's top, at 0.1 m, is met after 0.4, so the mask alone decides between miss and hit.
    EXPECT_FALSE(Physics::SphereCast({40, 1, -10}, 0.5f, {0, -1, 0}, hit, 0.45f, noMotorway));
    ASSERT_TRUE(Physics::SphereCast({40, 1, -10}, 0.5f, {0, -1, 0}, hit, 0.45f, Physics::AllLayers));
    EXPECT_EQ(hit.collider->name(), "MotorWay");
    EXPECT_NEAR(hit.distance, 0.4f, 0.02f);
}

TEST_F(QueriesTest, OverlapsWithMasksTriggersAndRotation) {
    // Sphere at the door: the trigger and the ground (touching at the bottom) are found.
    auto found = Physics::OverlapSphere({0, 1, 14.5f}, 1.1f, Physics::AllLayers, QueryTriggerInteraction::Collide);
    EXPECT_TRUE(HasCollider(found, world.door));
    EXPECT_TRUE(HasCollider(found, world.ground));
    // This sphere lies in the door zone but ends at z 14.8, short of the building, and 0.5 m above
    // the ground, so with triggers ignored nothing is left.
    found = Physics::OverlapSphere({0, 1, 14.3f}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_TRUE(found.empty());

    // The turned building: its corner reaches 3*sqrt(2) = 4.24 m along the world axes.
    Vec3 nearCorner{-20, 2, -10 + 4.0f};
    // Unturned, the building would end at z -7, out of reach of a sphere that extends to -6.3.
    // Finding it shows that the rotation is taken into account.
    EXPECT_TRUE(HasCollider(Physics::OverlapSphere(nearCorner, 0.3f), world.buildingB));
    // A box turned with the building fits beside its face; the same box unturned hits the corner.
    Quat turned = math::Euler(0, 45, 0);
    Vec3 besideFace = Vec3(-20, 2, -10) + turned * Vec3(0, 0, 3.6f);
    // The box's half depth is 0.5 and its centre is 3.6 m out, so its near side is 3.1 m from the
    // building's centre, 0.1 m clear of the face at 3.
    EXPECT_FALSE(HasCollider(Physics::OverlapBox(besideFace, {2, 1, 0.5f}, turned), world.buildingB));
    EXPECT_TRUE(HasCollider(Physics::OverlapBox(besideFace, {2, 1, 0.5f}, math::Identity()), world.buildingB));

    // Capsule across the wall's top edge, and a mask without it.
    Vec3 a{-12, 2.5f, 0}, b{-8, 2.5f, 0};
    EXPECT_TRUE(HasCollider(Physics::OverlapCapsule(a, b, 0.3f), world.wall));
    EXPECT_FALSE(HasCollider(Physics::OverlapCapsule(a, b, 0.3f, ~LayerMask::GetMask({"Building"})), world.wall));
    // The sphere's bottom is at -0.1, just in the ground; raised to 1.0 it ends at 0.7 and touches
    // nothing.
    EXPECT_TRUE(Physics::CheckSphere({5, 0.2f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({5, 1.0f, 0}, 0.3f));
}

TEST_F(QueriesTest, DisabledAndInactiveCollidersAreNotFound) {
    auto* box = world.buildingA->GetComponent<BoxCollider>();
    // No step or sync follows, yet the next ray must already miss: switching a collider takes
    // effect at once, unlike moving it.
    box->SetEnabled(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));

    // Disabling while inactive holds once the object is active again.
    world.buildingA->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    box->SetEnabled(false);
    world.buildingA->SetActive(true);
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(QueriesTest, MovedStaticCollidersAreQueriedWhereTheyAre) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    world.buildingA->transform().SetPosition({30, 3, 20});
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        << "within the frame, queries see the last synced scene";
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::Raycast({30, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "BuildingA");
    // Scale is part of the shape.
    world.buildingA->transform().SetLocalScale({1, 1, 2});
    h.Step(1);  // a new frame syncs by itself
    ASSERT_TRUE(Physics::Raycast({30, 1.5f, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    // The doubled depth reaches 10 m to either side of the centre at z 20, so the front face is
    // now at z 10.
    EXPECT_NEAR(hit.distance, 10.0f, 0.02f);
}

TEST_F(QueriesTest, BoundsAndPointInBox) {
    Bounds b = world.buildingB->GetComponent<BoxCollider>()->bounds();
    float reach = 3.0f * std::sqrt(2.0f);
    // Bounds are aligned to the world's axes, so the turned box reports its corner reach of 4.24 m
    // instead of its half width of 3.
    EXPECT_NEAR(b.extents.x, reach, 0.01f);
    EXPECT_NEAR(b.extents.y, 2.0f, 0.01f);
    EXPECT_NEAR(b.center.z, -10.0f, 0.01f);
    // A disabled collider still reports its box (doors keep one only for that).
    auto* door = world.door->GetComponent<BoxCollider>();
    door->SetEnabled(false);
    Bounds d = door->bounds();
    EXPECT_NEAR(d.size().x, 2.0f, 0.01f);
    // Expand adds to the whole size, 2 m on either side here, so x now runs from -3 to 3.
    d.Expand(4.0f);
    EXPECT_NEAR(d.size().x, 6.0f, 0.01f);
    EXPECT_TRUE(d.Contains({2.9f, 0, 14.5f}));
    EXPECT_FALSE(d.Contains({3.1f, 0, 14.5f}));
    EXPECT_TRUE(d.Contains(d.max())) << "faces count as inside";
}

}  // namespace

// Wheels and probes cast short slanted rays onto long thin slabs (a road 420 m by 6 cm):
// every one lands on the slab's top, however it leans, and a ray starting inside a box
// reports that box no more.
TEST(Queries, ShortSlantedRaysLandExactlyOnALongThinSlab) {
    Harness h;
    auto* road = NewGameObject("Road");
    road->transform().SetPosition({0, 0.03f, -20});
    // With its centre at 0.03 and a thickness of 0.06, the slab's top is at y 0.06.
    road->transform().SetLocalScale({420, 0.06f, 9});
    road->AddComponent<BoxCollider>();
    const Vec3 leans[] = {{0, -1, 0}, {-0.15f, -0.99f, -0.08f}, {0.3f, -0.9f, 0.2f}, {0.01f, -1, 0}};
    for (float x : {-4.67f, -3.3f, 60.0f})
        for (float y : {0.59f, 0.4f})
            for (const Vec3& lean : leans) {
                const Vec3 from(x, y, -16.8f);
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(from, lean, hit, 0.7f)) << x << " " << y << " " << lean.x;
                EXPECT_NEAR(hit.point.y, 0.06f, 1e-3f);
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
                // The drop to the top, divided by how much of a unit step goes down. For y 0.59
                // and the lean (0.3, -0.9, 0.2) that is 0.53 / 0.928, about 0.57, within the ray's
                // 0.7.
                EXPECT_NEAR(hit.distance, (y - 0.06f) / -glm::normalize(lean).y, 1e-3f);
            }
    RaycastHit hit;
    // The ray leaves through the slab's underside, and this scene holds nothing else to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0.03f, -20}, {0, -1, 0}, hit, 1.0f)) << "starting inside the slab";
}

// Queries keep scenery that did not change as it was built; every kind of change must still
// reach the queries of the next frame: a moved or scaled parent, a changed shape, a new parent,
// a body added.
TEST_F(QueriesTest, SceneryChangedBetweenQueriesIsSeenByTheNext) {
    // True only when the crate is the first thing met from above; the ground below it would
    // otherwise answer the ray.
    auto hitsAt = [](Vec3 origin) {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, -1, 0}, hit, 20.0f) && hit.collider->gameObject().name == "Crate";
    };
    // The points sit on either side of an edge. Scaling the parent by 4 puts the crate's edge at x
    // -28, between -28.5 and -27.5; a size of 6 puts it at -27, between -27.5 and -26.5. In the
    // other two cases goneAt is the place the crate has left.
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& crate, BoxCollider& box)> change;
        Vec3 seenAt, goneAt;
    } cases[] = {
        {"the parent moved", [](GameObject& p, GameObject&, BoxCollider&) { p.transform().SetPosition({-35, 0, -35}); },
         {-35, 10, -35}, {-30, 10, 30}},
        {"the parent scaled", [](GameObject& p, GameObject&, BoxCollider&) { p.transform().SetLocalScale({4, 1, 4}); },
         {-28.5f, 10, 30}, {-27.5f, 10, 30}},
        {"the shape grew", [](GameObject&, GameObject&, BoxCollider& b) { b.size = {6, 1, 6}; },
         {-27.5f, 10, 30}, {-26.5f, 10, 30}},
        {"a new parent", [](GameObject&, GameObject& c, BoxCollider&) {
             auto* other = NewGameObject("Other");
             other->transform().SetPosition({-35, 0, -35});
             // With false the crate keeps its local offset, so it jumps to the new parent's place
             // instead of staying where it was.
             c.transform().SetParent(&other->transform(), false);
         },
         {-35, 10, -35}, {-30, 10, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = NewGameObject("Parent");
        parent->transform().SetPosition({-30, 0, 30});
        auto* crate = NewGameObject("Crate", &parent->transform());
        crate->transform().SetLocalPosition({0, 2, 0});
        auto& box = crate->AddComponent<BoxCollider>();
        box.size = {1, 1, 1};
        h.Step();
        ASSERT_TRUE(hitsAt({-30, 10, 30})) << "built where it stands";
        // The frame without changes lets the queries settle on the crate as built, so the change
        // below has to undo what they kept.
        h.Step();
        ASSERT_TRUE(hitsAt({-30, 10, 30})) << "unchanged, still there";
        c.change(*parent, *crate, box);
        h.Step();
        EXPECT_TRUE(hitsAt(c.seenAt)) << "seen from the next frame";
        EXPECT_FALSE(hitsAt(c.goneAt));
        // The next round builds at the same place, where a leftover crate would answer its rays.
        Destroy(crate);
        Destroy(parent);
        h.Step();
    }

    // A body put on the parent of still scenery takes the crate along as it falls.
    auto* parent = NewGameObject("Parent");
    parent->transform().SetPosition({-30, 5, 30});
    auto* crate = NewGameObject("Crate", &parent->transform());
    crate->AddComponent<BoxCollider>().size = {1, 1, 1};
    h.Step(3);
    ASSERT_TRUE(hitsAt({-30, 10, 30}));
    parent->AddComponent<Rigidbody>();
    h.Step(30);
    // Half a second of free fall is about 1.2 m, from 5 down to near 3.8. The crate has no body of
    // its own and moves as the parent's child.
    EXPECT_LT(crate->transform().position().y, 4.0f) << "it fell with the body";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-30, 10, 30}, {0, -1, 0}, hit, 20.0f));
    // The crate's top is 0.5 m above its centre, so it should be near 4.3; where it was built, the
    // ray would hit at 5.5.
    EXPECT_LT(hit.point.y, 4.6f) << "queries see it where it fell";
}
