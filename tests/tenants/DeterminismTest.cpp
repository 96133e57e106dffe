// A seeded run of three game days on the small site gives the same events twice.
#include <gtest/gtest.h>

#include <map>

#include "engine/base/Random.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "tests/tenants/TenantFixture.h"

using namespace griya::test;

namespace {

// Plays one seeded scene twice and compares what came out of it. ThreeDays builds its own harness
// and fixture on every call, lets a spawner feed a counter that accepts by itself, and notes each
// change of a tenant's state name with its frame number. The test then holds the two logs, the
// payments and the rent counts against each other.
struct RunResult {
    std::vector<std::string> events;
    int64_t paid = 0;
    int rents = 0;
};

RunResult ThreeDays(uint64_t seed) {
    Harness h(seed);
    TenantFixture f(h);
    f.loket->isAutoAcceptTenant = true;
    auto* parent = Point("Tenants", {0, 0, 0});
    auto* go = engine::Runtime::Current().CreateGameObject("Spawner");
    // Inactive while its fields are filled in, so the spawner first goes live with its template,
    // line and site set.
    go->SetActive(false);
    auto& spawner = go->AddComponent<SpawnerTenantManager>();
    spawner.tenantTemplate = "Tenant";
    spawner.tenantNgantriManager = f.counterLine;
    spawner.kavlingManager = f.site;
    spawner.TenantParent = parent;
    go->SetActive(true);
    RunResult out;
    std::map<const Tenant*, std::string> last;
    const float day = 120.0f;  // the fixture's rooms count one game day in 120 s
    int frame = 0;
    for (double time = 0; time < 3 * day; time += 0.1) {
        h.Step(1, 0.1f);
        ++frame;
        for (auto* t : engine::Runtime::Current().FindObjectsOfType<Tenant>()) {
            // A newcomer gets an empty string here, so its first named state is logged too. The
            // map is looked up and not walked, so pointer order cannot reach the log.
            auto& seen = last[t];
            if (seen != t->nameState) {
                seen = t->nameState;
                out.events.push_back(std::to_string(frame) + " " + t->tenantData.Name + " " + t->nameState);
            }
        }
    }
    out.paid = f.paid;
    out.rents = f.rooms[0]->rentsStarted + f.rooms[1]->rentsStarted;
    return out;
}

TEST(Determinism, SeededThreeDayRunRepeatsItself) {
    RunResult a = ThreeDays(77);
    RunResult b = ThreeDays(77);
    EXPECT_GT(a.rents, 2) << "the rent loop ran";
    EXPECT_GT(a.paid, 0);
    EXPECT_EQ(a.paid, b.paid);
    EXPECT_EQ(a.rents, b.rents);
    // Asserted before the loop, which indexes both logs by the length of the first.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) ASSERT_EQ(a.events[i], b.events[i]) << "event " << i;
}

}  // namespace
