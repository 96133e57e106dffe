// Ambient people and path traffic: amounts from the graphics settings, start waypoints held
// by one object each, pausing for obstacles and walking on after the delay, looping paths.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/content/ContentRoot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CharacterModel.h"
#include "state/settings/GraphicsOptions.h"
#include "tests/state/StateFixture.h"
#include "world/traffic/AnimationSetter.h"
#include "world/traffic/Pedestrian.h"
#include "world/traffic/PedestrianPath.h"
#include "world/traffic/PedestrianRandomizer.h"
#include "world/traffic/PedestrianSpawner.h"

namespace griya::test {
namespace {

using griya::state::GraphicsOptions;

struct TrafficRig {
    // People paths of the given waypoint counts, and one car path of 10 waypoints.
    explicit TrafficRig(std::vector<int> peopleWaypoints = {8, 8}) {
        // Has to come before the Prefab calls below, which load the templates from this content.
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        f.Boot();
        f.h.Step(1);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("Traffic");
        s = &root->AddComponent<PedestrianSpawner>();
        float z = 0.0f;
        // `z` grows before each path is made, so the default two lie at depths 10 and 20. With the
        // road at -40 and each rectangle only 3 m deep, the paths stay well apart.
        for (int n : peopleWaypoints) s->pathPeople.emplace_back(Path("People", n, z += 10.0f));
        s->pathCar.emplace_back(Path("Road", 10, -40.0f));
        s->peopleTemplates = {engine::content::Prefab("Pejalan_Warga"), engine::content::Prefab("Pejalan_Pelajar")};
        s->carTemplates = {engine::content::Prefab("MobilJalan_Biru")};
        rt.EndBatch();
    }
    // A rectangle of `n` waypoints, 4 m apart along x, at depth z.
    PedestrianPath* Path(const std::string& name, int n, float z) {
        auto* go = engine::NewGameObject(name);
        for (int i = 0; i < n; ++i) {
            auto* p = engine::NewGameObject("P", &go->transform());
            // The first half of the points, rounded up, goes out along z and the rest comes back
            // along z + 3. For n = 8 the x values are 0, 4, 8, 12 and then 12, 8, 4, 0. For n = 3
            // they are 0, 4 and then 0.
            p->transform().SetPosition({i < (n + 1) / 2 ? i * 4.0f : (n - 1 - i) * 4.0f, 0.0f, i < (n + 1) / 2 ? z : z + 3});
        }
        return &go->AddComponent<PedestrianPath>();
    }
    static size_t Live(const std::vector<engine::Ref<Pedestrian>>& v) {
        size_t n = 0;
        // The spawner's lists can hold empty references and objects waiting to be destroyed, so
        // size() alone may be too high. The reference is tested first because the second half
        // dereferences it.
        for (auto& p : v) n += p && !p->gameObject().IsDestroyPending();
        return n;
    }

    StateFixture f;
    PedestrianSpawner* s = nullptr;
};

TEST(Traffic, AmountsFollowTheSettingsAndEachChangeReplacesTheKind) {
    TrafficRig r;
    // The options are changed in place and the spawner is not told: it has to notice the new
    // amounts during the two frames stepped for each entry.
    auto& options = GraphicsOptions::Current();
    struct Step {
        int people, cars;
    } steps[] = {{5, 3}, {0, 3}, {7, 0}, {7, 6}, {2, 2}};
    // The steps change one kind alone, as from {5, 3} to {0, 3}, and both at once. At most 7
    // people are asked for, which fits even if all of them draw the same path of 8 waypoints.
    for (const auto& st : steps) {
        options.pedestrianAmount = st.people;
        options.trafficAmount = st.cars;
        r.f.h.Step(2);
        EXPECT_EQ(TrafficRig::Live(r.s->pedestrianPeople), static_cast<size_t>(st.people)) << st.people;
        EXPECT_EQ(TrafficRig::Live(r.s->pedestrianCar), static_cast<size_t>(st.cars)) << st.cars;
        // Both kinds share this list, so {7, 6} needs 13 entries. Start points not given back by
        // the replaced objects would make it longer.
        EXPECT_EQ(r.s->indexUsedPathStartPoint.size(), static_cast<size_t>(st.people + st.cars));
    }
}

TEST(Traffic, NoTwoObjectsShareAStartWaypointAndAFullPathEndsThePass) {
    TrafficRig r({3});
    // Turned off before the first frame, so the settings put nobody on the path and the amounts
    // come only from the direct calls below.
    r.s->FollowSettings = false;
    r.f.h.Step(1);
    engine::Log::StartCapture();
    r.s->SetPedestrianPeopleQuantity(5);
    EXPECT_EQ(r.s->pedestrianPeople.size(), 3u) << "one object per waypoint";
    EXPECT_TRUE(engine::Log::Contains("All indices are used for the given indexPath."));
    std::set<std::pair<const PedestrianPath*, int>> held;
    // insert() reports false for a pair already in the set. The path is part of the pair because a
    // waypoint index is unique only within its own path.
    for (auto& u : r.s->indexUsedPathStartPoint) EXPECT_TRUE(held.insert({u.indexPath, u.indexUsed}).second);
    // With all three waypoints held there is nothing left to draw, and -1 is the answer for that.
    EXPECT_EQ(r.s->GetUniqueRandomIndex(*r.s->pathPeople[0]), -1);
    r.s->SetPedestrianPeopleQuantity(0);
    r.f.h.Step(1);
    EXPECT_EQ(TrafficRig::Live(r.s->pedestrianPeople), 0u);
    EXPECT_GE(r.s->GetUniqueRandomIndex(*r.s->pathPeople[0]), 0) << "the start points are free again";
    engine::Log::StopCapture();
}

TEST(Traffic, PausesForAnObstacleAndWalksOnAfterTheDelay) {
    TrafficRig r({8});
    r.s->FollowSettings = false;
    r.f.h.Step(1);
    r.s->SetPedestrianPeopleQuantity(1);
    r.f.h.Step(2);
    Pedestrian& p = *r.s->pedestrianPeople[0];
    int stops = 0, moves = 0;
    p.OnStop.Add([&] { ++stops; });
    p.OnMove.Add([&] { ++moves; });
    auto* wall = engine::NewGameObject("Wall");
    wall->layer = engine::LayerMask::NameToLayer("Player");
    // One metre straight ahead of the first ray's origin. The box is 2 m tall and centred at the
    // ray's height, so it reaches a metre above and below it.
    wall->transform().SetPosition(p.rayOrigins[0]->position() + p.rayOrigins[0]->forward() * 1.0f);
    wall->AddComponent<engine::BoxCollider>().size = engine::Vec3(0.4f, 2.0f, 0.4f);
    r.f.h.Step(3);
    EXPECT_TRUE(p.isObstacleDetected);
    EXPECT_EQ(stops, 1);
    const engine::Vec3 held = p.transform().position();
    r.f.h.RunSeconds(2.0f);
    EXPECT_NEAR(glm::length(p.transform().position() - held), 0.0f, 1e-4f) << "stays while blocked";
    // OnStop marks the change from walking to waiting; two more seconds in front of the wall must
    // not raise it again.
    EXPECT_EQ(stops, 1);

    engine::Destroy(wall);
    r.f.h.Step(1);
    // With the frame before it this makes about 0.27 s since the wall went, just short of the 0.3
    // s limit. The next 0.8 s brings the total to about 1.07 s, by which time OnMove must have
    // come once.
    r.f.h.RunSeconds(0.25f);
    EXPECT_EQ(moves, 0) << "not before 0.3 s";
    r.f.h.RunSeconds(0.8f);
    EXPECT_EQ(moves, 1) << "within 1 s";
    EXPECT_FALSE(p.isObstacleDetected);
    r.f.h.RunSeconds(0.5f);
    EXPECT_GT(glm::length(p.transform().position() - held), 0.3f) << "walking again";
}

TEST(Traffic, PathTweenLoopsForEver) {
    TrafficRig r({8});
    r.s->FollowSettings = false;
    r.f.h.Step(1);
    r.s->SetPedestrianCarQuantity(1);
    Pedestrian& car = *r.s->pedestrianCar[0];
    // A pause for an obstacle would put the car behind its tween's timing, and the lap arithmetic
    // below would no longer hold.
    car.ignoreObstacle = true;
    const engine::Vec3 start = car.transform().position();
    const float lap = car.pathTween.Duration();
    ASSERT_GT(lap, 0.0f);
    // Half a lap shows that the car really leaves its start. With the 2.5 laps that follow it has
    // done three whole laps and should be back there, give or take the distance covered in a frame
    // or so.
    r.f.h.RunSeconds(lap * 0.5f);
    EXPECT_GT(glm::length(car.transform().position() - start), 1.0f);
    r.f.h.RunSeconds(lap * 2.5f);
    EXPECT_TRUE(car.pathTween.IsActive()) << "still looping after three laps";
    EXPECT_LT(glm::length(car.transform().position() - start), 2.0f) << "back at its start after whole laps";
}

// A walking townsperson gets a body of one of its lists, with the walking controller, and the
// body stands while the pedestrian waits for an obstacle and walks when it goes on.
TEST(Traffic, EachTownspersonGetsABodyThatStandsWhileItWaits) {
    TrafficRig r({8});
    r.s->FollowSettings = false;
    // Leaves a single kind of template before anybody is spawned, so each pedestrian checked below
    // comes from it and must carry both a randomizer and a setter.
    r.s->peopleTemplates = {engine::content::Prefab("Pejalan_Warga")};
    r.f.h.Step(1);
    r.s->SetPedestrianPeopleQuantity(6);
    r.f.h.Step(2);
    for (auto& p : r.s->pedestrianPeople) {
        ASSERT_TRUE(p);
        auto* randomizer = p->gameObject().GetComponent<PedestrianRandomizer>();
        auto* setter = p->gameObject().GetComponent<AnimationSetter>();
        ASSERT_TRUE(randomizer && setter);
        ASSERT_EQ(randomizer->SkinParent->childCount(), 1) << "one body";
        engine::Transform* body = randomizer->SkinParent->GetChild(0);
        auto* anim = body->gameObject().GetComponent<engine::Animator>();
        ASSERT_TRUE(anim && anim->runtimeAnimatorController());
        // The setter has to hold the animator of the body just made, otherwise walking and
        // standing would be sent to something not on show.
        EXPECT_EQ(setter->anim.get(), anim);
        EXPECT_TRUE(anim->GetBool("isMove")) << "walking from the start";
        // The path moves the pedestrian; root motion would add the animation's own movement to it.
        EXPECT_FALSE(anim->applyRootMotion);
    }

    Pedestrian& p = *r.s->pedestrianPeople[0];
    auto* randomizer = p.gameObject().GetComponent<PedestrianRandomizer>();
    p.PauseDoPath();
    // Gives the animator time to pass from walking to standing before the pose is read.
    r.f.h.RunSeconds(0.5f);
    auto* model = randomizer->SkinParent->GetChild(0)->gameObject().GetComponent<engine::CharacterModel>();
    EXPECT_EQ(model->Pose, engine::CharacterPose::Idle) << "stands while it waits";
    // A new body while standing stands too.
    randomizer->ChangeSkin(true, 2);
    // The old body needs this frame to go, since the next check reads childCount() directly and
    // does not skip bodies waiting to be destroyed.
    r.f.h.Step(1);
    ASSERT_EQ(randomizer->SkinParent->childCount(), 1) << "the old body goes";
    auto* fresh = randomizer->SkinParent->GetChild(0)->gameObject().GetComponent<engine::Animator>();
    // The new animator receives the pedestrian's present state. Bodies made at the spawn had this
    // flag set, so it is not simply a fixed starting value.
    EXPECT_FALSE(fresh->GetBool("isMove"));
    p.ResumeDoPath();
    r.f.h.RunSeconds(0.5f);
    // Fetched again because the earlier pointer belonged to the body that ChangeSkin replaced.
    model = randomizer->SkinParent->GetChild(0)->gameObject().GetComponent<engine::CharacterModel>();
    EXPECT_EQ(model->Pose, engine::CharacterPose::Walk) << "walks when it goes on";

    // A body index outside the list changes nothing.
    engine::Log::StartCapture();
    randomizer->ChangeSkin(false, 7);
    EXPECT_TRUE(engine::Log::Contains("no body 7"));
    engine::Log::StopCapture();
    r.f.h.Step(1);
    // The count is read after a frame so that a body wrongly removed or added by the refused call
    // would show.
    EXPECT_EQ(randomizer->SkinParent->childCount(), 1);
}

}  // namespace
}  // namespace griya::test
