/*
 * Keeps a tenant's identity, rent record, places and timers in one object and moves it through a
 * state machine whose states are members of that same object. The usual road runs from the counter
 * line through waiting for acceptance to the room, from there out to the toilet, food stall or
 * laundry and back, and ends in one of the leaving states. States hold no data of their own here:
 * they read and write the tenant's public fields and call its helpers. Waits run beside the frame
 * updates on the cts timers, so a state that starts a wait has to end it when it is left, or the
 * wait could switch the tenant out of a later state.
 */
#pragma once
// One tenant character: walks the navmesh, carries its identity and rent record, knows the
// lines it may join (the counter's, its plot's food stall's, its room's toilet's, its
// plot's laundry's) and runs the tenant state machine. Others change a tenant only through
// its switch operations and Init, InsertRefDiTerimaSewaKos, ExitRent and ExtraRentPrice.
// A tenant that has left the site is destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/content/Asset.h"
#include "engine/physics/Bounds.h"
#include "site/data/RentData.h"
#include "site/data/TenantData.h"
#include "site/kost/IKostTenant.h"
#include "state/npc/NPC.h"
#include "tenants/fsm/FsmState.h"
#include "tenants/fsm/NpcTimer.h"
#include "tenants/npc/TenantStates.h"
#include "tenants/services/PakaianData.h"
#include "tenants/shared/NpcTenantDurationStateSo.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine
class TenantAnimations;
class Loket;
class TenantRandomizer;
class NpcTenantWarung;
class TenantNgantriManager;
class TenantRoom;
class TenantPlot;
class TenantSite;
class TenantStall;
class TenantLaundry;
class TenantWashingMachine;

// A basket design: the prefab keys of the dirty and the clean basket.
struct LaundryKeranjang {
    std::string keranjangBerantakan;
    std::string keranjangRapi;
    template <class V>
    void Visit(V& v) {
        v("keranjangBerantakan", keranjangBerantakan);
        v("keranjangRapi", keranjangRapi);
    }
};

class Tenant : public NPC, public IKostTenant {
public:
    // ---- designer fields ----
    int rentPriceExtraPercentage = 1;
    bool isAlreadyUnlockWc = false;
    int jumlahMaksimalTenantDiWarung = 7;
    int jumlahMaksimalNgantriLaundry = 7;
    // Source of the ranges the states draw their waits from, read through Durations(). In
    // durationRandomPatrolIdleDiKamar, x is the shortest and y the longest time in milliseconds.
    engine::content::Asset<NpcTenantDurationStateSo> durationStateSo{"Default"};
    // The lines know a tenant by this agent, not by the Tenant: joining, leaving and the
    // membership test all pass agent.get(). It has to stay the same object while the tenant stands
    // in a line.
    engine::Ref<engine::NavMeshAgent> agent;
    // Optional: the states test it before playing anything. Its animator is filled in by
    // TenantRandomizer::ChangeSkin, so it follows the model now worn.
    engine::Ref<TenantAnimations> tenantAnimations;
    engine::Ref<TenantRandomizer> SkinRandomizer;
    engine::Ref<NpcTenantWarung> npcTenantWarung;
    std::vector<std::string> nameListMale;
    std::vector<std::string> nameListFemale;
    std::vector<LaundryKeranjang> listKeranjangLaundry;
    engine::Vec3 posisiKeranjangLaundry{0.0f};
    bool isDebugActive = false;

    // Adds the designer fields to those of NPC. The fields declared further down, such as the rent
    // record, the lines and the timers, are not visited here, so a new designer field needs a line
    // of its own.
    template <class V>
    void Visit(V& v) {
        NPC::Visit(v);
        v("rentPriceExtraPercentage", rentPriceExtraPercentage);
        v("isAlreadyUnlockWc", isAlreadyUnlockWc);
        v("jumlahMaksimalTenantDiWarung", jumlahMaksimalTenantDiWarung);
        v("jumlahMaksimalNgantriLaundry", jumlahMaksimalNgantriLaundry);
        v("durationStateSo", durationStateSo);
        v("agent", agent);
        v("tenantAnimations", tenantAnimations);
        v("SkinRandomizer", SkinRandomizer);
        v("npcTenantWarung", npcTenantWarung);
        v("nameListMale", nameListMale);
        v("nameListFemale", nameListFemale);
        v("listKeranjangLaundry", listKeranjangLaundry);
        v("posisiKeranjangLaundry", posisiKeranjangLaundry);
        v("isDebugActive", isDebugActive);
    }

    // ---- identity and rent ----
    std::string nameState = "Null";
    // Gender and ModelIndex must be settled within a frame of the start, because
    // TenantRandomizer::Start then picks the skin from them.
    TenantData tenantData;
    // Shared with whoever else holds the record, so a change made here shows there too. It starts
    // as a fresh record rather than null, as TenantSpecial::Initialize writes straight through it.
    std::shared_ptr<RentData> rentData = std::make_shared<RentData>();
    // While this is null, TenantSpecial::Initialize still lengthens the stay; once it is set, the
    // stay in the record counts as already lengthened.
    engine::Ref<TenantRoom> rentRoom;  // the room the rent record links to
    // Slot 0 is the one who queues, slot 1 the partner who walks beside it. Readers check the size
    // and compare the slot with the tenant itself, since a member of the couple can find itself in
    // the list.
    std::vector<engine::Ref<Tenant>> tenantListCouple;
    bool isCouple = false;
    float startRentTime = 1.0f;
    std::string startRentTimeText = "Null";
    std::string tenantName;
    Gender tenantGender = Gender::Male;
    engine::Ref<TenantSite> kavlingManager;
    // Taken by ChangeSkin from the icon list of the tenant's gender with the same index as the
    // model; an empty icon list leaves the former value.
    std::string CharacterIcon;

    // ---- events ----
    engine::Event<> OnNpcNgantri;
    // Raised on entering stateDiTerimaSewaKos, before the switch to the room state, so listeners
    // run while the tenant is still in the acceptance state.
    engine::Event<> OnNpcMasukSewaKos;
    // Raised on entering stateKeluarSelesaiSewaKos. Being refused, evicted or tired of queueing
    // does not raise it.
    engine::Event<> OnNpcKeluarSewaKos;

    // ---- places ----
    engine::Ref<engine::Transform> kamarNpc;
    // Without it the front-of-room state falls straight back to the room state. The partner of a
    // couple uses it as its place too, 1.1 units aside on x.
    engine::Ref<engine::Transform> depanKamarNpc;
    // Where refused, evicted and tired tenants walk to. A tenant whose stay is over comes here
    // only when its plot has no kick target point.
    engine::Ref<engine::Transform> keluarDaerah;
    bool hasInnerArea = false;
    engine::Bounds batasAreaDalamKos;
    // Serves both as the counter's line and as the point the tenant turns to when it waits for
    // acceptance.
    engine::Ref<TenantNgantriManager> posLoketNgantriManager;
    engine::Ref<TenantNgantriManager> wcNgantriManager;
    // Must be set before stateNgantriJajanDiWarung is entered, which joins this line without a
    // test.
    engine::Ref<TenantNgantriManager> warungNgantriManager;
    engine::Ref<TenantStall> warung;

    // ---- room life bookkeeping ----
    bool udahSampaiDiKamarKos = false;
    int sameStateIdleKos = 0;
    // Both counters go back to 0 on a trip to the stall or the laundry; a trip to the toilet
    // clears this one alone.
    int sameStateIdleDepanKos = 0;
    // Set by stateKamarBerantakan and left set when that state ends.
    bool isKamarBerantakan = false;
    bool isAgentMove = false;
    bool isOutdoor = false;  // counted in the outdoor cap right now

    // ---- laundry ----
    PakaianData pakaianData;
    // Cleared when check-in starts and read when it ends: if set, a machine has been handed over
    // and must be either used next or freed.
    bool isDiTerimaLaundry = false;
    engine::Ref<TenantWashingMachine> currentMesinCuci;
    int currentKeranjang = -1;
    // Its presence is what CarriesBasket reports, and with it the room state picks the laundry
    // walk for the way home.
    engine::Ref<engine::GameObject> objKeranjangLaundry;
    engine::Ref<engine::Transform> SpineTransform;

    // ---- remaining-time fields (milliseconds) ----
    float remaininTimeIdleKosChangeToRandom = 0, remaininTimeRandomPatrolIdleDiKamar = 0, remaininTimeIdleDepanKos = 0,
          remaininTimeDiDalamWc = 0, remaininTimeWarungTransaksi = 0, totalTimeWarungTransaksi = 0,
          remaininTimeLaundryTransaksi = 0, totalTimeLaundryTransaksi = 0, remaininTimeNgantriLoket = 0,
          remainingForceTimeNgantriLoket = 0, remaininTimeMencuciSendiri = 0, totalTimeMencuciSendiri = 0;

    // ---- timers, one per run that can be waiting ----
    griya::npc::NpcTimer ctsRandomStateWhenIdleInKosan, ctsRandomPatrolIdleInKosan, ctsStateDepanKamarKos,
        ctsDelayInsideWc, ctsDelayNgantriWarung, ctsDelayCapekNgantriWarung, ctsDelayCouple2NgantriLoket,
        ctsDelayMenungguPesananWarung, ctsDelayAntriLoket, ctsCapekAntriLoket, ctsMenungguAcceptDiLoket,
        ctsForceTimeNgantriLoket, ctsDiTolakSewaKos, ctsTenantDiUsir, ctsExitArea, ctsExitLimit, ctsForceExit,
        ctsDelayRandomArea, ctsDelayCapekNgantriLaundry, ctsDelayMenungguAntrianLaundry, ctsDelayLaundryCheckin,
        ctsDelayLaundryCheckinAccept, ctsDelayMencuciSendiri, ctsInsertVar;

    // ---- lifecycle ----
    bool isTenantDisable = false;
    bool isDisableFromManager = false;

    // ---- states ----
    TenantStateAntriLoket stateAntriLoket;
    TenantStateMenungguAcceptDiLoket stateMenungguAcceptDiLoket;
    TenantStateDiTerimaSewaKos stateDiTerimaSewaKos;
    TenantStateDiTolakSewaKosan stateDiTolakSewaKosan;
    TenantStateCapekNgantriPergi stateCapekNgantriPergi;
    TenantStateIdleDiRuanganKosan stateIdleDiRuanganKosan;
    TenantStateDudukDiDepanPintuKos stateDudukDiDepanPintuKos;
    TenantStateNgantriJajanDiWarung stateNgantriJajanDiWarung;
    TenantStatePergiKeWc statePergiKeWc;
    TenantStateDiUsir stateDiUsir;
    TenantStateKeluarSelesaiSewaKos stateKeluarSelesaiSewaKos;
    TenantStateCoupleIkutNgantri stateCoupleIkutNgantri;
    TenantStateMenungguBeliDiWarung stateMenungguBeliDiWarung;
    TenantStateKamarBerantakan stateKamarBerantakan;
    TenantStateMenujuLaundry stateMenujuLaundry;
    TenantStateLaundryCuciSendiri stateLaundryCuciSendiri;
    TenantStateLaundryCheckin stateLaundryCheckin;
    // Declared after the states it points to, so it is destroyed before them. There is one object
    // of each state per tenant, which makes comparing addresses enough to tell which state is
    // current or next.
    griya::npc::StateMachine<Tenant> fsm;

    // Compare the result with the address of a state member, as in CurrentState() == &stateDiUsir.
    FsmBaseNpcTenant* CurrentState() const { return fsm.currentState; }

    // ---- frame hooks ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // ---- switches ----
    void TransitionToState(FsmBaseNpcTenant& state) { fsm.TransitionToState(*this, state); }
    void ChangeStateToAntriLoket();
    // Switches written inline go to the state machine without any check, so the caller answers for
    // what the state needs. Those defined elsewhere are ordinary members to be read at their
    // definition.
    void ChangeStateToMenungguAcceptDiLoket() { TransitionToState(stateMenungguAcceptDiLoket); }
    void ChangeStateToDiTerimaSewaKos() { TransitionToState(stateDiTerimaSewaKos); }
    void ChangeStateToDiTolakSewaKosan() { TransitionToState(stateDiTolakSewaKosan); }
    void ChangeStateToCapekNgantriPergi() { TransitionToState(stateCapekNgantriPergi); }
    void ChangeStateToIdleDiRuanganKosan() { TransitionToState(stateIdleDiRuanganKosan); }
    void ChangeStateToDudukDiDepanPintuKos() { TransitionToState(stateDudukDiDepanPintuKos); }
    void ChangeStateToNgantriJajanDiWarung();
    void ChangeStateToPergiKeWc();
    void ChangeStateTostateDiUsir() { TransitionToState(stateDiUsir); }
    void ChangeStateTostateKeluarSelesaiSewaKos() { TransitionToState(stateKeluarSelesaiSewaKos); }
    void ChangeStateToStateCoupleIkutNgantri() { TransitionToState(stateCoupleIkutNgantri); }
    void ChangeStateToMenungguBeliDiWarung() { TransitionToState(stateMenungguBeliDiWarung); }
    void ChangeStateToKamarBerantakan() { TransitionToState(stateKamarBerantakan); }
    void ChangeStateToMenujuLaundry();
    void ChangeStateToLaundryCuciSendiri() { TransitionToState(stateLaundryCuciSendiri); }
    void ChangeStateToLaundryCheckin() { TransitionToState(stateLaundryCheckin); }

    // ---- operations others call ----
    void GenerateNewData(bool isMale, TenantSite* site);
    void GenerateTenantData(bool isMale);
    void RandomDurationStartRent();
    void GenerateRentData();
    void Init(const TenantData& data, std::shared_ptr<RentData> rent, TenantRoom* room);
    void InsertRefDiTerimaSewaKos(std::shared_ptr<RentData> rent, TenantRoom* room);
    // Leaves at the end of the rent, once per stay.
    void ExitRent() override;
    int ExtraRentPrice(int price) const override;
    const engine::Object& TenantObject() const override { return *this; }
    const TenantData& RentTenantData() const override { return tenantData; }
    // False without a record. For a tenant fresh from the spawner the flag is set by TenantSpecial
    // about a second after its start, so an earlier call can still get false.
    bool IsTenantSpecial() const override { return rentData && rentData->IsTenantSpecial; }
    float GetCurrentRemainingTimeFromKost() const;
    void ToggleVisual(bool show);

    // The stay text of a number of hours ("1 Hari 6 Jam").
    static std::string StayText(int hours);

    // ---- helpers of the states ----
    const NpcTenantDurationStateSo& Durations() const;
    // Polled by the counter states: patience in the line, the partner's arrival and reporting to
    // the counter all hang on it.
    bool HasReachedDestination();
    void SetNpcDestionation(engine::Vec3 position);
    bool SetNpcDestionation(engine::Transform* target);
    // The offset keeps two tenants off the same spot; the room state passes 1.1 on x for the
    // partner of a couple.
    bool SetNpcDestionation(engine::Transform* target, engine::Vec3 offset);
    void SetLocomotionAnimationSpeed();
    void RandomPickLocomotion();
    int RandomPickAnimasiDepanKosI();
    // Called on entering the stall line and the walk to the laundry, so the counts start afresh
    // after such a trip.
    void ResetSameStatsCount() {
        sameStateIdleDepanKos = 0;
        sameStateIdleKos = 0;
    }
    void SetActiveMeshNpc(bool value);
    void Log(const std::string& line) const;
    void LookAt(engine::Vec3 point);
    // Token handed to each timer restart in the states. The waits hold a bare Tenant pointer, so
    // they must end when the tenant is destroyed; a wait started without this token could touch a
    // dead tenant.
    engine::CancellationToken TimerLife() { return destroyCancellationToken(); }

    // counter road
    bool NgantriDiAntrianLoket();
    // Polled while queueing; the first true moves the tenant on to waiting for acceptance.
    bool CheckNpcAntrianPertama() const;
    // Called on slot 0 of the couple once the partner has arrived beside it.
    void Tenant2Menghadaploket();
    // Can be null, so test the result before use.
    Loket* CurrentLoket() const;
    bool IsLoketTutup() const;
    // Called on entering the room, front-of-room, toilet, stall and laundry states. The final
    // leaving state cancels ctsForceExit, because by then the stay is over.
    void ForceTenantToExit();
    void DelayNpcExitArea();
    // Second limit beside DelayNpcExitArea for a tenant whose stay is over; that state cancels
    // ctsExitArea and ctsExitLimit together when it is left.
    void DelayNpcExitAreaForceTimer();
    // Leaves the site for good: off the lines and the list, then destroyed after the frame.
    void FinishAndLeave();

    // outdoor cap
    void MarkOutdoor();
    // Counterpart of MarkOutdoor. The toilet, stall and laundry states mark the tenant; the room
    // state and the final leaving state clear it. A new outing state has to keep this pairing, or
    // the cap would count wrongly.
    void ClearOutdoor();

    // room life
    void RandomStateWhenIdleInKosan();
    void RandomDurationRandomMovement(int msMin, int msMax);
    void RandomMovementM(float distanceMovement, int maxRetries);
    void DelayRandomArea();
    void RandomStateWhenIdleDepanKosan();
    // False sends the tenant back to its room; DelayNpcInsideWc is started only after a true.
    bool NgantriDiAntrianWc();
    bool CheckNpcInsideWc() const;
    bool CheckUdahAdaWcDiKamar() const;
    void DelayNpcInsideWc();
    // Uses the same range as the room state. The casts drop fractions, so a range of 1500.7 to
    // 4000.2 becomes 1500 to 4000 ms.
    void TestPatrol() { RandomDurationRandomMovement(static_cast<int>(Durations().durationRandomPatrolIdleDiKamar.x),
                                                     static_cast<int>(Durations().durationRandomPatrolIdleDiKamar.y)); }
    // Can be null, so callers test it before asking for a place on the plot.
    TenantPlot* Plot() const;

    // food stall
    bool CheckNpcInFrontWarung() const;
    void MenghadapKeWarung();
    void DelayNpcNgantriWarung();
    void DelayNpcCapekNgantriWarung();
    void DelayNpcMenungguPesananWarung();
    void KeluarAntrianWarung();

    // laundry
    TenantLaundry* laundry() const;
    TenantNgantriManager* laundryNgantriManager() const;
    void GeneratePakaianData();
    // Only records the acceptance; the machine and the next state are handled elsewhere. Check-in
    // resets the flag on entry so that an acceptance from an earlier visit does not count again.
    void DiTerimaLaundry() { isDiTerimaLaundry = true; }
    void ResetDiTerimaLaundry() { isDiTerimaLaundry = false; }
    void AddAgentToAntrianLaundry();
    void AturUrutanAntrianLaundry();
    // Called by the room, toilet, stall and final leaving states without asking whether the tenant
    // is queued at all.
    void KeluarAntrianLaundry();
    bool CheckNpcInFrontLoketLandry() const;
    void MenghadapKeLaundry();
    void MenghadapKeMesinCuci();
    void JalanKeMesinCuci();
    // Called when washing ends in any way, and when check-in ends after an acceptance without
    // going on to wash.
    void ResetPemakaianMesinCuci();
    void SpawnKeranjangLaundryKotor();
    void SpawnKeranjangLaundryBersih();
    void GetRandomKeranjangLaundry();
    void SetActiveTasLaundry(bool value);
    void DestroyKeranjangLaundryObj();
    bool CarriesBasket() const { return static_cast<bool>(objKeranjangLaundry); }
    void DelayCapekNgantriLaundry();
    void DelayMenungguAntrianLaundry();
    void DelayCapekLaundryCheckin();
    void DelayDiTerimaLaundryCheckin();
    void DelayMencuciDiMesinCuci();

private:
    void SpawnKeranjang(const std::string& prefabKey, const char* fallbackName);
    void TakeRoomPlaces(TenantRoom* room);
};
