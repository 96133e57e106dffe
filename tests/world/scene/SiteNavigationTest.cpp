// The gameplay scene's navmesh over its buildings: the walls of the rooms, toilets, counter,
// laundry and market cut it, so paths go round them and in only where a building has its
// opening; every place walkers are sent to is on the mesh and reachable from where tenants
// arrive, with every room of the site built; and the player is stopped by the same walls but
// walks in through a free room's door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "business/laundry/Laundry.h"
#include "engine/base/GameObject.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "market/kios/Kios.h"
#include "site/kost/KamarKost.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tests/state/storage/StorageFixture.h"
#include "world/player/FirstPersonController.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"

namespace griya::test {
namespace {

using engine::Vec3;

// How far from its place a walker may stand (the navmesh keeps an agent's radius off walls).
constexpr float kOnMesh = 1.0f;

struct Place {
    std::string name;
    Vec3 point;
};

engine::Transform* At(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go ? &go->transform() : nullptr;
}

// The points under `root` that are only points (no components, no children), as walkers'
// patrol, spawn and target lists are laid out.
void AddPoints(const std::string& root, std::vector<Place>& out) {
    engine::Transform* r = At(root);
    ASSERT_NE(r, nullptr) << root;
    std::vector<engine::Transform*> open{r};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (!t->gameObject().activeInHierarchy()) continue;
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
        bool bare = true;
        for (const auto& c : t->gameObject().components())
            if (!dynamic_cast<engine::Transform*>(c.get())) bare = false;
        if (t != r && t->childCount() == 0 && bare) out.push_back({t->Path(), t->position()});
    }
}

// Every place of the scene a walker is sent to: tenants (counter line, rooms, toilet, stall
// and laundry lines, the exit), staff, the cleaner, the thief, the story's people, ambient
// walkers and shoppers (gates, corners, lifts, kiosks) and kiosk renters.
std::vector<Place> WalkerPlaces() {
    std::vector<Place> out;
    auto& rt = engine::Runtime::Current();
    for (KamarKost* k : rt.FindObjectsOfType<KamarKost>()) {
        const std::string n = k->transform().Path();
        for (auto [what, t] : {std::pair{"/inner", k->InnerPoint.get()}, std::pair{"/outer", k->OuterPoint.get()},
                               std::pair{"/spawn", k->TenantSpawnPoint.get()}})
            if (t) out.push_back({n + what, t->position()});
    }
    for (TenantNgantriManager* q : rt.FindObjectsOfType<TenantNgantriManager>())
        if (q->tempatTujuan) out.push_back({q->transform().Path() + " line", q->tempatTujuan->position()});
    for (Kios* k : rt.FindObjectsOfType<Kios>()) out.push_back({k->transform().Path(), k->transform().position()});
    for (const char* path :
         {"Tenants/Loket/SpawnA", "Tenants/Loket/SpawnB", "Tenants/Exit", "Business/Warung_A/Keluar",
          "Business/Warung_B/Keluar", "Keepers/Satpam_Kursi", "Keepers/Satpam_Keluar", "Keepers/PenjagaWarung_A_Kursi",
          "Keepers/PenjagaWarung_A_Keluar", "Keepers/PenjagaWarung_B_Kursi", "Keepers/PenjagaWarung_B_Keluar",
          "Pembersih/Bangku_ABC/Depan", "Pembersih/Bangku_DEF/Depan"})
        if (engine::Transform* t = At(path)) out.push_back({path, t->position()});
        else ADD_FAILURE() << "no " << path;
    for (const char* mesin : {"Mesin0", "Mesin1", "Mesin2", "Mesin3"})
        if (engine::Transform* t = At(std::string("Business/Laundry_A/") + mesin + "/Depan"))
            out.push_back({t->Path(), t->position()});
    for (const char* root : {"Keepers/Satpam_Patroli", "Keepers/PenjagaWarung_A_Patroli",
                             "Keepers/PenjagaWarung_B_Patroli", "Pembersih/Titik_ABC", "Pembersih/Titik_DEF",
                             "Pencuri/Titik", "Story/Spots", "Ambient/TitikJalan", "Pasar_Shoppers/SpawnPoints",
                             "Pasar_Shoppers/Gates", "Pasar_Shoppers/Sudut", "Pasar_Shoppers/Lift", "Pasar/Renters"})
        AddPoints(root, out);
    return out;
}

// The places a walker starting at `from` cannot reach, each with why.
std::vector<std::string> Unreachable(Vec3 from, const std::vector<Place>& places) {
    std::vector<std::string> out;
    for (const Place& p : places) {
        engine::NavMeshHit hit;
        // Upper-floor rooms are reached over the ground plan below them, as their walkers'
        // destinations are projected.
        if (!engine::NavMesh::SamplePosition(p.point, hit, 3.5f)) {
            out.push_back(p.name + ": no navmesh near it");
            continue;
        }
        const Vec3 d = hit.position - p.point;
        if (std::hypot(d.x, d.z) > kOnMesh) {
            out.push_back(p.name + ": the navmesh is " + std::to_string(std::hypot(d.x, d.z)) + " m away");
            continue;
        }
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(from, hit.position, engine::NavMesh::AllAreas, path) ||
            path.status != engine::NavMeshPathStatus::PathComplete || path.corners.empty() ||
            glm::length(path.corners.back() - hit.position) > 0.3f)
            out.push_back(p.name + ": no path to it");
    }
    return out;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += "\n  " + l;
    return s;
}

// Every room and the laundry built (their walls are what cuts the site), and the bake made
// again over them.
struct BuiltSite {
    BuiltSite() {
        g.f.h.Step(1);
        auto& rt = engine::Runtime::Current();
        for (KamarKost* k : rt.FindObjectsOfType<KamarKost>(true)) k->ToggleLock(false);
        for (Laundry* l : rt.FindObjectsOfType<Laundry>(true)) l->gameObject().SetActive(true);
        g.f.h.Step(1);
        EXPECT_TRUE(engine::NavWorld::Current().Bake());
        if (engine::Transform* t = At("Tenants/Loket/SpawnA")) spawn = t->position();
        else ADD_FAILURE() << "no tenant spawn";
    }
    GameScene g{false};
    Vec3 spawn{0.0f};
};

// The footprint (x, z) of the solid colliders under `path`, shrunk by `inset` on every side.
struct Footprint {
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    bool Contains(Vec3 p) const { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ; }
};
Footprint FootprintOf(const std::string& path, float inset) {
    Footprint f;
    engine::GameObject* go = engine::GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return f;
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger) continue;
        const auto b = c->bounds();
        f.minX = std::min(f.minX, b.min().x);
        f.minZ = std::min(f.minZ, b.min().z);
        f.maxX = std::max(f.maxX, b.max().x);
        f.maxZ = std::max(f.maxZ, b.max().z);
    }
    f.minX += inset;
    f.minZ += inset;
    f.maxX -= inset;
    f.maxZ -= inset;
    return f;
}

TEST(SiteNavigation, PathsGoRoundBuildingsNotThroughThem) {
    BuiltSite s;
    // The straight line between the two points crosses the building's footprint.
    struct Case {
        const char* building;
        float y;  // the height walkers walk at there
    };
    const Case cases[] = {
        {"Site/Kavling_A/Rooms/A2/Built/Shell", 0.0f},  // a room in its row, door to the front
        {"Tenants/Toilets/WC_A/Bilik", 0.0f},           // the toilet, queued at from the front
        {"Tenants/Loket/Skin", 0.0f},                   // the counter booth
        {"Business/Laundry_A/Dinding", 0.0f},           // the laundry's back wall
        {"Pasar/Floor_1/Walls", 0.0f},                  // the market's back wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        const Footprint f = FootprintOf(c.building, 0.0f);
        const float cx = (f.minX + f.maxX) * 0.5f;
        const Vec3 front(cx, c.y, f.minZ - 1.5f), back(cx, c.y, f.maxZ + 1.5f);
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(front, back, engine::NavMesh::AllAreas, path));
        ASSERT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
        EXPECT_GT(path.Length(), glm::length(back - front) + 0.5f) << "the path bends round it";
        const Footprint inside = FootprintOf(c.building, 0.05f);
        bool through = false;
        for (size_t i = 1; i < path.corners.size() && !through; ++i)
            for (float t = 0.0f; t <= 1.0f && !through; t += 0.02f) {
                const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
                through = inside.Contains(p);
                EXPECT_FALSE(through) << "through it at " << p.x << ", " << p.z;
            }
    }
}

TEST(SiteNavigation, EveryWalkersPlaceIsOnTheMeshAndReachableFromTheTenantsSpawn) {
    BuiltSite s;
    const std::vector<Place> places = WalkerPlaces();
    EXPECT_GT(places.size(), 150u) << "the rooms, lines, kiosks and every walker's points";
    EXPECT_EQ(Lines(Unreachable(s.spawn, places)), "");
    // Inside a room means through its door: the inner point's path passes its front.
    KamarKost* a1 = nullptr;
    for (KamarKost* k : engine::Runtime::Current().FindObjectsOfType<KamarKost>())
        if (k->transform().Path() == "Site/Kavling_A/Rooms/A1") a1 = k;
    ASSERT_NE(a1, nullptr);
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(s.spawn, a1->InnerPoint->position(), engine::NavMesh::AllAreas, path));
    const Vec3 door = a1->PintuDepan->transform().position();
    float nearest = 1e9f;
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            nearest = std::min(nearest, std::hypot(p.x - door.x, p.z - door.z));
        }
    EXPECT_LT(nearest, 0.5f) << "the way in is the door";
}

// The check above finds a place a building closes in: a room whose door is walled up.
TEST(SiteNavigation, AClosedBuildingTrapsItsPlacesAndTheCheckSaysSo) {
    BuiltSite s;
    engine::GameObject* door = engine::GameObject::Find("Site/Kavling_A/Rooms/A3/Built/Door");
    ASSERT_NE(door, nullptr);
    auto* plug = engine::NewGameObject("WalledUp", &door->transform());
    plug->layer = 6;
    plug->transform().SetLocalPosition(Vec3(0.0f, 0.4f, 0.1f));
    plug->AddComponent<engine::BoxCollider>().size = Vec3(1.8f, 2.8f, 0.3f);
    s.g.f.h.Step(1);
    ASSERT_TRUE(engine::NavWorld::Current().Bake());
    const std::vector<std::string> lost = Unreachable(s.spawn, WalkerPlaces());
    std::vector<std::string> names;
    for (const auto& l : lost) names.push_back(l.substr(0, l.find(':')));
    EXPECT_EQ(names, (std::vector<std::string>{"Site/Kavling_A/Rooms/A3/inner", "Site/Kavling_A/Rooms/A3/spawn",
                                               "Site/Kavling_A/Rooms/A7/inner", "Site/Kavling_A/Rooms/A7/spawn"}))
        << Lines(lost);
}

// The player meets the same walls: in through a free room's door, then stopped by its back wall.
TEST(SiteNavigation, ThePlayerWalksInThroughAFreeRoomsDoorAndIsStoppedByItsWalls) {
    BuiltSite s;
    KamarKost* room = nullptr;
    for (KamarKost* k : engine::Runtime::Current().FindObjectsOfType<KamarKost>())
        if (k->transform().Path() == "Site/Kavling_A/Rooms/A2") room = k;
    ASSERT_TRUE(room && !room->Occupied);
    auto* player = PlayerController::Main();
    ASSERT_NE(player, nullptr);
    const Vec3 outside = room->OuterPoint->position();
    player->Snap(outside + Vec3(0, 0.1f, 0), engine::math::LookRotation(room->InnerPoint->position() - outside));
    player->FirstPersonInput->move = {0.0f, 1.0f};
    s.g.f.h.RunSeconds(5.0f);
    const Vec3 at = player->FPController->transform().position();
    const Footprint inside = FootprintOf(room->transform().Path() + "/Built/Shell", 0.2f);
    EXPECT_TRUE(inside.Contains(at)) << "in the room, at " << at.x << ", " << at.z;
    EXPECT_GT(at.z, room->InnerPoint->position().z) << "on past the door, up to the back wall";
}

}  // namespace
}  // namespace griya::test
