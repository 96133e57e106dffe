/*
 * Bakes a navmesh over the world that TestWorld builds and drives agents across it, checking
 * paths, arrival, crowding, areas, obstacles and avoidance quality. The fixture bakes before a
 * test body runs; a test then spawns agents, gives orders and lets Harness advance frames until a
 * predicate holds or a frame limit runs out. What must hold along the way, such as the closest
 * approach to an obstacle, is measured inside that predicate. Frames run at 60 per second, so 60 *
 * 30 means thirty seconds.
 */
#include <gtest/gtest.h>

#include <recastnavigation/DetourCrowd.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/base/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/TestWorld.h"
#include "tests/support/Harness.h"

using namespace engine;
using griya::test::Harness;
using griya::test::TestWorld;

namespace {

// The NPCs' arrival rule.
bool Arrived(const NavMeshAgent& a) {
    // The conditions work together: right after an order the agent is pending or already has a
    // path, so a short distance is not taken for arrival. An agent off the navmesh may have
    // neither, which is why the first check is needed.
    return a.isOnNavMesh() && !a.pathPending() && a.remainingDistance() <= a.stoppingDistance && !a.hasPath();
}

// The margin widens the footprint in x and z only: 0.2 gives x from -5.2 to 5.2 and z from 14.8 to
// 25.2. The height limit keeps a point on the roof, at 6 m, from counting as inside.
bool InsideBuildingA(Vec3 p, float margin = 0.0f) {
    return p.x > -5.0f - margin && p.x < 5.0f + margin && p.z > 15.0f - margin && p.z < 25.0f + margin && p.y < 5.0f;
}

class NavigationTest : public ::testing::Test {
protected:
    Harness h;
    TestWorld world;
    void SetUp() override { ASSERT_TRUE(NavWorld::Current().Bake()); }

    NavMeshAgent* Spawn(Vec3 pos, float stopping = 0.0f) {
        auto* go = NewGameObject("Agent");
        go->layer = LayerMask::NameToLayer("NPC");
        go->tag = "NPC";
        go->transform().SetPosition(pos);
        auto& a = go->AddComponent<NavMeshAgent>();
        a.radius = 0.4f;
        a.stoppingDistance = stopping;
        return &a;
    }
};

TEST_F(NavigationTest, PathGoesAroundABuilding) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 12}, {0, 0, 28}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // The straight line is 28 - 12 = 16 m. Cutting the building's corners exactly would give 5.83
    // + 10 + 5.83 = 21.66 m, so exceeding 22 m also takes some clearance from the walls.
    EXPECT_GT(path.Length(), 16.0f + 6.0f) << "longer than the straight line through the building";
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            // The corners could all lie outside while a segment cuts through the building, so
            // points along the segments are tested too.
            Vec3 p = math::Lerp(path.corners[i - 1], path.corners[i], t);
            EXPECT_FALSE(InsideBuildingA(p)) << "segment " << i << " at " << t;
        }
    // Walked by an agent, the route stays clear of the walls too.
    auto* a = Spawn({0, 0, 12});
    ASSERT_TRUE(a->SetDestination({0, 0, 28}));
    bool inside = false;
    ASSERT_TRUE(h.RunUntil([&] {
        // The flag stays set, so one bad frame fails the test. The margin asks the agent's centre
        // to keep half its 0.4 m radius from the walls.
        inside = inside || InsideBuildingA(a->transform().position(), 0.2f);
        return Arrived(*a);
    }, 60 * 30));
    EXPECT_FALSE(inside);
    Vec3 d = a->transform().position() - Vec3(0, 0, 28);
    EXPECT_LT(glm::length(Vec2(d.x, d.z)), 0.05f);
}

TEST_F(NavigationTest, SetDestinationGivesPendingOrPathAtOnce) {
    auto* a = Spawn({5, 0, 5});
    h.Step(1);
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->pathPending() || a->hasPath());
    ASSERT_TRUE(a->SetDestination({-30, 0, 30}));
    EXPECT_TRUE(a->pathPending() || a->hasPath());
    EXPECT_FALSE(Arrived(*a)) << "never arrived in the frame of the order";
    h.Step(1);
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_GT(a->remainingDistance(), 40.0f);
    h.Step(30);
    EXPECT_GT(glm::length(a->velocity()), 1.0f);
}

TEST_F(NavigationTest, ArrivalRuleHoldsForEachStoppingDistance) {
    for (float stopping : {0.0f, 0.5f, 2.0f}) {
        auto* a = Spawn({30, 0, 30}, stopping);
        h.Step(1);
        Vec3 target{20, 0, 40};
        ASSERT_TRUE(a->SetDestination(target));
        int frames = 0;
        // The counter makes the predicate's first call fail whatever Arrived says, so arrival is
        // accepted from the second call on.
        ASSERT_TRUE(h.RunUntil([&] { return ++frames > 1 && Arrived(*a); }, 60 * 20)) << stopping;
        Vec3 off = a->transform().position() - target;
        float d = glm::length(Vec2(off.x, off.z));
        // The two bounds frame the stopping distance: for 2.0 the agent must rest 1.7 to 2.1 m
        // from the target, for 0.5 between 0.2 and 0.6. For 0.0 the lower bound is negative and
        // holds by itself.
        EXPECT_LE(d, stopping + 0.1f) << stopping;
        EXPECT_GE(d, stopping - 0.3f) << "stops at about the stopping distance " << stopping;
        // It stays put and stays arrived.
        Vec3 there = a->transform().position();
        h.Step(30);
        EXPECT_TRUE(Arrived(*a));
        EXPECT_LT(glm::length(a->transform().position() - there), 0.05f);
        EXPECT_LT(glm::length(a->velocity()), 1e-3f);
        // The next round spawns at the same point, so this agent is removed and a frame passes
        // first.
        Destroy(&a->gameObject());
        h.Step(1);
    }
}

TEST_F(NavigationTest, FiftyAgentsCrossASquare) {
    const Vec3 centre{-30, 0, 30};
    const int n = 50;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> targets;
    for (int i = 0; i < n; ++i) {
        // Fifty starts 7.2 degrees apart on a 12 m circle stand about 1.5 m from their neighbours,
        // so agents 0.8 m wide begin without overlap.
        float ang = 2.0f * 3.14159265f * static_cast<float>(i) / n;
        Vec3 offset{std::cos(ang) * 12.0f, 0, std::sin(ang) * 12.0f};
        agents.push_back(Spawn(centre + offset, 0.3f));
        // The target is the point opposite the start, so the straight routes all meet in the
        // centre.
        targets.push_back(centre - offset);
    }
    h.Step(1);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(agents[i]->SetDestination(targets[i]));
    // For a pair, smaller index first, the number of frames in a row with a deep overlap. A new
    // entry starts at 0.
    std::map<std::pair<int, int>, int> overlapRun;
    int longestOverlap = 0;
    int frames = 0;
    bool all = h.RunUntil([&] {
        ++frames;
        bool done = true;
        for (int i = 0; i < n; ++i) {
            // The short circuit skips only the arrival check; the pairs below are measured in the
            // same frame even when an agent has not arrived.
            done = done && Arrived(*agents[i]);
            for (int j = i + 1; j < n; ++j) {
                Vec3 d = agents[i]->transform().position() - agents[j]->transform().position();
                d.y = 0;
                int& run = overlapRun[{i, j}];
                // Agents touch at 0.8 m between centres, so less than 0.4 m is an overlap by half.
                // One frame apart resets the run, so brief squeezes do not add up.
                run = glm::length(d) < 0.5f * (0.4f + 0.4f) ? run + 1 : 0;
                longestOverlap = std::max(longestOverlap, run);
            }
        }
        return done;
    }, 60 * 60);
    EXPECT_TRUE(all) << "after " << frames << " frames";
    for (int i = 0; i < n; ++i)
        EXPECT_LT(glm::length(agents[i]->transform().position() - targets[i]), 0.3f + 0.5f) << "agent " << i;
    EXPECT_LT(longestOverlap, 120) << "no two agents overlap by half for two seconds or more";
}

TEST_F(NavigationTest, SamplePositionWithinAndBeyondTheLimit) {
    // The cases come in pairs that change one thing: the height, then the limit, then the distance
    // past the ground's edge.
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
    } cases[] = {
        {{5, 1, 5}, 2.0f, true},     // above the ground
        {{5, 5, 5}, 2.0f, false},    // too high above it
        {{0, 3, 20}, 1.0f, false},   // inside the building, nothing within 1 m
        {{0, 3, 20}, 4.0f, true},    // its roof is 3 m up
        {{60, 0, 0}, 5.0f, false},   // off the ground's edge (x 50) by 10 m
        {{52, 0, 0}, 5.0f, true},
    };
    for (const auto& c : cases) {
        NavMeshHit hit;
        bool got = NavMesh::SamplePosition(c.point, hit, c.maxDistance);
        EXPECT_EQ(got, c.found) << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance;
        EXPECT_EQ(hit.hit, got);
        if (got) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(glm::length(hit.position - c.point), hit.distance, 1e-3f);
        }
    }
}

TEST_F(NavigationTest, WarpStopResetAndDisable) {
    auto* a = Spawn({5, 0, 5});
    h.Step(1);
    EXPECT_TRUE(a->Warp({-30, 0, -30}));
    EXPECT_NEAR(a->transform().position().x, -30.0f, 0.01f);
    EXPECT_FALSE(a->Warp({500, 0, 500}));
    a = Spawn({5, 0, 5});
    h.Step(1);

    ASSERT_TRUE(a->SetDestination({30, 0, 40}));
    h.Step(30);
    a->SetIsStopped(true);
    h.Step(60);
    Vec3 held = a->transform().position();
    h.Step(30);
    EXPECT_LT(glm::length(a->transform().position() - held), 0.01f);
    EXPECT_TRUE(a->hasPath()) << "stopping keeps the path";
    a->SetIsStopped(false);
    h.Step(30);
    // No new order was given, so this movement shows that the kept path was taken up again.
    EXPECT_GT(glm::length(a->transform().position() - held), 1.0f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());

    // Disabled: off the navmesh, orders refused; moved meanwhile, it rejoins where it was put.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    a->transform().SetPosition({20, 0, -20});
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform().position().x, 20.0f, 0.01f);

    // Setting the Transform of an enabled agent moves it there.
    a->transform().SetPosition({25, 0, -25});
    h.Step(2);
    EXPECT_NEAR(a->transform().position().z, -25.0f, 0.05f);
}

TEST_F(NavigationTest, AgentOffTheNavMesh) {
    auto* a = Spawn({500, 0, 500});
    h.Step(1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    EXPECT_FALSE(Arrived(*a));
    EXPECT_TRUE(h.LogContains("not close enough to the navmesh"));
}

TEST_F(NavigationTest, MarkersAreasAndTheBakeCache) {
    NavMeshHit hit;
    // The small limit matters below: it keeps walkable ground beside the motorway from answering
    // for a point on it.
    ASSERT_TRUE(NavMesh::SamplePosition({40, 0.1f, 10}, hit, 0.3f));
    ASSERT_TRUE(NavWorld::Current().Bake());
    EXPECT_TRUE(NavWorld::Current().lastBakeFromCache()) << "same scene, same data";

    // The motorway marked as not walkable leaves a hole; as area 3 it walks only for masks with it.
    auto& src = world.motorway->AddComponent<NavMeshSource>();
    src.mode = NavMeshSourceMode::NotWalkable;
    ASSERT_TRUE(NavWorld::Current().Bake());
    EXPECT_FALSE(NavWorld::Current().lastBakeFromCache());
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0.1f, 10}, hit, 0.3f));

    src.mode = NavMeshSourceMode::Walkable;
    src.area = 3;
    ASSERT_TRUE(NavWorld::Current().Bake());
    ASSERT_TRUE(NavMesh::SamplePosition({40, 0.1f, 10}, hit, 0.3f));
    // The hit reports its area as a bit, so area 3 comes back as 8. The mask 1 << 0 lacks that bit
    // and finds nothing.
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0.1f, 10}, hit, 0.3f, 1 << 0));
    NavMeshPath across;
    ASSERT_TRUE(NavMesh::CalculatePath({35, 0, 10}, {45, 0, 10}, NavMesh::AllAreas, across));
    EXPECT_EQ(across.status, NavMeshPathStatus::PathComplete);
    // The call succeeds for a partial path too, so only the status tells whether the far side was
    // reached.
    ASSERT_TRUE(NavMesh::CalculatePath({35, 0, 10}, {45, 0, 10}, 1 << 0, across));
    EXPECT_EQ(across.status, NavMeshPathStatus::PathPartial) << "the motorway runs the ground's whole length";
}

TEST_F(NavigationTest, AgentsKeepClearOfAnObstacle) {
    auto* car = NewGameObject("ParkedCar");
    car->transform().SetPosition({30, 0, 0});
    car->AddComponent<NavMeshObstacle>().size = {2, 1.5f, 2};
    auto* a = Spawn({30, 0, -8});
    h.Step(1);
    // The straight route runs through the obstacle's centre, so the walk below tests avoidance
    // only if the obstacle has joined the crowd by now.
    ASSERT_TRUE(car->GetComponent<NavMeshObstacle>()->isInCrowd());
    ASSERT_TRUE(a->SetDestination({30, 0, 8}));
    float closest = 100.0f;
    ASSERT_TRUE(h.RunUntil([&] {
        Vec3 d = a->transform().position() - Vec3(30, 0, 0);
        d.y = 0;
        closest = std::min(closest, glm::length(d));
        return Arrived(*a);
    }, 60 * 20));
    // Half the obstacle's 2 m width plus the agent's radius, less 0.3 m of slack: 1.1 m between
    // centres.
    EXPECT_GT(closest, 1.0f + 0.4f - 0.3f);
}

TEST_F(NavigationTest, AgentsFarFromTheCameraAvoidAtTheLowestQuality) {
    auto* nearby = Spawn({-40, 0, -40});
    auto* faraway = Spawn({40, 0, 40});
    h.Step(1);
    EXPECT_EQ(nearby->avoidanceQuality(), NavWorld::kNearAvoidance) << "no camera: everyone at the highest";
    EXPECT_EQ(faraway->avoidanceQuality(), NavWorld::kNearAvoidance);

    auto* cam = NewGameObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({-45, 5, -45});
    h.RunSeconds(1.1f);  // the camera is looked for once a second
    EXPECT_EQ(nearby->avoidanceQuality(), NavWorld::kNearAvoidance) << "what the player sees is unchanged";
    EXPECT_EQ(faraway->avoidanceQuality(), NavWorld::kFarAvoidance);
    dtCrowd* crowd = NavWorld::Current().crowd();
    int farInCrowd = 0;
    // getAgentCount gives the size of the crowd's pool, so unused slots are passed over by their
    // active flag.
    for (int i = 0; i < crowd->getAgentCount(); ++i)
        if (crowd->getAgent(i)->active) farInCrowd += crowd->getAgent(i)->params.obstacleAvoidanceType == 0;
    EXPECT_EQ(farInCrowd, 1) << "the crowd got the far agent's quality";

    // The camera goes to the far agent: the two swap.
    cam->transform().SetPosition({45, 5, 45});
    h.Step(1);
    EXPECT_EQ(nearby->avoidanceQuality(), NavWorld::kFarAvoidance);
    EXPECT_EQ(faraway->avoidanceQuality(), NavWorld::kNearAvoidance);
    // At the edge an agent keeps what it has: low from past 44 m, high again within 40 m.
    auto& nav = NavWorld::Current();
    // At 42 m, between the two limits, the answer follows the quality passed in as the current
    // one. Without that gap an agent pacing at the edge would flip back and forth.
    const Vec3 at42 = Vec3(45, 5, 45) + Vec3(42, 0, 0);
    EXPECT_EQ(nav.AvoidanceQualityFor(at42, NavWorld::kNearAvoidance), NavWorld::kNearAvoidance);
    EXPECT_EQ(nav.AvoidanceQualityFor(at42, NavWorld::kFarAvoidance), NavWorld::kFarAvoidance);
    // Without the camera everyone is back at the highest.
    Destroy(cam);
    h.Step(2);
    EXPECT_EQ(nearby->avoidanceQuality(), NavWorld::kNearAvoidance);
}

std::vector<Vec3> RunCrowd(uint64_t seed) {
    Harness h(seed);
    TestWorld world;
    NavWorld::Current().Bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        auto* go = NewGameObject("Walker");
        // Values in braces are evaluated from left to right, so the random draws come in a fixed
        // order, which plain function arguments would not promise.
        go->transform().SetPosition({Random::Range(-40.0f, 40.0f), 0, Random::Range(-40.0f, -20.0f)});
        agents.push_back(&go->AddComponent<NavMeshAgent>());
    }
    h.Step(1);
    for (int f = 0; f < 1000; ++f) {
        // The agents draw from one random sequence whenever they run out of path, so a change in
        // one agent's arrival would shift the targets of others.
        for (auto* a : agents)
            if (!a->hasPath() && !a->pathPending())
                a->SetDestination({Random::Range(-40.0f, 40.0f), 0, Random::Range(-40.0f, 40.0f)});
        h.Step(1);
    }
    std::vector<Vec3> out;
    for (auto* a : agents) out.push_back(a->transform().position());
    return out;
}

TEST(NavigationDeterminismTest, SameSeedSamePositionsAfterAThousandFrames) {
    auto a = RunCrowd(99);
    auto b = RunCrowd(99);
    ASSERT_EQ(a.size(), b.size());
    // Compared without tolerance. The second run starts after the first has been torn down, so
    // state carried over between runs can show up here.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "agent " << i;
}

}  // namespace
