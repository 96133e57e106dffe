#pragma once
// A small site, headless, on a real navmesh baked from a flat floor: one plot with two rooms
// (each with a toilet line), the rental counter with its queue line, a food stall line, a
// laundry line with one washing machine, the scene exit and the plot's kick-out point.
// Rooms count their rent down in game days at `daysPerSecond` and pay into `paid`.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/data/Json.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/services/TenantPlaces.h"
#include "tenants/shared/TenantRegistries.h"
#include "tenants/spawn/ExitArea.h"
#include "tests/support/Harness.h"

namespace griya::test {

using engine::Vec3;

inline engine::Transform* Point(const std::string& name, Vec3 p, engine::Transform* parent = nullptr) {
    auto* go = engine::Runtime::Current().CreateGameObject(name, parent);
    go->transform().SetPosition(p);
    return &go->transform();
}

// The line component sits on the anchor object, which is also the place where the queue forms.
// Tenants face a point one unit beyond the service point along z: for the stall the anchor is
// (-10, 0, 10), the service point (-10, 0, 12) and the facing point (-10, 0, 13).
inline TenantNgantriManager* MakeLine(const std::string& name, Vec3 anchor, Vec3 service) {
    engine::Transform* root = Point(name, anchor);
    auto& line = root->gameObject().AddComponent<TenantNgantriManager>();
    line.tempatNgantri = root;
    line.tempatTujuan = Point(name + "/Tujuan", service);
    line.posisiMenghadap = Point(name + "/Hadap", service + Vec3(0, 0, 1));
    return &line;
}

// Rooms and plot refer to each other, so the plot is declared first and TestRoom::Kavling is
// defined after its full type.
class TestPlot;

class TestRoom : public TenantRoom {
public:
    engine::Ref<engine::Transform> inner, outer, spawn;
    engine::Ref<TenantNgantriManager> toilet;
    engine::Ref<TestPlot> plot;
    engine::Bounds area;
    int level = 1;
    bool unlocked = true;
    bool occupied = false;
    std::string address;
    int dailyPrice = 1000;
    // Days left, counted down in Update. It means something just while `occupied` is true.
    float remaining = 0.0f;
    // One game day passes in 120 s of game time. Raise it to make a rent run out sooner.
    float daysPerSecond = 1.0f / 120.0f;
    // Fixed when the rent starts and paid out when it ends, so later changes to dailyPrice do not
    // affect a running rent.
    int rentPrice = 0;
    // May stay null, in which case a finished rent is counted but not paid anywhere.
    int64_t* paid = nullptr;
    int rentsStarted = 0, rentsEnded = 0;
    std::vector<engine::Ref<Tenant>> tenants;

    engine::Transform* InnerPoint() const override { return inner.get(); }
    engine::Transform* OuterPoint() const override { return outer.get(); }
    engine::Transform* TenantSpawnPoint() const override { return spawn.get(); }
    // Reports success whatever the area is, so a test can set one that no tenant can reach.
    bool InnerArea(engine::Bounds& out) const override {
        out = area;
        return true;
    }
    TenantNgantriManager* Toilet() const override { return toilet.get(); }
    TenantPlot* Kavling() const override;
    int Level() const override { return level; }
    bool Unlocked() const override { return unlocked; }
    bool Occupied() const override { return occupied; }
    std::string Address() const override { return address; }
    int DailyRentPrice() const override { return dailyPrice; }
    float GetRentTimeRemaining() const override { return occupied ? remaining : 0.0f; }
    // `total` is in days. With dailyPrice 1000, 2.5 days and a 20 percent surcharge, stay is 2500
    // and the first tenant's ExtraRentPrice gets 2500 + 500 = 3000. The surcharge is integer
    // arithmetic and drops fractions: 5 percent of 1001 adds 50. An empty party or a null first
    // tenant makes the price 0. A party already in the room is replaced without being told to
    // leave.
    void StartRent(const std::vector<engine::Ref<Tenant>>& party, float total, int surchargePercent = 0) override {
        tenants = party;
        occupied = true;
        remaining = total;
        const int stay = static_cast<int>(std::ceil(dailyPrice * total));
        rentPrice = party.empty() || !party[0] ? 0 : party[0]->ExtraRentPrice(stay + stay * surchargePercent / 100);
        ++rentsStarted;
    }
    void Update() override {
        if (!occupied) return;
        // Scales frame time to days: a step of 0.1 s takes 1/1200 day off the rent.
        remaining -= engine::Time::deltaTime * daysPerSecond;
        if (remaining > 0.0f) return;
        remaining = 0.0f;
        // Cleared before the tenants leave, so they find the room vacant, and the next Update
        // returns early instead of paying twice.
        occupied = false;
        ++rentsEnded;
        if (paid) *paid += rentPrice;
        // The loop runs over a copy and the member is emptied first, so ExitRent may lead to a new
        // StartRent on this room without disturbing the loop or losing the new party.
        const auto party = tenants;
        tenants.clear();
        for (const auto& t : party)
            if (t) t->ExitRent();
    }
};

class TestStall : public TenantStall {
public:
    bool unlocked = true, opened = true;
    bool Unlocked() const override { return unlocked; }
    bool Opened() const override { return opened; }
};

// The in-use flag belongs to the base class. This type adds the standing point and the washing
// time, which a test may shorten.
class TestMachine : public TenantWashingMachine {
public:
    engine::Ref<engine::Transform> front;
    float seconds = 10.0f;
    engine::Transform* transformDepanMesinCuci() const override { return front.get(); }
    float currentDurasiMencuci() const override { return seconds; }
};

class TestLaundry : public TenantLaundry {
public:
    bool unlocked = true, open = true;
    engine::Ref<TenantNgantriManager> line;
    bool Unlocked() const override { return unlocked; }
    bool IsOpen() const override { return open; }
    TenantNgantriManager* NgantriManager() const override { return line.get(); }
};

class TestPlot : public TenantPlot {
public:
    std::vector<engine::Ref<TestRoom>> rooms;
    engine::Ref<TenantNgantriManager> warung;
    engine::Ref<TenantLaundry> laundry;
    engine::Ref<engine::Transform> kick;
    // Builds a new list on each call, in the order the rooms were added. Changing the result does
    // not change the plot.
    std::vector<TenantRoom*> Kost() const override {
        std::vector<TenantRoom*> out;
        for (const auto& r : rooms) out.push_back(r.get());
        return out;
    }
    int UnlockedCount() const override {
        int n = 0;
        // The condition covers `r && r->unlocked` as a whole, so a null room counts as 0.
        for (const auto& r : rooms) n += r && r->unlocked ? 1 : 0;
        return n;
    }
    TenantNgantriManager* Warung() const override { return warung.get(); }
    TenantLaundry* Laundry() const override { return laundry.get(); }
    engine::Transform* KickTargetPoint() const override { return kick.get(); }
};

inline TenantPlot* TestRoom::Kavling() const { return plot.get(); }

class TestSite : public TenantSite {
public:
    std::vector<engine::Ref<TestPlot>> plots;
    std::vector<TenantPlot*> Kavlings() const override {
        std::vector<TenantPlot*> out;
        for (const auto& p : plots) out.push_back(p.get());
        return out;
    }
};

// Keeps the harness by reference, so the harness must be declared first and outlive the fixture.
// The raw pointers lead to objects made in the runtime.
class TenantFixture {
public:
    Harness& h;
    // Both rooms and the counter hold addresses of members of this object, so a fixture must not
    // be copied or moved while the site is in use.
    int64_t paid = 0;
    TestSite* site = nullptr;
    TestPlot* plot = nullptr;
    TestRoom* rooms[2] = {nullptr, nullptr};
    Loket* loket = nullptr;
    TenantNgantriManager* counterLine = nullptr;
    TenantNgantriManager* stallLine = nullptr;
    TestStall* stall = nullptr;
    TestLaundry* laundry = nullptr;
    TestMachine* machine = nullptr;
    engine::Transform* exit = nullptr;
    engine::Transform* spawnPoint = nullptr;

    explicit TenantFixture(Harness& harness) : h(harness) {
        engine::NavWorld::Geometry floor;
        // The box is one unit high and centred at -0.5, which puts its top at y = 0, the height of
        // all the points below.
        floor.AddBox(engine::Mat4(1.0f), Vec3(0, -0.5f, 0), Vec3(80, 1, 80), 1);
        engine::NavWorld::Current().BakeGeometry(floor);

        exit = Point("Exit", {-25, 0, -25});
        exit->gameObject().AddComponent<ExitArea>();
        spawnPoint = Point("Spawn", {0, 0, -20});

        auto* plotGo = engine::Runtime::Current().CreateGameObject("Kavling A");
        plot = &plotGo->AddComponent<TestPlot>();
        plot->kick = Point("Kick", {25, 0, 25});
        for (int i = 0; i < 2; ++i) {
            // The rooms lie 6 units apart along z: the first has its door point at (10, 0, 0), the
            // second at (10, 0, 6).
            const float z = 6.0f * static_cast<float>(i);
            auto* go = engine::Runtime::Current().CreateGameObject("Kamar " + std::to_string(i + 1));
            auto& room = go->AddComponent<TestRoom>();
            room.inner = Point("Dalam", {14, 0, z});
            room.outer = Point("Depan", {10, 0, z});
            room.spawn = Point("Muncul", {13, 0, z});
            room.area = engine::Bounds(Vec3(14, 0, z), Vec3(4, 3, 4));
            room.toilet = MakeLine("WC" + std::to_string(i + 1), {20, 0, z - 1}, {22, 0, z - 1});
            room.plot = plot;
            room.address = "A" + std::to_string(i + 1);
            room.paid = &paid;
            plot->rooms.emplace_back(&room);
            rooms[i] = &room;
        }
        stallLine = MakeLine("Warung", {-10, 0, 10}, {-10, 0, 12});
        // The stall shares its object with the queue line, as the laundry and the counter do
        // further down.
        stall = &stallLine->gameObject().AddComponent<TestStall>();
        plot->warung = stallLine;
        auto* laundryLine = MakeLine("Laundry", {-10, 0, -6}, {-10, 0, -4});
        laundry = &laundryLine->gameObject().AddComponent<TestLaundry>();
        laundry->line = laundryLine;
        plot->laundry = laundry;
        auto* m = Point("MesinCuci", {-14, 0, -4});
        machine = &m->gameObject().AddComponent<TestMachine>();
        machine->front = Point("MesinCuci/Depan", {-13, 0, -4});

        auto* siteGo = engine::Runtime::Current().CreateGameObject("Site");
        site = &siteGo->AddComponent<TestSite>();
        site->plots.emplace_back(plot);

        counterLine = MakeLine("Loket", {0, 0, 0}, {0, 0, 2});
        loket = &counterLine->gameObject().AddComponent<Loket>();
        loket->listKavling.emplace_back(plot);
        loket->TenantSpawnPoints.emplace_back(spawnPoint);
        // loketData is declared after the constructor but is already built when this body runs, as
        // all members are.
        loket->Data = &loketData;
        // One frame passes before a test begins, so the site's components have been through a
        // step.
        h.Step(1);
    }

    LoketData loketData;

    // A tenant built in code (no skin model), on the navmesh at `at`.
    Tenant* MakeTenant(Vec3 at, const std::string& name = "Budi") {
        // The result has no rent data and no chosen state yet. Callers generate its data first and
        // then change its state.
        auto* go = engine::Runtime::Current().CreateGameObject("Tenant " + name);
        go->transform().SetPosition(at);
        // Must stay the first child: tests look at child 0 to see whether the tenant is visible.
        engine::Runtime::Current().CreateGameObject("Body", &go->transform());
        auto& a = go->AddComponent<engine::NavMeshAgent>();
        a.radius = 0.3f;
        a.speed = 2.0f;
        a.stoppingDistance = 0.2f;
        auto& t = go->AddComponent<Tenant>();
        // Both lists hold the one name, so the result does not depend on the gender that is drawn.
        t.nameListMale = {name};
        t.nameListFemale = {name};
        t.kavlingManager = site;
        return &t;
    }

    // A single tenant made as the spawner makes one, queueing at the counter.
    Tenant* Arrive(Vec3 at = {0, 0, -20}, const std::string& name = "Budi") {
        // The data is generated before the tenant joins the counter line. It still has to walk
        // there, so a test must run time before it can be served.
        Tenant* t = MakeTenant(at, name);
        t->GenerateNewData(true, site);
        t->ChangeStateToAntriLoket();
        return t;
    }

    // Steps `seconds` of game time in frames of `dt`.
    void Run(float seconds, float dt = 0.05f) { h.RunSeconds(seconds, dt); }
    bool RunUntil(const std::function<bool()>& cond, float maxSeconds, float dt = 0.05f) {
        return h.RunUntilGameTime(cond, maxSeconds, dt);
    }
};

// Each tenant has its own state objects, so `s` must come from the same tenant. The matching state
// of another tenant gives false, and so does a null tenant.
inline bool InState(const Tenant* t, const FsmBaseNpcTenant& s) { return t && t->CurrentState() == &s; }

}  // namespace griya::test
