#pragma once
// A walking visitor of the market: the host of the shopper's fourteen states. It switches
// states, forwards the frame, physics and trigger calls to the current one, and offers the
// states their tools: moves with the arrival test (which clears the move flag, so only the
// first caller sees an arrival), random navmesh points, routines each with its own
// cancellation source, fail-safe timers, visit counters, floor lookups and the basket.
// Every frame it sends the shopper home while the market is closed.
//
// Per-floor lookups are bounds-checked: a floor without an entry (an unset escalator marker
// leaves floor 99) gives no point, the move is refused and the state's fail-safe moves on.
// Removing the shopper cancels everything it has pending; nothing of it runs afterwards.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "engine/nav/NavMeshAgent.h"
#include "market/shoppers/ChanceTable.h"
#include "market/shoppers/ManagerEskalator.h"
#include "market/shoppers/NpcPengunjungFsmBase.h"
#include "market/shoppers/ShopperAgent.h"
#include "market/shoppers/ShopperCar.h"
#include "market/shoppers/ShopperPoints.h"
#include "market/shoppers/TokoDummy.h"

class Kios;
class NpcPengunjung;
class NpcPengunjungAnimation;
class NpcPengunjungPosisiTangan;

using NpcPengunjungState = NpcPengunjungFsmBase<NpcPengunjung>;

// A pair of whole numbers (x up to y - 1 when drawn).
struct IntPair {
    int x = 0, y = 0;
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

class NpcPengunjung : public engine::Behaviour, public IShopperOfCar {
public:
    std::string nameState;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<NpcPengunjungAnimation> animation;
    SharedVar<VarPasarBuilding> varPasarBuilding;
    bool isMale = true;
    int lantaiUnlock = 1;
    bool isAlreadyInitialize = false;
    bool isAgentMove = false;
    SharedVar<PointRef> transformPintuDepanMall;
    SharedVar<PointRef> transformEnterAreaNpcJalanKaki;
    SharedVar<PointRef> transformExitAreaNpcJalanKaki;
    engine::Ref<IShopperCar> mobilNpc;
    int currentPosisiLantai = 1;
    std::vector<SharedVar<VarListPosisiSudutMall>> lantaiListPosisiSudutMall;
    float distanceDariSudutUtama = 3.0f;
    std::vector<SharedVar<VarPosisiLift>> lantaiVarListLift;
    SharedVar<engine::Ref<ManagerEskalator>> managerEskalator;
    int lantaiEskalatorTujuanFinal = 0;
    int lantaiEskalatorTujuanAwal = 0;
    int minFloorTangga = 1;
    int maxFloorTangga = 2;
    engine::content::Asset<ChanceTable> tableRandomKelilingMall;
    engine::content::Asset<ChanceOption> chanceJalanKeSudutMall, chancePindahLantai, chancePulang, chanceKeWc;
    engine::content::Asset<ChanceTable> tableRandomTanggaAtauLift;
    engine::content::Asset<ChanceOption> chanceNaikLift, chanceNaikTangga;
    engine::content::Asset<ChanceTable> tableRandomSinggahDiToko;
    engine::content::Asset<ChanceOption> chanceMasukToko, chanceTidakMasukToko;
    engine::content::Asset<ChanceTable> tableRandomBelanjaDiToko;
    engine::content::Asset<ChanceOption> chanceBelanja, chanceTidakBelanja;
    IntPair durasiDalamToko{4, 15};
    float randomPatrolRangeInsideToko = 4.0f;
    engine::Ref<Kios> currentToko;
    int maximumSinggahToko = 0;
    engine::Ref<engine::Transform> currentPosisiToko;
    std::vector<engine::Ref<Kios>> listVisitedToko;
    engine::Ref<engine::GameObject> modelKeranjang;
    engine::Quat rotasiKeranjang{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<engine::content::Prefab> modelKeranjangs;
    engine::Ref<NpcPengunjungPosisiTangan> posisiTangan;
    int timerBeliDiKasir = 4;
    int maximumSinggahMesinHiburan = 0;
    std::vector<engine::Ref<TokoDummy>> listMesinHiburan;
    std::vector<SharedVar<VarWcPosition>> lisVarWcPosition;
    int timerFailSafeToKelilingMall = 30;
    int timerFailSafeToNaikTangga = 60;
    int timerFailSafeToPulangJalanKaki = 75;
    bool isDebugActive = false;

    template <class V>
    void Visit(V& v) {
        v("agent", agent);
        v("animation", animation);
        v("varPasarBuilding", varPasarBuilding);
        v("transformPintuDepanMall", transformPintuDepanMall);
        v("transformEnterAreaNpcJalanKaki", transformEnterAreaNpcJalanKaki);
        v("transformExitAreaNpcJalanKaki", transformExitAreaNpcJalanKaki);
        v("lantaiListPosisiSudutMall", lantaiListPosisiSudutMall);
        v("distanceDariSudutUtama", distanceDariSudutUtama);
        v("lantaiVarListLift", lantaiVarListLift);
        v("managerEskalator", managerEskalator);
        v("minFloorTangga", minFloorTangga);
        v("maxFloorTangga", maxFloorTangga);
        v("tableRandomKelilingMall", tableRandomKelilingMall);
        v("chanceJalanKeSudutMall", chanceJalanKeSudutMall);
        v("chancePindahLantai", chancePindahLantai);
        v("chancePulang", chancePulang);
        v("chanceKeWc", chanceKeWc);
        v("tableRandomTanggaAtauLift", tableRandomTanggaAtauLift);
        v("chanceNaikLift", chanceNaikLift);
        v("chanceNaikTangga", chanceNaikTangga);
        v("tableRandomSinggahDiToko", tableRandomSinggahDiToko);
        v("chanceMasukToko", chanceMasukToko);
        v("chanceTidakMasukToko", chanceTidakMasukToko);
        v("tableRandomBelanjaDiToko", tableRandomBelanjaDiToko);
        v("chanceBelanja", chanceBelanja);
        v("chanceTidakBelanja", chanceTidakBelanja);
        v("durasiDalamToko", durasiDalamToko);
        v("randomPatrolRangeInsideToko", randomPatrolRangeInsideToko);
        v("maximumSinggahToko", maximumSinggahToko);
        v("rotasiKeranjang", rotasiKeranjang);
        v("modelKeranjangs", modelKeranjangs);
        v("posisiTangan", posisiTangan);
        v("timerBeliDiKasir", timerBeliDiKasir);
        v("maximumSinggahMesinHiburan", maximumSinggahMesinHiburan);
        v("lisVarWcPosition", lisVarWcPosition);
        v("timerFailSafeToKelilingMall", timerFailSafeToKelilingMall);
        v("timerFailSafeToNaikTangga", timerFailSafeToNaikTangga);
        v("timerFailSafeToPulangJalanKaki", timerFailSafeToPulangJalanKaki);
        v("isDebugActive", isDebugActive);
    }

    NpcPengunjung();
    ~NpcPengunjung() override;

    // Seams for tests and tools: the agent the shopper drives (default: its NavMeshAgent), the
    // whole-number draw (default: the shared generator, min up to max - 1) and the table roll.
    void SetAgentDriver(std::unique_ptr<ShopperAgent> driver) { agentDriver_ = std::move(driver); }
    ShopperAgent& Agent() { return *agentDriver_; }
    std::function<int(int, int)> drawInt;
    std::function<const ChanceOption*(const ChanceTable*)> rollTable;

    // Engine hooks.
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDisable() override;

    void SetMobilNpc(IShopperCar* car) override;

    // State machine.
    NpcPengunjungState* CurrentState() const { return currentState; }
    void TransitionToState(NpcPengunjungState& state);
    void ChangeStateToDatangJalanKakil() { TransitionToState(*stateDatangJalanKaki); }
    void ChangeStateToDatangTurunMobil() { TransitionToState(*stateDatangTurunMobil); }
    void ChangeStateToDatangMasukMall() { TransitionToState(*stateDatangMasukMall); }
    void ChangeStateToKelilingMall() { TransitionToState(*stateKelilingMall); }
    void ChangeStateToSinggahDiToko() { TransitionToState(*stateSinggahDiToko); }
    void ChangeStateToSinggahDiMesinHiburan() { TransitionToState(*stateSinggahDiMesinHiburan); }
    void ChangeStateToJalanKeSudutMall() { TransitionToState(*stateJalanKeSudutMall); }
    void ChangeStateToPindahLantai() { TransitionToState(*statePindahLantai); }
    void ChangeStateToNaikLift() { TransitionToState(*stateNaikLift); }
    void ChangeStateToNaikTangga() { TransitionToState(*stateNaikTangga); }
    void ChangeStateToKeWc() { TransitionToState(*stateKeWc); }
    void ChangeStateToPulangJalanKaki() { TransitionToState(*statePulangJalanKaki); }
    void ChangeStateToPulangNaikMobil() { TransitionToState(*statePulangNaikMobil); }
    void ChangeStateToBelanjaDiToko() { TransitionToState(*stateBelanjaDiToko); }
    // Home by car while the car still exists, else on foot.
    void GoHome();

    // Moving.
    bool SetNpcDestionation(engine::Transform* target);
    bool SetNpcDestionation(engine::Vec3 position);
    bool HasReachedDestination();
    engine::Vec3 RandomNavSphere(engine::Vec3 origin, float dist);
    engine::Vec3 RandomNavSphere(engine::Transform* origin, float dist) {
        return RandomNavSphere(origin ? origin->position() : transform().position(), dist);
    }
    bool SetDestionationRandomNavSphere(engine::Transform* point, float dist);
    void SetAreaMaskAgentToEverything();
    void SetAreaMaskAgentToTokoMask() {}
    void SetLocomotionAnimationSpeed();
    void RandomPickLocomotion();

    void Initialize();
    void RandomGender();
    void CheckLantaiUnlock();
    void CheckPasarTutup();
    int UnlockedFloor() const;

    // Floor and point lookups; null (with an error line) for a floor without an entry.
    engine::Transform* GetPosisiDepanLift();
    engine::Transform* GetPosisiDalamLift();
    void PilihLantaiLiftYangSudahUnlock();
    VarWcPosition* PilihWcDiCurrentLantai();
    // A floor other than currentFloor within the escalator range; none when the range has
    // no other floor. A floor outside the range gives the error line and floor 1.
    std::optional<int> GetRandomFloor(int currentFloor);
    engine::Transform* PilihPosisiAwalNaikTurunTangga(bool naikTangga);
    engine::Transform* PilihPosisiFinalNaikTurunTangga(bool naikTangga, int tujuanLantai);
    void SetCurrentLantaiTrigger(engine::Collider* other);
    void DeteksiTriggerMasukEskalator(engine::Collider* other);
    void DeteksiTriggerKeluarEskalator(engine::Collider* other);
    engine::Transform* GetPosisiKasirDiToko() const;
    const VarListPosisiSudutMall* CornersOf(int floor) const;

    // Visit counters.
    bool IsMaxedVisitToko() const { return static_cast<int>(listVisitedToko.size()) >= maximumSinggahToko; }
    bool IsMaxedVisitMesinHiburan() const {
        return static_cast<int>(listMesinHiburan.size()) >= maximumSinggahMesinHiburan;
    }
    bool NpcSudahCapek() const { return IsMaxedVisitToko() && IsMaxedVisitMesinHiburan(); }

    // Basket.
    const engine::content::Prefab* ActivateRandomKeranjangModel();
    void SpawnKeranjangBelanja();
    void TestSpawnKeranjangDiTangan();

    // Decisions.
    void BerpikirJalanKemana();
    void PindahLantai();
    void DeteksiTokoSekitar(engine::Collider* other);
    void ChanceBelanjaDiToko();
    void TentukanNaikAtauTurunTangga();

    // Routines (started, not awaited).
    engine::Task<bool> TaskMasukKeMall();
    engine::Task<bool> TaskKeRandomSudutLantai();
    engine::Task<bool> TaskMasukWc();
    engine::Task<bool> TaskNaikLift();
    engine::Task<bool> TaskMasukDalamToko();
    engine::Task<bool> TaskDalamTokoMondarMandir();
    engine::Task<bool> TaskDurasiDalamToko();
    engine::Task<bool> TaskPulangJalanKaki();
    engine::Task<bool> TaskFailSafeToKelilingMall();
    engine::Task<bool> TaskFailSafeToPulangJalanKaki();
    engine::Task<bool> TaskFailSafeToPindahLantai();
    engine::Task<bool> TaskNaikTurunTangga();
    engine::Task<bool> TaskPilihManualNaikTurunTangga(int lantaiTujuan);
    engine::Task<bool> TaskBelanjaDiToko();
    engine::Task<bool> TaskPulangNaikMobil();

    // The cancellation sources, one per routine.
    engine::CancellationTokenSource ctsTaskMasukKeMall, ctsKeRandomSudutLantai, ctsTaskLoopRandomNavSphere,
        ctsMenujuKeLift, ctsMasukWc, ctsDalamTokoMondarMandir, ctsTaskDurasiDalamToko, ctsTaskMasukDalamToko,
        ctsTaskPulangJalanKaki, ctsTaskFailSafeToKelilingMall, ctsTaskFailSafeToPulangJalanKaki, ctsTaskNaikTangga,
        ctsTaskBelanjaDiToko, ctsTaskFailSafeToPindahLantai, ctsTaskPulangNaikMobil;

    NpcPengunjungState* currentState = nullptr;
    std::unique_ptr<NpcPengunjungState> stateDatangTurunMobil, stateDatangJalanKaki, stateDatangMasukMall,
        stateKelilingMall, stateJalanKeSudutMall, stateSinggahDiToko, stateSinggahDiMesinHiburan, statePulangJalanKaki,
        statePulangNaikMobil, statePindahLantai, stateNaikLift, stateNaikTangga, stateKeWc, stateBelanjaDiToko;

    // Writes a developer line while isDebugActive is set.
    void DebugLog(const std::string& text) const;
    int DrawInt(int minInclusive, int maxExclusive);
    const ChanceOption* Roll(const engine::content::Asset<ChanceTable>& table);
    // Alive, enabled and not removed: routines of a removed shopper stop here.
    bool Live() const { return !life_.IsCancellationRequested(); }

private:
    // Releases the routine's old source and stores a fresh one, also cancelled on removal.
    engine::CancellationToken Fresh(engine::CancellationTokenSource& source);
    void CancelAll();
    // The buying routine's waits: they end on cancellation of `token` too (true when they
    // did), and end quietly only when the shopper is removed.
    engine::TaskWaitAwaiter WaitArrivalOrCancel(engine::CancellationToken token);
    engine::TaskWaitAwaiter WaitSecondsOrCancel(float seconds, engine::CancellationToken token);

    std::unique_ptr<ShopperAgent> agentDriver_;
    engine::CancellationTokenSource life_;
    bool started_ = false;
};
