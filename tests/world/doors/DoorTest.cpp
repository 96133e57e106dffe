// Doors: the automatic door opens for the player and NPCs and closes after its checks; a
// room's door and its player block follow the rent; a toilet door keeps the player out while
// a woman is inside and always opens for staff.
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "tests/world/RigFixture.h"
#include "world/doors/Door.h"
#include "world/doors/IKostDoorRoom.h"
#include "world/doors/PintuKost.h"
#include "world/doors/PintuToilet.h"

namespace griya::test {
namespace {

// A rentable room whose rent the tests switch by hand. Doors read the state through IKostDoorRoom
// and hear changes through OnRentStateChanged.
class Room : public engine::Behaviour, public IKostDoorRoom {
public:
    bool IsRented() const override { return rented; }
    // The tenants are returned as a copy, and as an empty list while the room is not rented,
    // whatever the field holds.
    std::vector<engine::GameObject*> TenantObjects() const override { return rented ? tenants : std::vector<engine::GameObject*>{}; }
    // Both fields are set before the event goes out, so a listener that asks the room back already
    // sees the new rent and its tenants. EndRent keeps the same order.
    void StartRent(std::vector<engine::GameObject*> who) {
        tenants = std::move(who);
        rented = true;
        OnRentStateChanged.Invoke(true);
    }
    void EndRent() {
        rented = false;
        tenants.clear();
        OnRentStateChanged.Invoke(false);
    }
    bool rented = false;
    std::vector<engine::GameObject*> tenants;
};

// Tells a door the tenant's sex through IDoorTenant. The flag is plain data with no event, so it
// has to be set before the tenant is reported to the door.
class Person : public engine::Behaviour, public IDoorTenant {
public:
    bool IsFemale() const override { return female; }
    bool female = false;
};

struct DoorWorld : RigFixture {
    DoorWorld() {
        // Ten units away, the player is clear of the door that each test builds at the origin.
        player->Snap({0, 0, -10}, engine::math::Identity());
        f.h.Step(2);
    }
    // Builds a door of class T and lets it run one frame. The trigger covers x -1 to 1, y 0 to 3
    // and z -0.5 to 0.5 at the default position, which the distances in the tests rely on.
    template <class T>
    T& MakeDoor(engine::Vec3 at = {0, 1.5f, 0}) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Door");
        go->transform().SetPosition(at);
        auto& box = go->AddComponent<engine::BoxCollider>();
        box.size = {2, 3, 1};
        box.isTrigger = true;
        auto& anim = go->AddComponent<engine::Animator>();
        anim.controller = "Door";
        T& door = go->AddComponent<T>();
        door.Anim = &anim;
        door.OnStateChanged.Add([this](bool open) { states.push_back(open); });
        rt.EndBatch();
        f.h.Step(1);
        // Drops whatever the door reported while starting, so states holds just the changes the
        // test causes.
        states.clear();
        return door;
    }
    // Someone with a collider of their own, tagged.
    engine::GameObject& Walker(const std::string& tag, engine::Vec3 at) {
        // The collider is usually handed to TriggerEntry directly, so a walker need not stand in
        // the trigger to count as having entered.
        auto* go = engine::NewGameObject(tag);
        go->tag = tag;
        go->transform().SetPosition(at);
        go->AddComponent<engine::CharacterController>();
        return *go;
    }
    engine::Collider* PlayerCollider() { return player->FirstPersonBody->gameObject().GetComponent<engine::Collider>(); }
    void Place(engine::Vec3 at) {
        player->Snap(at, engine::math::Identity());
        // Two frames after the jump let physics and the door notice the new position before a test
        // checks anything.
        f.h.Step(2);
    }
    std::vector<bool> states;
};

TEST(Door, OpensForThePlayerWalkingInAndClosesOnceThePlayerHasGone) {
    DoorWorld w;
    auto& door = w.MakeDoor<Door>();
    w.Place({0, 0, 0.2f});  // into the trigger
    EXPECT_TRUE(door.PlayerNearby);
    EXPECT_TRUE(door.Anim->GetBool("Open"));
    EXPECT_EQ(w.states, std::vector<bool>{true});
    // The box ends at z 0.5, so z 2.2 is 1.7 away from it and still counts as near.
    w.Place({0, 0, 2.2f});  // through, within 2 of the box
    w.f.h.RunSeconds(1.5f);
    EXPECT_TRUE(door.PlayerNearby) << "still near";
    w.Place({0, 0, 8.0f});
    // Closing waits for the door's next check, so the run has to be long enough to contain one.
    w.f.h.RunSeconds(0.55f);
    EXPECT_FALSE(door.PlayerNearby);
    EXPECT_FALSE(door.Anim->GetBool("Open"));
    // Exactly one opening and one closing: the checks made while the player stood near must not
    // report the open state again.
    EXPECT_EQ(w.states, (std::vector<bool>{true, false}));
}

TEST(Door, AnNpcHoldsItOpenForThreeSecondsAndOthersAreIgnored) {
    DoorWorld w;
    auto& door = w.MakeDoor<Door>();
    auto& stranger = w.Walker("Untagged", {0, 0, 5});
    // The same call as for the NPC below, with a different tag, so the tag is what decides.
    door.TriggerEntry(stranger.GetComponent<engine::Collider>());
    EXPECT_FALSE(door.PlayerNearby);
    auto& npc = w.Walker("NPC", {0, 0, 5});
    door.TriggerEntry(npc.GetComponent<engine::Collider>());
    EXPECT_TRUE(door.PlayerNearby);
    EXPECT_TRUE(door.ForceOpenByNPC);
    w.f.h.RunSeconds(2.9f);
    EXPECT_TRUE(door.PlayerNearby) << "held for the NPC with the player far away";
    // 3.6 seconds in total, past the three-second hold with time left for a check to close the
    // door.
    w.f.h.RunSeconds(0.7f);
    EXPECT_FALSE(door.ForceOpenByNPC);
    EXPECT_FALSE(door.PlayerNearby);
}

// Adds a room, a player block and a tenant area. The door itself is built later by Make(), so a
// test chooses whether the rent starts before the door exists or while it is listening.
struct RoomDoorWorld : DoorWorld {
    RoomDoorWorld() {
        auto& rt = engine::Runtime::Current();
        roomObj = engine::NewGameObject("Room");
        room = &roomObj->AddComponent<Room>();
        rt.BeginBatch();
        block = engine::NewGameObject("Block");
        // The block fills z 0.5 to 0.7, directly behind the door's trigger.
        block->transform().SetPosition({0, 1.5f, 0.6f});
        blockCol = &block->AddComponent<engine::BoxCollider>();
        blockCol->size = {2, 3, 0.2f};
        area = engine::NewGameObject("TenantArea");
        // The area covers z 1.5 to 4.5, so a tenant at z 3 holds the door although he is outside
        // its own trigger.
        area->transform().SetPosition({0, 1, 3});
        auto& areaCol = area->AddComponent<engine::BoxCollider>();
        areaCol.size = {3, 2, 3};
        areaCol.isTrigger = true;
        rt.EndBatch();
        f.h.Step(1);
    }
    PintuKost& Make() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Door");
        go->transform().SetPosition({0, 1.5f, 0});
        auto& box = go->AddComponent<engine::BoxCollider>();
        box.size = {2, 3, 1};
        box.isTrigger = true;
        auto& anim = go->AddComponent<engine::Animator>();
        anim.controller = "Door";
        door = &go->AddComponent<PintuKost>();
        door->Anim = &anim;
        // All references are set before EndBatch, so the door has its room, block and area by its
        // first frame.
        door->Kost = roomObj;
        door->PlayerBlockCollider = blockCol;
        door->NPCOpenAreas.emplace_back(area->GetComponent<engine::Collider>());
        rt.EndBatch();
        f.h.Step(1);
        return *door;
    }
    engine::GameObject *roomObj = nullptr, *block = nullptr, *area = nullptr;
    engine::BoxCollider* blockCol = nullptr;
    Room* room = nullptr;
    PintuKost* door = nullptr;
};

TEST(RoomDoor, FollowsTheRentForThePlayerAndTheTenants) {
    RoomDoorWorld w;
    auto& tenant = w.Walker("Tenant", {0, 0, 3});
    // Same tag and same place as the first tenant but not on the room's list, so the door can tell
    // them apart just by the object.
    auto& other = w.Walker("Tenant", {0, 0, 3});
    w.room->StartRent({&tenant});
    // The rent began before the door was there to hear the event, so the door has to read the
    // room's state when it starts.
    auto& d = w.Make();
    EXPECT_TRUE(w.blockCol->enabled()) << "rented: the player is kept out";
    d.TriggerEntry(w.PlayerCollider());
    EXPECT_FALSE(d.PlayerNearby) << "the rented room's door ignores the player";
    d.TriggerEntry(other.GetComponent<engine::Collider>());
    EXPECT_FALSE(d.PlayerNearby) << "another room's tenant";
    d.TriggerEntry(tenant.GetComponent<engine::Collider>());
    EXPECT_TRUE(d.NPCNearby);
    EXPECT_TRUE(d.Anim->GetBool("Open"));
    w.f.h.RunSeconds(1.0f);
    EXPECT_TRUE(d.Anim->GetBool("Open")) << "held while the tenant is in the zone";
    // Far outside the tenant area, so the next check finds nobody to hold the door.
    tenant.transform().SetPosition({0, 0, 20});
    w.f.h.RunSeconds(0.6f);
    EXPECT_FALSE(d.Anim->GetBool("Open"));
    EXPECT_FALSE(d.NPCNearby);
    // The tenant is away but the rent goes on, so the block stays.
    EXPECT_TRUE(w.blockCol->enabled());
}

TEST(RoomDoor, AFreeRoomOpensForThePlayerAndStaysOpenAfterTheRentEnds) {
    RoomDoorWorld w;
    // Here the door exists first, so the block must follow the room's events rather than a reading
    // at the start.
    auto& d = w.Make();
    EXPECT_FALSE(w.blockCol->enabled()) << "free: no block";
    auto& tenant = w.Walker("Tenant", {0, 0, 3});
    w.room->StartRent({&tenant});
    EXPECT_TRUE(w.blockCol->enabled()) << "the block follows the rent's start";
    d.TriggerEntry(tenant.GetComponent<engine::Collider>());
    ASSERT_TRUE(d.NPCNearby);
    // The rent ends (paid out or the tenants turned out) with the tenant still at the door.
    w.room->EndRent();
    // Checked without stepping a frame: the door must let go of the tenants while handling the
    // event.
    EXPECT_FALSE(d.NPCNearby) << "the old tenants no longer hold the door";
    EXPECT_FALSE(w.blockCol->enabled()) << "and the player may come in";
    w.Place({0, 0, 0.2f});
    d.TriggerEntry(w.PlayerCollider());
    EXPECT_TRUE(d.PlayerNearby);
    // One unit from the box edge at 0.5, so beside the door but no longer in its trigger.
    w.Place({0, 0, 1.5f});
    w.f.h.RunSeconds(2.0f);
    EXPECT_TRUE(d.Anim->GetBool("Open")) << "the free room's door stays open for the player beside it";
    w.Place({0, 0, -9});
    w.f.h.RunSeconds(0.6f);
    EXPECT_FALSE(d.Anim->GetBool("Open"));
}

// A toilet door with two colliders: the outer trigger at the doorway and the inner box that marks
// the cubicle.
struct ToiletWorld : DoorWorld {
    PintuToilet& Make() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Toilet");
        go->transform().SetPosition({0, 1.5f, 0});
        auto& outer = go->AddComponent<engine::BoxCollider>();
        outer.size = {2, 3, 1};
        outer.isTrigger = true;
        auto* cubicle = engine::NewGameObject("Cubicle", &go->transform());
        // The cubicle is centred 1.5 behind the door and covers z 0.75 to 2.25, so it does not
        // overlap the outer trigger, which ends at 0.5.
        cubicle->transform().SetLocalPosition({0, 0, 1.5f});
        auto& inner = cubicle->AddComponent<engine::BoxCollider>();
        inner.size = {1.5f, 3, 1.5f};
        auto& anim = go->AddComponent<engine::Animator>();
        anim.controller = "Door";
        toilet = &go->AddComponent<PintuToilet>();
        toilet->Anim = &anim;
        toilet->InnerCollider = &inner;
        toilet->OuterCollider = &outer;
        rt.EndBatch();
        f.h.Step(1);
        return *toilet;
    }
    // Puts a tenant in the middle of the cubicle and reports the entry. Make() has to come first,
    // since it sets toilet.
    engine::GameObject& TenantInside(bool female) {
        auto& t = Walker("Tenant", {0, 0, 1.5f});
        t.AddComponent<Person>().female = female;
        toilet->TriggerEntry(t.GetComponent<engine::Collider>());
        return t;
    }
    PintuToilet* toilet = nullptr;
};

TEST(ToiletDoor, AWomanInsideKeepsThePlayerOutAManDoesNot) {
    for (bool female : {true, false}) {
        ToiletWorld w;
        auto& t = w.Make();
        w.TenantInside(female);
        EXPECT_TRUE(t.NPCNearby);
        // Inside the outer trigger, on the side away from the cubicle.
        w.Place({0, 0, -0.3f});
        t.TriggerEntry(w.PlayerCollider());
        // The expected state has to hold after a check as well, not just at the moment of entry.
        w.f.h.RunSeconds(0.6f);
        EXPECT_EQ(t.Anim->GetBool("Open"), !female) << (female ? "woman" : "man");
    }
}

TEST(ToiletDoor, StaffAlwaysOpen) {
    ToiletWorld w;
    auto& t = w.Make();
    auto& tenant = w.TenantInside(true);
    // At z -1 the employee is outside both colliders, so nothing holds the door once it has
    // opened.
    auto& staff = w.Walker("Employee", {0, 0, -1});
    t.TriggerEntry(staff.GetComponent<engine::Collider>());
    EXPECT_TRUE(t.Anim->GetBool("Open")) << "staff open even with a woman inside";
    w.f.h.RunSeconds(0.6f);
    EXPECT_FALSE(t.Anim->GetBool("Open")) << "and it is shut again at the next check";
    (void)tenant;
}

TEST(ToiletDoor, ATenantLeavingTheCubicleClosesItWithThePlayerInFront) {
    // The tenant is a man so that the door opens for the player at all; the test is about what his
    // leaving does.
    ToiletWorld m;
    auto& mt = m.Make();
    auto& man = m.TenantInside(false);
    m.Place({0, 0, -0.3f});
    mt.TriggerEntry(m.PlayerCollider());
    ASSERT_TRUE(mt.Anim->GetBool("Open"));
    man.transform().SetPosition({0, 0, 10});
    m.f.h.RunSeconds(0.6f);
    EXPECT_FALSE(mt.Anim->GetBool("Open")) << "closes when the tenant leaves, player or not";
    EXPECT_FALSE(mt.NPCNearby);
    // The door must also forget who was inside, so that a tenant who has gone cannot affect the
    // next visitor.
    EXPECT_EQ(mt.CurrentTenant.get(), nullptr);
}

}  // namespace
}  // namespace griya::test
