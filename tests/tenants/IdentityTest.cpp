// Identity, wanted stay, saved records, the skin applier, the spawner and the host's
// enable / disable life.
#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/data/Json.h"
#include "tenants/npc/TenantAnimations.h"
#include "tenants/npc/TenantRandomizer.h"
#include "tenants/npc/TenantSpecial.h"
#include "tenants/npc/TenantSpecialName.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "tests/tenants/TenantFixture.h"

using namespace griya::test;
using engine::Ref;
using engine::Vec3;

namespace {

// Makes tenants by hand, from the prefab library or through a spawner, and reads back their
// fields, states and list entries. Most plain tests set up a harness with a TenantFixture, while
// the SpawnerTest cases share a spawner wired to the fixture's line and site. Time matters in
// several of them: a tenant enters VarListTenant about a second after it is enabled, and run
// lengths are chosen to fall before or after that point. Random results are checked by many draws
// or by growth in the number of tenants.
TEST(Identity, StayGrowsWithTheBuiltRoomsAndReadsInclusive) {
    Harness h;
    TenantFixture f(h);
    Tenant* t = f.MakeTenant({0, 0, -5});
    struct Case { const char* what; int rooms; int lo, hi; };
    for (const Case& c : {Case{"one room: 2 to 11 hours", 1, 2, 11}, Case{"up to ten rooms", 2, 5, 47},
                          Case{"eleven to twenty", 15, 12, 24 * 7}, Case{"more than twenty", 25, 48, 24 * 13}}) {
        // The list only grows from case to case. Where it is already longer than the case needs,
        // as it may be for a single room, the unlock loop below locks the surplus, so exactly
        // c.rooms count as built.
        while (static_cast<int>(f.plot->rooms.size()) < c.rooms) {
            auto* go = engine::Runtime::Current().CreateGameObject("Extra");
            auto& r = go->AddComponent<TestRoom>();
            r.plot = f.plot;
            f.plot->rooms.emplace_back(&r);
        }
        for (int i = 0; i < static_cast<int>(f.plot->rooms.size()); ++i) f.plot->rooms[i]->unlocked = i < c.rooms;
        int lo = 1 << 30, hi = 0;
        // Both ends of the range must turn up. The widest case covers 265 whole hours, 48 to 312,
        // so 3000 draws give about eleven per value if they are evenly spread.
        for (int i = 0; i < 3000; ++i) {
            t->kavlingManager = f.site;
            t->RandomDurationStartRent();
            // startRentTime is in days. Rounding matters because 5 / 24 * 24 may come out as
            // 4.9999 in float, which a plain cast would turn into 4.
            const int hours = static_cast<int>(std::lround(t->startRentTime * 24.0f));
            lo = std::min(lo, hours);
            hi = std::max(hi, hours);
        }
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
    }
    // The argument is in hours and a part that is zero is left out: 24 reads as one day without
    // hours, while 30 is 24 + 6 and shows both.
    EXPECT_EQ(Tenant::StayText(5), "5 Jam");
    EXPECT_EQ(Tenant::StayText(24), "1 Hari");
    EXPECT_EQ(Tenant::StayText(30), "1 Hari 6 Jam");
}

TEST(Identity, SavedRentKeepsNoRoomLinkAndReadsWithoutOne) {
    RentData rent;
    rent.TotalRentTime = 1.5f;
    rent.Tenants.push_back({"Budi", Gender::Male, 2, false});
    std::string text;
    engine::data::AppendJson(text, rent);
    // None of the values set above contains this text, so a hit would come from a written room
    // link.
    EXPECT_EQ(text.find("Kost"), std::string::npos);
    RentData back;
    // The input carries a Kost object and a tenant without its last field. The read must still
    // succeed, leaving the link null and turning gender 1 into Female.
    ASSERT_TRUE(engine::data::FromJson(R"({"Tenants":[{"Name":"Sari","Gender":1,"ModelIndex":9}],"Kost":{"x":1},"TotalRentTime":2})", back).ok());
    EXPECT_EQ(back.Kost, nullptr);
    ASSERT_EQ(back.Tenants.size(), 1u);
    EXPECT_EQ(back.Tenants[0].Gender, Gender::Female);
    EXPECT_FLOAT_EQ(back.TotalRentTime, 2.0f);
}

TEST(Identity, ModelIndexBeyondTheListWrapsAround) {
    Harness h;
    auto* go = engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get("Tenant"));
    ASSERT_NE(go, nullptr);
    auto* r = go->GetComponent<TenantRandomizer>();
    auto* t = go->GetComponent<Tenant>();
    ASSERT_TRUE(r && t);
    const int men = static_cast<int>(r->MaleSkins.size());
    // The check below reads entry 1 of the men's lists, so at least two entries are needed.
    ASSERT_GT(men, 1);
    // The index wraps by the list length: with 4 skins, men + 1 is 5 and 5 % 4 = 1, the second
    // entry. It is set before the first step, so the skin is chosen from this data.
    t->tenantData = {"Budi", Gender::Male, men + 1, false};  // a save from a longer list
    h.Step(3);
    engine::Transform* parent = r->SkinParent.get();
    ASSERT_EQ(parent->childCount(), 1);
    // Only the start of the name is compared, so a suffix on the instance does no harm.
    EXPECT_EQ(parent->GetChild(0)->gameObject().name.rfind(r->MaleSkins[1], 0), 0u) << "the second model";
    EXPECT_EQ(t->CharacterIcon, r->MaleIcons[1]);
    ASSERT_NE(t->tenantAnimations->animator.get(), nullptr) << "the skin's animator drives the tenant";
    t->ChangeStateToAntriLoket();  // no counter line in this scene: it gives up at once
    EXPECT_TRUE(InState(t, t->stateCapekNgantriPergi));
}

TEST(Identity, NewTenantIsItsOwnPartyAndJoinsTheListOnlyWhileEnabled) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = f.MakeTenant({0, 0, -5});
    ASSERT_EQ(t->tenantListCouple.size(), 1u);
    EXPECT_EQ(t->tenantListCouple[0].get(), t.get());
    Ref<Tenant> u = f.MakeTenant({2, 0, -5}, "Andi");
    f.Run(0.5f);
    // Half a second in, neither tenant is listed yet. The following second carries t past its
    // delay while u stays off.
    u->gameObject().SetActive(false);
    f.Run(1.0f);
    EXPECT_TRUE(VarListTenant::Current().Contains(t.get()));
    EXPECT_FALSE(VarListTenant::Current().Contains(u.get())) << "switched off before its second was up";
}

TEST(Identity, ReEnabledTenantGoesBackToItsRoomOrLeaves) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> resident = f.MakeTenant({13, 0, 0});
    Ref<Tenant> queued = f.Arrive({0, 0, -10}, "Andi");
    f.Run(1.5f);
    // The rent is started and the room linked before the state changes, so the accepted state is
    // entered with a room to go to.
    f.rooms[0]->StartRent({resident}, 10.0f);
    resident->InsertRefDiTerimaSewaKos(resident->rentData, f.rooms[0]);
    resident->ChangeStateToDiTerimaSewaKos();
    for (Tenant* t : {resident.get(), queued.get()}) {
        // Raised before the object goes off, because the disable step has to find it already set
        // in order to keep the list entry.
        t->isDisableFromManager = true;
        t->gameObject().SetActive(false);
    }
    EXPECT_TRUE(VarListTenant::Current().Contains(resident.get())) << "the manager's switch-off keeps it listed";
    for (Tenant* t : {resident.get(), queued.get()}) t->gameObject().SetActive(true);
    // Long enough for the one-second joining delay to pass again after re-enabling, so a second
    // entry would have appeared by the time the list is counted.
    f.Run(1.5f);
    EXPECT_TRUE(InState(resident.get(), resident->stateIdleDiRuanganKosan));
    EXPECT_TRUE(InState(queued.get(), queued->stateCapekNgantriPergi)) << "no room: its stay counts as over";
    int listed = 0;
    // Counts entries by hand, since Contains would answer the same for one entry and for two.
    for (auto& r : VarListTenant::Current().tenantList) listed += r.get() == resident.get() ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

// GoogleTest builds a new object of this class for each TEST_F, so no tenants or log lines are
// shared through it. h must stay declared before f: f is built on it, and members are destroyed in
// reverse order.
class SpawnerTest : public ::testing::Test {
protected:
    Harness h;
    TenantFixture f{h};
    SpawnerTenantManager* spawner = nullptr;
    void SetUp() override {
        auto* go = engine::Runtime::Current().CreateGameObject("Spawner");
        // The component is added to an inactive object and goes live after its template, line and
        // site are set.
        go->SetActive(false);
        spawner = &go->AddComponent<SpawnerTenantManager>();
        spawner->tenantTemplate = "Tenant";
        spawner->tenantNgantriManager = f.counterLine;
        spawner->kavlingManager = f.site;
        go->SetActive(true);
    }
    // Returns every tenant the runtime finds, including those made with MakeTenant, so tests that
    // add their own compare with an earlier count.
    std::vector<Tenant*> Spawned() {
        std::vector<Tenant*> out;
        for (auto* t : engine::Runtime::Current().FindObjectsOfType<Tenant>()) out.push_back(t);
        return out;
    }
};

TEST_F(SpawnerTest, CoupleIsAMaleLeadInLineAndAFemalePartnerBesideHim) {
    spawner->SpawnTenant(true);
    auto ts = Spawned();
    ASSERT_EQ(ts.size(), 2u);
    // A couple is found in no fixed order. The lead is the one standing first in its own
    // tenantListCouple; if ts[0] is not, ts[1] is taken.
    Tenant* lead = ts[0]->isCouple && ts[0]->tenantListCouple[0].get() == ts[0] ? ts[0] : ts[1];
    Tenant* partner = lead == ts[0] ? ts[1] : ts[0];
    EXPECT_EQ(lead->tenantData.Gender, Gender::Male);
    EXPECT_EQ(partner->tenantData.Gender, Gender::Female);
    EXPECT_FALSE(lead->tenantData.Name.empty());
    EXPECT_TRUE(InState(lead, lead->stateAntriLoket));
    EXPECT_TRUE(InState(partner, partner->stateCoupleIkutNgantri));
    EXPECT_TRUE(f.counterLine->IsCointainTenant(lead->agent.get()));
    // Only the lead takes a slot in the line. The partner follows him through a state of its own
    // and shares the same couple list, while the rent so far names one tenant.
    EXPECT_FALSE(f.counterLine->IsCointainTenant(partner->agent.get()));
    EXPECT_EQ(partner->tenantListCouple, lead->tenantListCouple);
    EXPECT_EQ(lead->rentData->Tenants.size(), 1u);
}

TEST_F(SpawnerTest, NothingSpawnsWhileTheLineIsFullOrTheCounterClosed) {
    // Fifteen agents fill the line, spread from x = -10 to 4 so that they do not stand in each
    // other.
    for (int i = 0; i < 15; ++i) f.counterLine->AddAgentToList(f.MakeTenant({-10.0f + i, 0, -25})->agent.get());
    const size_t before = Spawned().size();
    spawner->SpawnTenant();
    EXPECT_EQ(Spawned().size(), before);
    // Taken out of the list directly: the tenant itself lives on, so the earlier count still
    // holds, and with 14 in line the spawner goes ahead.
    f.counterLine->agents.pop_back();
    spawner->SpawnTenant();
    // Checks for growth and not for one more, because a spawn can bring a single tenant or a
    // couple.
    EXPECT_GT(Spawned().size(), before);
    f.loket->isLoketTutup = true;
    const size_t now = Spawned().size();
    spawner->SpawnTenant();
    EXPECT_EQ(Spawned().size(), now);
}

TEST_F(SpawnerTest, EmptyListsSpawnNothingAndSaySo) {
    f.loket->TenantSpawnPoints.clear();
    spawner->SpawnTenant(false);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(h.LogContains("no spawn point"));
    // The spawn point has to be back before the next case, or the call would stop at the missing
    // point and not reach the template.
    f.loket->TenantSpawnPoints.emplace_back(f.spawnPoint);
    spawner->tenantTemplate = "NoSuchTenant";
    spawner->SpawnTenant(false);
    EXPECT_TRUE(h.LogContains("no tenant template"));
    std::string error;
    // This prefab can be instantiated but has no name lists, so the spawner gets past the template
    // check and stops at the next one.
    engine::data::Json doc = engine::data::Json::parse(R"({"name":"Nameless","components":[{"type":"NavMeshAgent"},{"type":"Tenant"}]})");
    // The shared library keeps it for the process: add it once, also when the test repeats.
    if (!engine::content::Prefab::Find("NamelessTenant").valid()) {
        ASSERT_TRUE(engine::content::PrefabLibrary::Shared().Add("NamelessTenant", doc, "Nameless.prefab.json", error))
            << error;
    }
    spawner->tenantTemplate = "NamelessTenant";
    spawner->SpawnTenant(false);
    // A frame passes before the count, so that a tenant dropped for lack of names has time to go.
    h.Step(1);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(h.LogContains("has no nameListMale"));
}

TEST_F(SpawnerTest, SlowRangeWhileTheLineIsAsLongAsTheFreeRooms) {
    spawner->CalculateSpawnRate();
    EXPECT_EQ(spawner->currentRateSpawnNpc, spawner->fastRateSpawn);
    f.counterLine->AddAgentToList(f.MakeTenant({-3, 0, -25})->agent.get());
    // Two in line now equal the free rooms, and equality already selects the slow range; the line
    // need not be longer.
    f.counterLine->AddAgentToList(f.MakeTenant({3, 0, -25})->agent.get());
    spawner->CalculateSpawnRate();
    EXPECT_EQ(spawner->currentRateSpawnNpc, spawner->slowRateSpawn);
}

}  // namespace

namespace {

TEST(Identity, SpecialTenantStaysLongerFromTheSpawnerOnlyAndPaysItsShare) {
    Harness h;
    TenantFixture f(h);
    struct Case { const char* what; bool inRoom; float expect; };
    for (const Case& c : {Case{"from the spawner: 10 % longer", false, 1.1f}, Case{"re-made in its room: saved stay", true, 1.0f}}) {
        Tenant* t = f.MakeTenant({0, 0, -5});
        // The name is carried by a child object, and has to be there before TenantSpecial is added
        // and looks for it.
        auto* nameGo = engine::Runtime::Current().CreateGameObject("Nama", &t->transform());
        nameGo->AddComponent<TenantSpecialName>().tenantName = "Pak Haji";
        // Starting from exactly one day lets the expected value be read as a factor: 1.0 * 1.1 =
        // 1.1 from the spawner, 1.0 unchanged in the room.
        t->rentData->TotalRentTime = 1.0f;
        // The room link goes in before TenantSpecial is added, since it is what tells a re-made
        // tenant from a new one. Without that difference a saved stay would grow by 10 % at each
        // load.
        if (c.inRoom) t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[0]);
        t->gameObject().AddComponent<TenantSpecial>();
        f.Run(1.1f);
        EXPECT_NEAR(t->rentData->TotalRentTime, c.expect, 1e-5f) << c.what;
        // The surcharge does not depend on the room: 1000 becomes 1100 in both cases, although the
        // stay is lengthened in only one.
        EXPECT_EQ(t->ExtraRentPrice(1000), 1100) << c.what;
        EXPECT_EQ(t->tenantData.Name, "Pak Haji") << c.what;
        EXPECT_TRUE(t->rentData->IsTenantSpecial) << c.what;
    }
}

}  // namespace
