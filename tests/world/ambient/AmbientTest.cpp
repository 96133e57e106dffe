// Townspeople walking between walk points and wild animals roaming their areas: the walker
// cap and its one-for-one replacement, changes of mind, the animal population limit, idle
// pauses and walks inside the area, the destination search giving up, and a rock kill that
// leaves exactly one pickable for the storage. Then the gameplay scene's own walkers and
// animals.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/state/storage/StorageFixture.h"
#include "world/ambient/NPCPatrol.h"
#include "world/ambient/NPCPatrols.h"
#include "world/animals/AnimalAI.h"
#include "world/animals/AnimalAnimation.h"
#include "world/animals/AnimalBehaviour.h"
#include "world/animals/AnimalSpawner.h"
#include "world/pickables/PickableObject.h"
#include "world/probe/ThrowedRock.h"
#include "world/spawn/SpawnArea.h"

namespace griya::test {
namespace {

using engine::Vec3;

// A loaded game with the storage over the real catalogue, flat ground 200 m wide with its
// navmesh, and helpers that build a walker spawner or an animal area from the content's
// walker and animal templates.
struct Ambient : StorageFixture {
    Ambient() {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        std::string error;
        EXPECT_TRUE(catalogue.Load(engine::content::ContentPath("items/animals.json"), error)) << error;
        Storage();
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* ground = engine::NewGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>().size = {200, 1, 200};
        rt.EndBatch();
        EXPECT_TRUE(engine::NavWorld::Current().Bake());
        f.h.Step(1);
    }

    // A spawner (not started until the next frame) over walk points at the given places.
    NPCPatrols& Walkers(const std::vector<Vec3>& points, int max) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("Ambient");
        auto* walkPoints = engine::NewGameObject("TitikJalan", &root->transform());
        for (Vec3 p : points) engine::NewGameObject("Titik", &walkPoints->transform())->transform().SetPosition(p);
        auto* parent = engine::NewGameObject("Warga", &root->transform());
        auto& s = root->AddComponent<NPCPatrols>();
        s.WalkPoints = &walkPoints->transform();
        s.NPCParent = &parent->transform();
        s.MaxNPC = max;
        s.NPCs.push_back({engine::content::Prefab("Warga_Bapak"), {"Warga_Santai", "Warga_Bergegas"}});
        s.NPCs.push_back({engine::content::Prefab("Warga_Ibu"), {"Warga_Santai"}});
        rt.EndBatch();
        return s;
    }

    // An area of the given size with a spawner of junglefowl; Spawn is called by the test.
    AnimalSpawner& Animals(Vec3 center, Vec3 size, int minimum, int maximum, int initial = 0, float interval = 0.0f) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Kebun");
        go->transform().SetPosition(center);
        auto& area = go->AddComponent<SpawnArea>();
        area.areaSize = size;
        auto& s = go->AddComponent<AnimalSpawner>();
        s.spawnArea = &area;
        s.parentAnimalSpawned = &engine::NewGameObject("Ayam", &go->transform())->transform();
        s.minimumSpawnAmount = minimum;
        s.maximumSpawnAmount = maximum;
        s.animals = {engine::content::Prefab("AyamHutan")};
        s.InitialSpawns = initial;
        s.SpawnInterval = interval;
        rt.EndBatch();
        f.h.Step(1);
        return s;
    }

    static int Live(const engine::Transform& parent) {
        int n = 0;
        for (auto* c : parent.children()) n += !c->gameObject().IsDestroyPending();
        return n;
    }
};

// Eight walk points 40 m apart on a ring, so no walker arrives within the test.
std::vector<Vec3> FarPoints() {
    std::vector<Vec3> out;
    for (int i = 0; i < 8; ++i) out.push_back({i < 4 ? -60.0f + i * 40.0f : 60.0f - (i - 4) * 40.0f, 0, i < 4 ? -40.0f : 40.0f});
    return out;
}

TEST(Walkers, StartAddsOneEveryTwoSecondsUpToTheCap) {
    Ambient a;
    auto& s = a.Walkers(FarPoints(), 4);
    const auto& parent = *s.NPCParent;
    // Walkers that appear in a frame where none went are the start's own; the others
    // replace an arrival (a walker may draw its own spawn point and arrive at once).
    std::set<const engine::Transform*> live;
    std::vector<float> added;
    float time = 0.0f;
    int most = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        a.f.h.Step(1);
        std::set<const engine::Transform*> now(parent.children().begin(), parent.children().end());
        int appeared = 0, gone = 0;
        for (auto* t : now) appeared += !live.count(t);
        for (auto* t : live) gone += !now.count(t);
        for (int i = 0; i < appeared - gone; ++i) added.push_back(time);
        live = now;
        most = std::max(most, static_cast<int>(now.size()));
        time += Harness::kDelta;
    }
    ASSERT_EQ(added.size(), 4u) << "MaxNPC walkers, then no more";
    for (size_t i = 0; i < added.size(); ++i) EXPECT_NEAR(added[i], 2.0f * static_cast<float>(i), 0.05f) << i;
    EXPECT_LE(most, 4);
    // Every walker stands at a walk point's place, heads for a walk point and wears one of
    // its kind's walking styles.
    std::set<std::string> styles;
    for (auto* c : parent.children()) {
        auto* w = c->gameObject().GetComponent<NPCPatrol>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Manager.get(), &s);
        ASSERT_TRUE(w->TargetWalkPoints);
        EXPECT_EQ(w->TargetWalkPoints->parent(), s.WalkPoints.get());
        auto* anim = c->GetChild(0)->gameObject().GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->runtimeAnimatorController(), nullptr);
        styles.insert(anim->runtimeAnimatorController()->name);
    }
    for (const auto& st : styles) EXPECT_TRUE(st == "Warga_Santai" || st == "Warga_Bergegas") << st;
}

TEST(Walkers, AtTheCapAnArrivalIsNotReplacedThenEachArrivalIsReplacedOneForOne) {
    Ambient a;
    // Walk points a few metres apart: walkers arrive every few seconds.
    auto& s = a.Walkers({{0, 0, 0}, {4, 0, 0}, {0, 0, 5}, {6, 0, 6}}, 3);
    // Walkers are told apart by instance id: a replacement is often made where the allocator
    // just freed the walker it replaces, so addresses repeat (not under AddressSanitizer,
    // which keeps freed memory aside).
    std::set<uint64_t> seen;
    auto look = [&] {
        for (auto* c : s.NPCParent->children()) seen.insert(c->gameObject().GetComponent<NPCPatrol>()->GetInstanceID());
    };
    a.f.h.RunSeconds(6.0f);  // the start routine is done
    int most = 0;
    bool dropped = false;
    int belowAfterDrop = 0, framesAfterDrop = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        a.f.h.Step(1);
        look();
        const int n = Ambient::Live(*s.NPCParent);
        most = std::max(most, n);
        if (dropped) {
            ++framesAfterDrop;
            belowAfterDrop += n < 2;
        }
        dropped = dropped || n == 2;
    }
    EXPECT_LE(most, 3);
    EXPECT_TRUE(dropped) << "an arrival at the cap leaves MaxNPC - 1";
    EXPECT_EQ(Ambient::Live(*s.NPCParent), 2) << "and each later arrival is replaced";
    EXPECT_LT(belowAfterDrop, framesAfterDrop / 100) << "only two arrivals in one frame drop it further";
    EXPECT_GT(seen.size(), 10u) << "walkers keep arriving and being replaced";
}

TEST(Walkers, ChangesOfMindAreDrawnAtInitAndCountDown) {
    Ambient a;
    auto& s = a.Walkers(FarPoints(), 1);
    a.f.h.Step(1);
    NPCPatrol& w = *s.NPCParent->GetChild(0)->gameObject().GetComponent<NPCPatrol>();
    // The walk point it stands on moves far off, so no draw makes it arrive in this test.
    for (auto* p : s.WalkPoints->children())
        if (glm::length(p->position() - w.transform().position()) < 1.0f) p->SetPosition({95, 0, -95});
    // The draws of Init: 0 to 9 changes, and a time from the switch range when any is left.
    std::set<int> chances;
    for (int i = 0; i < 400; ++i) {
        w.Init(s);
        chances.insert(w.ChangeDestinationChance);
        if (w.ChangeDestinationChance > 0) {
            EXPECT_GE(w.ChangeDestinationTime, 30.0f);
            EXPECT_LE(w.ChangeDestinationTime, 300.0f);
        }
    }
    EXPECT_EQ(chances.size(), 10u);
    EXPECT_EQ(*chances.begin(), 0);
    EXPECT_EQ(*chances.rbegin(), 9);

    struct Case {
        const char* what;
        int chance;
        std::vector<int> after;  // changes left after 0.9, 1.1, 2.1 and 10 s
    } cases[] = {
        {"no change left: walks straight on", 0, {0, 0, 0, 0}},
        {"two changes, one a second, then none", 2, {2, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        w.RandomDestinationSwitch = {1.0f, 1.0f};
        w.ChangeDestinationChance = c.chance;
        w.ChangeDestinationTime = 1.0f;
        engine::Ref<engine::Transform> first = w.TargetWalkPoints;
        std::vector<int> left;
        float at = 0.0f;
        for (float t : {0.9f, 1.1f, 2.1f, 10.0f}) {
            a.f.h.RunSeconds(t - at);
            at = t;
            left.push_back(w.ChangeDestinationChance);
        }
        EXPECT_EQ(left, c.after) << c.what;
        if (c.chance == 0) {
            EXPECT_EQ(w.TargetWalkPoints.get(), first.get()) << c.what;
        }
        EXPECT_EQ(Ambient::Live(*s.NPCParent), 1) << "still on its way: " << c.what;
    }
}

TEST(Walkers, AWalkerPlacedBeforeTheNavmeshSetsOffOnceItIsThere) {
    Ambient a;
    engine::NavWorld::Current().BakeGeometry({});
    auto& s = a.Walkers(FarPoints(), 1);
    a.f.h.Step(2);
    ASSERT_EQ(Ambient::Live(*s.NPCParent), 1);
    NPCPatrol& w = *s.NPCParent->GetChild(0)->gameObject().GetComponent<NPCPatrol>();
    EXPECT_FALSE(w.Agent->isOnNavMesh());
    // The walk point it stands on moves far off, so it cannot arrive at once.
    for (auto* p : s.WalkPoints->children())
        if (glm::length(p->position() - w.transform().position()) < 1.0f) p->SetPosition({95, 0, -95});
    ASSERT_TRUE(engine::NavWorld::Current().Bake());
    a.f.h.Step(2);
    ASSERT_TRUE(w.Agent->isOnNavMesh());
    EXPECT_TRUE(w.Agent->pathPending() || w.Agent->hasPath()) << "asked for its walk point again";
}

TEST(Walkers, NothingToWalkToAddsNoWalker) {
    Ambient a;
    engine::Log::StartCapture();
    auto& s = a.Walkers({}, 3);
    a.f.h.RunSeconds(5.0f);
    EXPECT_EQ(Ambient::Live(*s.NPCParent), 0);
    EXPECT_TRUE(engine::Log::Contains("no walk points or walker kinds"));
    engine::Log::StopCapture();
}

TEST(Animals, PopulationStopsAtMaxActivePlusOneAndRefillsAfterAKill) {
    Ambient a;
    // maxActive is drawn from [minimum, maximum).
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(a.Animals({0, 0, 0}, {10, 1, 10}, 2, 5).maxActive);
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4}));

    auto& s = a.Animals({0, 0, 0}, {10, 1, 10}, 2, 3);
    ASSERT_EQ(s.maxActive, 2);
    int made = 0;
    for (int i = 0; i < 10; ++i) made += s.Spawn() != nullptr;
    EXPECT_EQ(made, 3) << "maxActive + 1 live at once";
    EXPECT_EQ(Ambient::Live(*s.parentAnimalSpawned), 3);
    for (auto& animal : s.currentAnimals) {
        const Vec3 p = animal->transform().position();
        EXPECT_LE(std::abs(p.x), 5.0f);
        EXPECT_LE(std::abs(p.z), 5.0f);
    }
    AnimalBehaviour& victim = *s.currentAnimals[1];
    victim.OnRockHit();
    EXPECT_EQ(s.currentAnimals.size(), 2u);
    EXPECT_EQ(s.Spawn() != nullptr, true) << "after a kill it adds again";
    EXPECT_EQ(s.Spawn(), nullptr);
    // An animal not on the list is ignored.
    s.OnAnimalDie(victim);
    EXPECT_EQ(s.currentAnimals.size(), 3u);
}

TEST(Animals, TheSceneFillsTheAreaAtStartAndAddsOneAnimalPerInterval) {
    Ambient a;
    auto& s = a.Animals({0, 0, 0}, {10, 1, 10}, 2, 3, 5, 30.0f);
    EXPECT_EQ(s.currentAnimals.size(), 3u) << "five calls at start, maxActive + 1 live";
    // Two animals felled.
    s.currentAnimals[0]->OnRockHit();
    s.currentAnimals[0]->OnRockHit();
    a.f.h.Step(1);
    EXPECT_EQ(s.currentAnimals.size(), 1u);
    a.f.h.RunSeconds(29.0f);
    EXPECT_EQ(s.currentAnimals.size(), 1u) << "nothing before the interval";
    a.f.h.RunSeconds(1.1f);
    EXPECT_EQ(s.currentAnimals.size(), 2u);
    a.f.h.RunSeconds(30.0f);
    EXPECT_EQ(s.currentAnimals.size(), 3u);
    a.f.h.RunSeconds(30.0f);
    EXPECT_EQ(s.currentAnimals.size(), 3u) << "and no more than maxActive + 1";
}

TEST(Animals, PausesThenWalksToPointsInsideItsArea) {
    Ambient a;
    auto& s = a.Animals({10, 0, 10}, {16, 1, 8}, 1, 2);
    AnimalBehaviour& animal = *s.Spawn();
    AnimalAI& ai = *animal.ai;
    auto* anim = animal.GetComponent<AnimalAnimation>();
    ASSERT_NE(anim, nullptr);
    std::vector<bool> moves;
    ai.OnMove.Add([&](bool m) { moves.push_back(m); });
    EXPECT_EQ(ai.areaCenter, Vec3(10, 0, 10));
    EXPECT_EQ(ai.areaSize, Vec3(16, 1, 8));
    a.f.h.Step(1);
    EXPECT_TRUE(ai.isIdle) << "a new animal has no destination and starts with a pause";
    EXPECT_GE(ai.idleTime, ai.minIdleTime);
    EXPECT_LE(ai.idleTime, ai.maxIdleTime);
    EXPECT_TRUE(moves.empty()) << "the pause began when it was placed";
    EXPECT_FALSE(anim->anim->GetBool("isMove"));
    const Vec3 start = animal.transform().position();

    engine::Log::StartCapture();
    float walked = 0.0f, farthest = 0.0f;
    Vec3 last = start;
    int pauses = 0;
    bool wasIdle = true;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        a.f.h.Step(1);
        const Vec3 p = animal.transform().position();
        if (ai.isIdle) {
            EXPECT_LT(glm::length(p - last), 1e-3f) << "stands still while idle";
        }
        walked += glm::length(p - last);
        last = p;
        farthest = std::max(farthest, glm::length(Vec3(p.x - 10, 0, p.z - 10)));
        if (ai.isIdle && !wasIdle) ++pauses;
        wasIdle = ai.isIdle;
        if (!ai.isIdle && ai.HasDestination()) {
            EXPECT_LE(glm::length(Vec3(ai.agent->destination().x - 10, 0, ai.agent->destination().z - 10)), 8.0f + 1e-3f);
        }
    }
    EXPECT_GT(walked, 5.0f);
    EXPECT_LE(farthest, 8.5f) << "stays within the area";
    EXPECT_GE(pauses, 3);
    EXPECT_GE(moves.size(), 6u);
    for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(moves[i], i % 2 == 0) << "walk and pause alternate";
    EXPECT_EQ(anim->anim->GetBool("isMove"), moves.back()) << "the animator follows";
    EXPECT_TRUE(engine::Log::Contains("Patrol destination: ("));
    engine::Log::StopCapture();
}

TEST(Animals, AFailedDestinationSearchLeavesTheAnimalAndTriesAgainAfterAPause) {
    struct Case {
        const char* what;
        Vec3 center, size;
        const char* warning;
    } cases[] = {
        {"no navmesh near the area", {500, 0, 500}, {4, 1, 4}, "Failed to find a valid point, retrying..."},
        {"the area's centre high above the ground", {0, 0.9f, 0}, {1, 1, 1}, "Point is outside patrol bounds, recalculating..."},
    };
    for (const auto& c : cases) {
        Ambient a;
        auto& s = a.Animals({0, 0, 0}, {4, 1, 4}, 1, 2);
        AnimalBehaviour& animal = *s.Spawn();
        AnimalAI& ai = *animal.ai;
        ai.minIdleTime = ai.maxIdleTime = 1.0f;
        ai.Set(c.size, c.center);  // before the first pause ends
        a.f.h.Step(2);
        const Vec3 start = animal.transform().position();
        engine::Log::StartCapture();
        ASSERT_TRUE(a.f.h.RunUntil([&] { return engine::Log::Count(c.warning) > 0; }, 60 * 10)) << c.what;
        EXPECT_EQ(engine::Log::Count(c.warning), static_cast<size_t>(AnimalAI::kMaxTries)) << c.what;
        EXPECT_FALSE(ai.HasDestination()) << c.what;
        a.f.h.Step(1);
        EXPECT_TRUE(ai.isIdle) << "another pause: " << c.what;
        a.f.h.RunSeconds(1.0f);
        EXPECT_EQ(engine::Log::Count(c.warning), 2u * AnimalAI::kMaxTries) << "another search: " << c.what;
        EXPECT_LT(glm::length(animal.transform().position() - start), 1e-3f) << c.what;
        engine::Log::StopCapture();
    }
}

TEST(Animals, ARockKillsOnceAndTheLootGoesToTheStorage) {
    Ambient a;
    auto& s = a.Animals({0, 0, 10}, {2, 1, 2}, 1, 2);
    AnimalBehaviour& animal = *s.Spawn();
    engine::Ref<AnimalBehaviour> ref(&animal);
    a.f.h.Step(2);
    const Vec3 at = animal.transform().position();
    // A rock thrown at it from 5 m, without gravity so it flies straight.
    auto* rock = engine::content::Instantiate(engine::content::Prefab::Find("Rock"), at + Vec3(0, 0.3f, -5),
                                              engine::math::Identity());
    ASSERT_NE(rock, nullptr);
    auto* body = rock->GetComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({0, 0, 15});
    ASSERT_TRUE(a.f.h.RunUntil([&] { return !ref; }, 120));
    EXPECT_TRUE(s.currentAnimals.empty());
    auto loot = engine::Runtime::Current().FindObjectsOfType<PickableObject>();
    ASSERT_EQ(loot.size(), 1u) << "exactly one loot object";
    EXPECT_LT(glm::length(loot[0]->transform().position() - at), 0.5f) << "where the animal stood";
    EXPECT_EQ(loot[0]->Item.get()->Key, "Daging_Ayam");

    // Two rocks in one frame: still one death and one loot.
    AnimalBehaviour& second = *s.Spawn();
    second.OnRockHit();
    second.OnRockHit();
    EXPECT_TRUE(second.IsDead());
    a.f.h.Step(1);
    EXPECT_EQ(engine::Runtime::Current().FindObjectsOfType<PickableObject>().size(), 2u);

    loot[0]->Interact();
    a.f.h.Step(1);
    EXPECT_EQ(a.Slots().front(), "Daging_Ayam:1");
}

TEST(AmbientScene, TheVillageHasWalkersAndAnimalsOnTheNavmesh) {
    GameScene g;
    auto& rt = engine::Runtime::Current();
    auto* walkers = rt.FindObjectOfType<NPCPatrols>();
    ASSERT_NE(walkers, nullptr);
    ASSERT_GE(walkers->WalkPointCount(), 6);
    for (auto* p : walkers->WalkPoints->children()) {
        engine::NavMeshHit hit;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(p->position(), hit, 0.5f)) << p->gameObject().name;
    }
    auto spawners = rt.FindObjectsOfType<AnimalSpawner>();
    ASSERT_EQ(spawners.size(), 2u);
    g.f.h.RunSeconds(4.5f);
    EXPECT_EQ(walkers->WalkerCount(), 3) << "one every 2 s";
    for (auto* s : spawners) {
        EXPECT_EQ(static_cast<int>(s->currentAnimals.size()), s->maxActive + 1) << s->gameObject().name;
        for (auto& animal : s->currentAnimals) EXPECT_TRUE(animal->ai->agent->isOnNavMesh());
    }
    for (auto* w : rt.FindObjectsOfType<NPCPatrol>()) EXPECT_TRUE(w->Agent && w->Agent->isOnNavMesh());
}

}  // namespace
}  // namespace griya::test
