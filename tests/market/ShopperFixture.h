#pragma once
// A loaded market with the shipped shopper scene part (its navigation points filled, its
// spawner switched off unless asked for) and shoppers made from the shipped template that
// walk through a scripted agent: a move arrives only when the test says so. Table rolls are
// scripted per table (an empty script draws nothing), and whole-number draws can be fixed.
#include <deque>
#include <map>

#include "engine/physics/BoxCollider.h"
#include "market/shoppers/ManagerSpawnNpcPengunjung.h"
#include "market/shoppers/NpcPengunjung.h"
#include "market/shoppers/NpcPengunjungAnimation.h"
#include "market/shoppers/NpcPengunjungStates.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {

class ScriptedAgent : public ShopperAgent {
public:
    bool present = true, enabled = true, onMesh = true, arrived = false;
    engine::Vec3 velocity{0.0f};
    std::vector<engine::Vec3> destinations;

    bool Present() const override { return present; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    bool OnNavMesh() const override { return present && onMesh; }
    bool SetDestination(engine::Vec3 target) override {
        destinations.push_back(target);
        arrived = false;
        return true;
    }
    bool PathPending() const override { return false; }
    float RemainingDistance() const override { return arrived ? 0.0f : 5.0f; }
    float StoppingDistance() const override { return 0.1f; }
    engine::Vec3 Velocity() const override { return velocity; }
    bool SamplePosition(engine::Vec3 point, float, engine::Vec3& hit) const override {
        hit = point;
        return true;
    }
    engine::Vec3 Last() const { return destinations.empty() ? engine::Vec3(-999.0f) : destinations.back(); }
};

// A visitor car as a shopper sees it.
class FakeCar : public engine::Behaviour, public IShopperCar {
public:
    engine::Transform* door = nullptr;
    int departures = 0;
    engine::Transform* ShopperDoor() const override { return door; }
    void TaskKeluarParkiran() override { ++departures; }
};

class ShopperFixture {
public:
    explicit ShopperFixture(bool withSpawner = false, uint64_t seed = 1234) : m(nullptr, seed) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        part = engine::content::Instantiate(engine::content::Prefab::Find("Pasar_Shoppers"));
        spawnerObject = &part->transform().Find("Spawner")->gameObject();
        if (!withSpawner) spawnerObject->SetActive(false);
        rt.EndBatch();
        spawner = spawnerObject->GetComponent<ManagerSpawnNpcPengunjung>();
        SharedVar<VarPasarBuilding>("Pasar")->pasarBuilding = m.building;
        m.f.h.Step(1);
    }

    struct Made {
        NpcPengunjung* npc;
        ScriptedAgent* agent;
    };
    // A shopper at the front of the market; it starts on the next frame.
    Made Make(bool debug = true) {
        auto* go = engine::content::Instantiate(engine::content::Prefab::Find("Pasar_Pengunjung"), engine::Vec3(56, 0, 26),
                                                engine::Quat(1, 0, 0, 0));
        auto* npc = go->GetComponent<NpcPengunjung>();
        auto agent = std::make_unique<ScriptedAgent>();
        ScriptedAgent* raw = agent.get();
        npc->SetAgentDriver(std::move(agent));
        npc->isDebugActive = debug;
        npc->rollTable = [this](const ChanceTable* t) -> const ChanceOption* {
            if (!t) return nullptr;
            auto& q = script[t->key];
            if (q.empty()) return nullptr;
            const ChanceOption* o = q.front();
            q.pop_front();
            return o;
        };
        return {npc, raw};
    }
    // The next draws of a table, by the option keys.
    void Script(const std::string& table, std::initializer_list<const char*> options) {
        for (const char* o : options) script[table].push_back(engine::content::Definitions<ChanceOption>::Shared().Find(o));
    }
    // A running rent on a kiosk, with the building's rented flag refreshed as the app's
    // placement leaves it.
    void Rent(int floor, int room) {
        m.Rent(floor, room, "Brand_KopiSenja", 30.0f, 3000000);
        m.building->UpdateKiosAssigned();
    }
    // Restarts the spawn loop with another interval (the first step is at the new one).
    void SpawnEvery(int x, int y) {
        spawner->ctsTaskSpawnNpcPengunjung.Cancel();
        spawner->spawnRate = {x, y};
        spawner->TaskSpawnNpcPengunjung().Forget();
    }
    static bool In(const NpcPengunjung& n, const std::string& state) { return n.nameState == state; }
    engine::Collider* KiosTrigger(int floor, int room) {
        return m.K(floor, room).transform().Find("ShopperTrigger")->gameObject().GetComponent<engine::BoxCollider>();
    }
    engine::Transform* Point(const std::string& path) { return part->transform().Find(path); }
    // Walks a fresh shopper in through the front door to its first decision.
    Made Inside(std::initializer_list<const char*> firstRolls) {
        Made s = Make();
        Script("Keliling_Mall", firstRolls);
        m.f.h.Step(1);
        s.agent->arrived = true;
        m.f.h.Step(1);
        return s;
    }

    MarketFixture m;
    engine::GameObject* part = nullptr;
    engine::GameObject* spawnerObject = nullptr;
    ManagerSpawnNpcPengunjung* spawner = nullptr;
    std::map<std::string, std::deque<const ChanceOption*>> script;
};

}  // namespace griya::test
