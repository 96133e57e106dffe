// Thieves: the spawner's money, room and volume rules, one tick after another whatever a tick
// found, the stolen amount and the tick wait within their ranges, theft and return, rocks in
// every state swapping the icons, a new flee point every 7 s, and a move refused off the
// navmesh ordered again once the thief is back on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "business/thief/NpcPencuri.h"
#include "business/thief/PencuriManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "state/currency/Money.h"
#include "tests/business/BusinessFixture.h"

namespace griya::test {
namespace {

using engine::Vec3;

// Builds a spawner and one thief template in code, with fixed points for each leg of a thief's
// path, instead of loading the scene. Tests then let the spawner's tick run or call Spawn, and
// find the results through Thieves, which leaves the template out.
class ThiefWorld : public BootedState {
public:
    // The base class is constructed before this member, so s.h can be passed on here.
    TenantFixture f{s.h};
    PencuriManager* spawner = nullptr;
    NpcPencuri* thiefTemplate = nullptr;

    explicit ThiefWorld(int fleePoints = 3) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("Pencuri");
        spawner = &root->AddComponent<PencuriManager>();
        spawner->posisiSpawn = Point("Pencuri/Spawn", {-30, 0, -30});
        auto* go = engine::NewGameObject("NpcPencuri", &root->transform());
        // Switched off before its components are added: the template is there to be copied and
        // must not run as a thief itself.
        go->SetActive(false);
        auto& agent = go->AddComponent<engine::NavMeshAgent>();
        agent.radius = 0.3f;
        agent.speed = 4.0f;
        agent.stoppingDistance = 0.3f;
        thiefTemplate = &go->AddComponent<NpcPencuri>();
        NpcPencuri& t = *thiefTemplate;
        t.posisiSpawnPointPencuri = Point("Pencuri/Muncul", {-30, 0, -28});
        t.posisiMasukPencuri = Point("Pencuri/Masuk", {-10, 0, -10});
        t.posisiKeluarPencuri = Point("Pencuri/Keluar", {-20, 0, 0});
        t.posisiKaburKalah = Point("Pencuri/Kalah", {-35, 0, 30});
        t.listPosisiKamarKost = {Point("Pencuri/Kamar1", {0, 0, -4}), Point("Pencuri/Kamar2", {4, 0, -4})};
        // The points lie 1.5 apart along x from -30. Three points end at -27; the 40 used by the
        // flee test end at 28.5.
        for (int i = 0; i < fleePoints; ++i)
            t.listPosisiKaburKeliling.emplace_back(
                Point("Pencuri/Kabur" + std::to_string(i), {-30.0f + 1.5f * static_cast<float>(i), 0, 20}));
        t.iconUang = engine::NewGameObject("IconUang", &go->transform());
        t.iconKabur = engine::NewGameObject("IconKabur", &go->transform());
        spawner->templateNpcPencuri = thiefTemplate;
        rt.EndBatch();
        s.h.Step(1);
    }

    static void SetMoney(int64_t v) { Money::Set(v); }
    static int64_t MoneyNow() { return Money::Main().Balance(); }

    std::vector<NpcPencuri*> Thieves() const {
        std::vector<NpcPencuri*> out;
        for (auto* t : engine::Runtime::Current().FindObjectsOfType<NpcPencuri>())
            if (t != thiefTemplate) out.push_back(t);
        return out;
    }
    // A thief made by the spawner now (its volume entered, whatever the money).
    NpcPencuri* Spawn() {
        spawner->isPlayerInRadius = true;
        return spawner->SpawnMaling();
    }
    bool RunUntil(const std::function<bool()>& cond, float maxSeconds, float dt = 0.05f) {
        return s.h.RunUntilGameTime(cond, maxSeconds, dt);
    }
};

// Each thief owns its state objects, so a state is recognised by address, and comparing with
// another thief's state gives false. A null thief is in no state.
bool In(const NpcPencuri* t, const FsmBaseNpcPencuri& s) { return t && t->CurrentState() == &s; }

// Three conditions must hold at a tick: more than 500,000 in the wallet, the player inside the
// volume, and fewer than three thieves alive. The cases stand on both sides of each limit.
TEST(Thief, ATickMakesOneOnlyWhenRichInsideAndBelowTheCap) {
    struct Case {
        const char* what;
        int64_t money;
        bool inside;
        int alive;
        int made;
    };
    const Case cases[] = {
        {"exactly 500,000", 500000, true, 0, 0},
        {"one more", 500001, true, 0, 1},
        {"outside the volume", 900000, false, 0, 0},
        {"two alive", 900000, true, 2, 1},
        {"three alive", 900000, true, 3, 0},
    };
    for (const Case& c : cases) {
        ThiefWorld w;
        // The upper end is never drawn, so the wait is 2 s. The run of 2.5 s then holds exactly
        // one tick, as the next would come at 4 s.
        w.spawner->intervalSpawn = {2, 3};
        w.spawner->DelayRandomSpawnMaling();
        w.SetMoney(c.money);
        w.spawner->isPlayerInRadius = c.inside;
        // Only the counter is set and no such thieves exist. Thieves therefore finds just the new
        // one, while the counter must read the faked number plus it, for example 2 + 1 = 3.
        w.spawner->currentNpcInScene = c.alive;
        w.s.h.RunSeconds(2.5f, 0.05f);
        EXPECT_EQ(static_cast<int>(w.Thieves().size()), c.made) << c.what;
        EXPECT_EQ(w.spawner->currentNpcInScene, c.alive + c.made) << c.what;
        if (c.made == 1) {
            NpcPencuri* t = w.Thieves().front();
            EXPECT_EQ(t->pencuriManager.get(), w.spawner) << c.what;
            EXPECT_EQ(t->transform().parent(), w.spawner->posisiSpawn.get()) << c.what;
            EXPECT_TRUE(In(t, t->stateDatangMencuri)) << c.what;
            EXPECT_TRUE(t->iconUang->activeSelf() && !t->iconKabur->activeSelf()) << c.what;
        }
    }
}

// With 2 s waits the ticks at 2 and 4 s find too little money. The wallet is filled at 5 s, and
// the tick at 6 s makes the thief before the test stops at 7.5 s. Had a refused tick ended the
// chain, none would come.
TEST(Thief, ATickWithTooLittleMoneyStillStartsTheNext) {
    ThiefWorld w;
    w.spawner->intervalSpawn = {2, 3};
    w.spawner->DelayRandomSpawnMaling();
    w.spawner->isPlayerInRadius = true;
    w.SetMoney(100000);
    w.s.h.RunSeconds(5.0f, 0.05f);
    EXPECT_TRUE(w.Thieves().empty());
    w.SetMoney(2000000);
    w.s.h.RunSeconds(2.5f, 0.05f);
    EXPECT_EQ(w.Thieves().size(), 1u) << "a landlord who gets rich later meets thieves";
}

// Three hours of game time are stepped so that the random waits cover their whole range. Even at
// 45 s a wait, 10,800 s would give 240 thieves, more than the 200 asked for.
TEST(Thief, TicksComeEvery15To44SecondsWithTheDefaults) {
    ThiefWorld w;
    w.SetMoney(5000000);
    w.spawner->isPlayerInRadius = true;
    w.spawner->DelayRandomSpawnMaling();
    std::vector<float> made;
    float now = 0.0f;
    const float dt = 0.1f;
    while (now < 3.0f * 3600.0f) {
        w.s.h.Step(1, dt);
        now += dt;
        // Each thief is removed in the frame it appears. Left alone, three of them would reach the
        // cap and the ticks would make no more.
        for (NpcPencuri* t : w.Thieves())
            if (t->gameObject().activeSelf()) {
                made.push_back(now);
                t->gameObject().SetActive(false);  // out of the count at once
                engine::Destroy(&t->gameObject());
            }
    }
    ASSERT_GT(made.size(), 200u);
    float shortest = 1e9f, longest = 0.0f;
    for (size_t i = 1; i < made.size(); ++i) {
        shortest = std::min(shortest, made[i] - made[i - 1]);
        longest = std::max(longest, made[i] - made[i - 1]);
    }
    // Appearances are noticed at the end of a frame, so a gap can be off by one dt. The longest
    // allowed is 44.9 s, which accepts a wait of 44 s and still rejects one of 45.
    EXPECT_GE(shortest, 15.0f - dt);
    EXPECT_LT(longest, 45.0f - dt) << "never 45 s";
    // The two looser limits check the spread: waits close to both ends of the range must really
    // occur.
    EXPECT_LT(shortest, 17.0f);
    EXPECT_GT(longest, 42.0f);
}

TEST(Thief, StolenAmountIs100000To149999) {
    ThiefWorld w;
    NpcPencuri* t = w.Spawn();
    ASSERT_NE(t, nullptr);
    std::set<int32_t> seen;
    // Starts above any amount that can be stolen, so the first theft replaces it.
    int32_t least = 1 << 30, most = 0;
    for (int i = 0; i < 3000; ++i) {
        // Refilled on every pass, so the full sum can always be taken and the balance shows it
        // exactly.
        w.SetMoney(1000000);
        t->CuriUangKost();
        EXPECT_EQ(w.MoneyNow(), 1000000 - t->currentJumlahUangCurian);
        least = std::min(least, t->currentJumlahUangCurian);
        most = std::max(most, t->currentJumlahUangCurian);
    }
    EXPECT_GE(least, 100000);
    EXPECT_LE(most, 149999) << "never 150,000";
    // An even draw over 50,000 values puts about 2 percent within 1,000 of each end, some 60 of
    // the 3,000 thefts, so both ends are reached with near certainty.
    EXPECT_GT(most, 149000);
    EXPECT_LT(least, 101000);
}

// Follows one thief through its whole life: coming, choosing a room, stealing on arrival, running,
// being beaten and leaving. The second wallet holds less than any theft: from 50,000 a sum of
// 120,000 leaves 0, and the beaten thief then gives back the full 120,000.
TEST(Thief, StealsAtTheRoomAndGivesItAllBackWhenBeaten) {
    struct Case {
        const char* what;
        int64_t money;
    };
    for (const Case& c : {Case{"a rich wallet", 1000000}, Case{"less than the sum", 50000}}) {
        ThiefWorld w;
        w.SetMoney(c.money);
        NpcPencuri* t = w.Spawn();
        ASSERT_NE(t, nullptr);
        // Tells at the end whether the object was destroyed or merely switched off, which the raw
        // pointer could not.
        engine::Ref<NpcPencuri> alive(t);
        ASSERT_TRUE(w.RunUntil([&] { return In(t, t->stateMemilihKost); }, 30.0f)) << c.what;
        EXPECT_EQ(w.MoneyNow(), c.money) << c.what << ": nothing taken before the room";
        ASSERT_TRUE(w.RunUntil([&] { return In(t, t->stateKaburDariKost); }, 30.0f)) << c.what;
        // Read at the moment of the theft and kept, so both balances below are checked against the
        // same sum.
        const int32_t sum = t->currentJumlahUangCurian;
        EXPECT_EQ(w.MoneyNow(), std::max<int64_t>(0, c.money - sum)) << c.what << ": the wallet stops at 0";
        ASSERT_TRUE(w.RunUntil([&] { return In(t, t->stateKaburLariKeliling); }, 30.0f)) << c.what;
        EXPECT_TRUE(t->iconUang->activeSelf()) << c.what << ": the money icon stays until beaten";
        for (int i = 0; i < 5; ++i) t->OnRockHit();
        w.s.h.Step(1);
        EXPECT_TRUE(In(t, t->stateKalahMencuri)) << c.what;
        EXPECT_EQ(w.MoneyNow(), std::max<int64_t>(0, c.money - sum) + sum) << c.what << ": the whole sum back";
        EXPECT_FALSE(t->iconUang->activeSelf()) << c.what;
        EXPECT_TRUE(t->iconKabur->activeSelf()) << c.what;
        // A sixth hit must not return the money again or restart the beaten state.
        t->OnRockHit();
        w.s.h.Step(1);
        EXPECT_TRUE(In(t, t->stateKalahMencuri)) << c.what << ": later hits change nothing";
        ASSERT_TRUE(w.RunUntil([&] { return !t->gameObject().activeSelf(); }, 60.0f)) << c.what;
        // The thief switches itself off on reaching the losers' exit, and the spawner's count
        // drops with it, which frees a place under the cap.
        EXPECT_LT(glm::distance(t->transform().position(), t->posisiKaburKalah->position()), 1.0f) << c.what;
        EXPECT_EQ(w.spawner->currentNpcInScene, 0) << c.what << ": out of the count once gone";
        EXPECT_TRUE(alive) << c.what << ": a switched-off thief stays in the scene";
    }
}

TEST(Thief, FifthHitBeatsItInEveryState) {
    struct Case {
        const char* what;
        // A function instead of a pointer to a state, because every case builds a new world and
        // the state object belongs to a thief that does not exist yet when the table is written.
        FsmBaseNpcPencuri& (*state)(NpcPencuri&);
        bool stolen;
    };
    const Case cases[] = {
        {"coming", [](NpcPencuri& t) -> FsmBaseNpcPencuri& { return t.stateDatangMencuri; }, false},
        {"choosing a room", [](NpcPencuri& t) -> FsmBaseNpcPencuri& { return t.stateMemilihKost; }, false},
        {"fleeing the kost", [](NpcPencuri& t) -> FsmBaseNpcPencuri& { return t.stateKaburDariKost; }, true},
        {"running around", [](NpcPencuri& t) -> FsmBaseNpcPencuri& { return t.stateKaburLariKeliling; }, true},
    };
    for (const Case& c : cases) {
        ThiefWorld w;
        w.SetMoney(1000000);
        NpcPencuri* t = w.Spawn();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(w.RunUntil([&] { return In(t, c.state(*t)); }, 60.0f)) << c.what;
        // Four hits are one short. The steps after them give a wrong early defeat time to show
        // before the fifth hit lands.
        for (int i = 0; i < 4; ++i) t->OnRockHit();
        w.s.h.Step(2);
        EXPECT_TRUE(In(t, c.state(*t))) << c.what << ": four hits are not enough";
        t->OnRockHit();
        w.s.h.Step(1);
        EXPECT_TRUE(In(t, t->stateKalahMencuri)) << c.what;
        // The balance is the same in all cases for two reasons: early on nothing has been taken,
        // and later the whole sum has come back.
        EXPECT_EQ(w.MoneyNow(), 1000000) << c.what << (c.stolen ? ": given back" : ": nothing was taken");
        EXPECT_TRUE(!t->iconUang->activeSelf() && t->iconKabur->activeSelf()) << c.what;
    }
}

TEST(Thief, PicksANewFleePointEvery7Seconds) {
    // With many points a new draw rarely gives the current one again, and such a repeat would show
    // no change of destination.
    ThiefWorld w(40);
    w.SetMoney(1000000);
    NpcPencuri* t = w.Spawn();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return In(t, t->stateKaburLariKeliling); }, 60.0f));
    std::vector<float> changes;
    Vec3 last = t->agent->destination();
    float now = 0.0f;
    const float dt = 0.05f;
    while (now < 60.0f) {
        w.s.h.Step(1, dt);
        now += dt;
        // The choice is seen only through the agent's destination, so a beat that gives the same
        // point again goes unrecorded.
        if (glm::distance(t->agent->destination(), last) > 0.01f) {
            changes.push_back(now);
            last = t->agent->destination();
        }
    }
    // 60 s hold eight full beats of 7 s; asking for six leaves room for repeats.
    ASSERT_GE(changes.size(), 6u);
    for (size_t i = 1; i < changes.size(); ++i) {
        const float gap = changes[i] - changes[i - 1];
        // A repeated point hides one beat and doubles the gap, so the gap is rounded to whole
        // beats. A gap of 14.05 s becomes 2 beats, is compared with 14 and stays within the 0.1 s
        // tolerance.
        const float steps = std::round(gap / 7.0f);
        EXPECT_GE(steps, 1.0f);
        EXPECT_NEAR(gap, steps * 7.0f, 2.0f * dt) << "changes come on the 7 s beat";
    }
}

// Entering a state orders its move once, and here the agent is disabled and refuses it. If the
// order were not repeated, the thief would stand still for good after the agent returns.
TEST(Thief, AMoveRefusedOffTheMeshIsOrderedAgainOnceBackOnIt) {
    ThiefWorld w;
    w.SetMoney(1000000);
    NpcPencuri* t = w.Spawn();
    ASSERT_NE(t, nullptr);
    w.s.h.Step(2);
    t->agent->SetEnabled(false);
    t->ChangeStateToMemilihKost();
    w.s.h.RunSeconds(1.0f, 0.05f);
    // The log line proves that the order was really refused, so the arrival below must come from a
    // later one.
    EXPECT_TRUE(w.s.h.LogContains("agent.enabled == false"));
    t->agent->SetEnabled(true);
    // This state is entered only after the room is reached, so it serves as proof of the arrival.
    EXPECT_TRUE(w.RunUntil([&] { return In(t, t->stateKaburDariKost); }, 30.0f))
        << "the refused move to the room is ordered again and the thief arrives";
}

}  // namespace
}  // namespace griya::test
