/*
 * Places two hired keepers beside the counter and stall of a running engine scene, so tests can
 * drive their states, timers and contracts. The constructor makes every object and links both
 * ways, keeper to workplace and workplace to keeper, then steps one frame with both keepers still
 * inactive. A test then calls `Hire` and lets frames run, or calls the keeper's own methods
 * directly. Days pass only when a test changes `today`, which the clock reads through a hook. The
 * template parameters let a test put in derived keeper classes, while the pointers keep the base
 * types.
 */
#pragma once
// The business fixture with both hired keepers: a counter keeper for the tenants' counter (a
// booth trigger on the counter, its own toilet line, chair, exit point and two patrol points)
// and a stall keeper for the real stall (a trigger inside the stall). The day counter is the
// fixture's `today`. Keepers are built switched off; `Hire` sets the end day and switches on.
#include <string>
#include <type_traits>

#include "business/keeper/SatpamNpc.h"
#include "business/warung/PenjagaWarung.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "site/kost/KostClock.h"
#include "tests/business/BusinessFixture.h"

namespace griya::test {

// The hook is one global slot holding a lambda that captures `this`, so a DayHook must stay where
// it was built. If two live at once, the later one answers for both.
struct DayHook {
    int today = 10;
    DayHook() {
        KostClock::CurrentDay = [this] { return today; };
    }
    ~DayHook() { KostClock::CurrentDay = nullptr; }
};

template <class SatpamT = SatpamNpc, class PenjagaT = PenjagaWarungNpc>
class KeeperFixtureT : public BusinessFixture {
public:
    // As a member it is set up after the base fixture but before the constructor body, so the
    // first step already sees day 10. It is destroyed before the base, which therefore tears down
    // without a hook.
    DayHook day;
    SatpamNpc* satpam = nullptr;
    PenjagaWarungNpc* penjaga = nullptr;
    TenantNgantriManager* satpamWc = nullptr;
    TenantNgantriManager* penjagaWc = nullptr;

    KeeperFixtureT() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        // The counter's booth: a trigger around the counter's own position.
        Trigger("Booth", &f.loket->transform(), {0, 1, 0}, {2.5f, 2, 2.5f});
        f.loket->insideLoketSatpamPosition = Point("DalamLoket", {1.5f, 0, 2.5f});
        f.loket->pintuLoketSatpamPosition = Point("PintuLoket", {2.5f, 0, 0});
        Trigger("DalamWarung", &stall->transform(), {0, 1, 0}, {2.5f, 2, 2.5f});
        stall->posisiDalamWarung = Point("PosisiDalamWarung", {-10, 0, 13.5f});
        stall->posisiKeluarWarung = Point("PosisiKeluarWarung", {-8, 0, 10});
        satpamWc = MakeLine("WCSatpam", {20, 0, -12}, {22, 0, -12});
        penjagaWc = MakeLine("WCPenjaga", {-20, 0, 20}, {-22, 0, 20});
        satpam = &Make<SatpamT>("Satpam", {4, 0, -4}, satpamWc, {-20, 0, -20});
        satpam->loket = f.loket;
        satpam->animation = &satpam->gameObject().AddComponent<SatpamAnimation>();
        satpam->animation->animator = satpam->NormalCharacter;
        satpam->modelSatpam = &satpam->NormalCharacter->transform();
        satpam->pointMondarMandir = {Point("PatrolS1", {8, 0, -8}), Point("PatrolS2", {8, 0, 8})};
        // The back link matters as much as `satpam->loket`: the counter finds its keeper through
        // this field.
        f.loket->Satpam = satpam;
        penjaga = &Make<PenjagaT>("PenjagaWarung", {-6, 0, 14}, penjagaWc, {-20, 0, 25});
        penjaga->warung = stall;
        penjaga->animation = &penjaga->gameObject().AddComponent<PenjagaWarungAnimation>();
        penjaga->animation->animator = penjaga->NormalCharacter;
        penjaga->modelPenjagaWarung = &penjaga->NormalCharacter->transform();
        penjaga->pointMondarMandir = {Point("PatrolW1", {-4, 0, 16}), Point("PatrolW2", {-4, 0, 22})};
        stall->PenjagaWarung = penjaga;
        rt.EndBatch();
        s.h.Step(1);
    }

    static engine::GameObject& Trigger(const std::string& name, engine::Transform* parent, Vec3 local, Vec3 size) {
        auto* go = engine::Runtime::Current().CreateGameObject(name, parent);
        go->transform().SetLocalPosition(local);
        auto& box = go->AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return *go;
    }

    template <class K>
    K& Make(const std::string& name, Vec3 at, TenantNgantriManager* wc, Vec3 exitAt) {
        auto* go = engine::Runtime::Current().CreateGameObject(name);
        // Inactive before the keeper component is added, so his enabling code first runs in
        // `Hire`, when the links and the end day are set.
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* body = engine::Runtime::Current().CreateGameObject("Normal", &go->transform());
        auto& anim = body->AddComponent<engine::Animator>();
        anim.controller = "Keeper";
        auto* robot = engine::Runtime::Current().CreateGameObject("Robot", &go->transform());
        auto& robotAnim = robot->AddComponent<engine::Animator>();
        robotAnim.controller = "Keeper";
        robot->SetActive(false);
        auto* fx = engine::Runtime::Current().CreateGameObject("SleepFX", &go->transform());
        fx->SetActive(false);
        auto& a = go->AddComponent<engine::NavMeshAgent>();
        a.radius = 0.3f;
        a.speed = 3.5f;
        // Must stay above 0: a keeper with a stopping distance of 0 never counts as being at his
        // exit point and can't be spoken to.
        a.stoppingDistance = 0.3f;
        auto& cap = go->AddComponent<engine::CapsuleCollider>();
        cap.center = {0, 1, 0};
        auto& rb = go->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so that the agent moves him and physics does not.
        rb.isKinematic = true;
        rb.useGravity = false;
        K& k = go->AddComponent<K>();
        k.agent = &a;
        k.NormalCharacter = &anim;
        k.RobotCharacter = &robotAnim;
        k.Anim = &anim;
        k.SleepFX = fx;
        k.wcNgantriManager = wc;
        k.keluarDaerah = Point(name + "/Keluar", exitAt);
        k.posisiKursi = Point(name + "/Kursi", at + Vec3(2, 0, 0));
        k.posisiDudukDiKursi = Point(name + "/Duduk", at + Vec3(2, 0.4f, 0));
        k.posisiAsliModel = Point(name + "/Asli", at);
        k.NormalCharacerIcon = "Icon_Penjaga";
        k.RobotCharacterIcon = "Icon_Robot";
        // The base check also holds for a class derived from SatpamNpc, so a substituted keeper
        // still gets the counter keeper's dialogue.
        k.Dialogue = std::is_base_of_v<SatpamNpc, K> ? "satpam_hire" : "penjaga_warung_hire";
        k.waitMondarMandir = 1.0f;
        // Long timers unless a test shortens them.
        k.durationChangeToBab = {900000.0f, 900001.0f};
        // Ranges are in milliseconds, so 900000 is 15 minutes. The narrow range makes the random
        // pick practically fixed.
        k.durationChangeToTidur = {900000.0f, 900001.0f};
        k.durationDiDalamWc = {1000.0f, 1001.0f};
        k.durationTidurDiKursi = {2000.0f, 2001.0f};
        return k;
    }

    // Sets the end day and switches the keeper on (the site binding's order).
    void Hire(HiredKeeper& k, int endDay, bool robot = false) {
        // An absolute day, not a length. It is set before activation because enabling already
        // decides from it: with today at 10, an end day of 9 starts him as lapsed.
        k.EndContractDay = endDay;
        k.gameObject().SetActive(true);
        k.ToggleRobot(robot);
        s.h.Step(1);
    }

    // Name of the current state on animator layer 1, or an empty string when the keeper has no
    // animation or no animator.
    static std::string Upper(const HiredKeeper& k) {
        const KeeperAnimation* a = k.Animation();
        return a && a->animator ? a->animator->GetCurrentAnimatorStateInfo(1).name : std::string();
    }
};

using KeeperFixture = KeeperFixtureT<>;

}  // namespace griya::test
