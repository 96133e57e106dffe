/*
 * Runs one tenant's life: drawing identity and rent, lining up at the counter, living in the room,
 * visiting the toilet, stall and laundry, and leaving. The state machine fsm is fed by the engine
 * callbacks, while timed steps are coroutines that wait for arrival, a queue place or a countdown
 * and then request the next state. Each coroutine runs on its own cts timer, so a patience timer
 * and a walk can run side by side. Places and queues come from the rented room, so TakeRoomPlaces
 * has to run before the room-life methods find anything to visit. Most trips end back in
 * ChangeStateToIdleDiRuanganKosan, which also serves as the fallback when a destination is closed,
 * full or absent.
 */
#include "tenants/npc/Tenant.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/NpcTenantWarung.h"
#include "tenants/npc/TenantAnimations.h"
#include "tenants/npc/TenantRandomizer.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/services/TenantPlaces.h"
#include "tenants/shared/TenantRegistries.h"

GRIYA_COMPONENT(Tenant);

using engine::CancellationToken;
using engine::Task;
using griya::npc::Countdown;
using griya::npc::DrawMilliseconds;

namespace {

// Default-constructed durations for a tenant without a duration asset. The static local lives
// until the program ends, so Durations() can hand out a reference to it.
const NpcTenantDurationStateSo& FallbackDurations() {
    static const NpcTenantDurationStateSo d;
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// lifecycle

void Tenant::Awake() {
    NPC::Awake();
    // Entry 0 is the tenant itself, and entry 1, when there is one, is the companion that
    // Tenant2Menghadaploket turns. A list filled beforehand is left alone.
    if (tenantListCouple.empty()) tenantListCouple.emplace_back(this);
    // These lookups fill only empty references, so one assigned beforehand wins. Any of them may
    // still be null afterwards, which is why later code tests them before use.
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!tenantAnimations) tenantAnimations = GetComponent<TenantAnimations>();
    if (!SkinRandomizer) SkinRandomizer = GetComponent<TenantRandomizer>();
    if (!npcTenantWarung) npcTenantWarung = GetComponent<NpcTenantWarung>();
}

// Refreshes the scene-wide references, then resumes a tenant that OnDisable had switched off. On
// the very first enable isTenantDisable decides whether there is anything to resume.
void Tenant::OnEnable() {
    if (Loket* l = LoketVariable::Current().value.get()) posLoketNgantriManager = l->ngantriManager;
    keluarDaerah = ExitAreaVariable::Current().exitPosition;
    if (isTenantDisable) {
        isTenantDisable = false;
        // The remaining time also reads 0 when there is no rent data or no room, so a tenant
        // without a room takes the second branch, just like one whose rent has run out.
        if (GetCurrentRemainingTimeFromKost() > 0.0f) ChangeStateToIdleDiRuanganKosan();
        else ChangeStateToCapekNgantriPergi();
    }
    isDisableFromManager = false;
    // Joins the scene list a second later, unless it was switched off meanwhile.
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        // The tenant and the token are passed as arguments because a coroutine copies its
        // parameters into its frame. Captures would live in the temporary lambda, which is gone
        // after this statement while the coroutine is still waiting. The other timed methods here
        // follow the same pattern.
        co_await engine::Delay(1000, token);
        if (!t->isActiveAndEnabled()) co_return false;
        auto& list = VarListTenant::Current();
        // Checking first keeps the tenant from being listed twice when it is enabled again while
        // still in the list.
        if (!list.Contains(t)) list.tenantList.emplace_back(t);
        co_return true;
    }(this, ctsInsertVar.Restart(TimerLife()))
        .Forget();
}

// Stops the timers that could move the tenant on while it is off, and gives up its laundry and
// stall places so that the lines can advance without it.
void Tenant::OnDisable() {
    ctsRandomStateWhenIdleInKosan.Cancel();
    ctsDelayInsideWc.Cancel();
    ctsDelayNgantriWarung.Cancel();
    // isDisableFromManager keeps the tenant in the scene list through this switch-off; OnEnable
    // clears the flag again. The runtime check covers shutdown, when there may be no current
    // runtime to hold the list.
    if (!isDisableFromManager && engine::Runtime::HasCurrent()) VarListTenant::Current().Remove(this);
    isTenantDisable = true;
    ctsForceExit.Cancel();
    ctsInsertVar.Cancel();
    KeluarAntrianLaundry();
    KeluarAntrianWarung();
}

// Returns the outdoor slot first, so a tenant destroyed outside does not keep counting against the
// limit. The list removal ignores isDisableFromManager, since a destroyed tenant must not stay
// listed. The base class cleans up last.
void Tenant::OnDestroy() {
    ClearOutdoor();
    if (engine::Runtime::HasCurrent()) VarListTenant::Current().Remove(this);
    NPC::OnDestroy();
}

void Tenant::Update() {
    // TakeRoomPlaces clears warung whenever the room changes; the stall is looked up again here
    // from the new queue manager.
    if (warungNgantriManager && !warung) warung = warungNgantriManager->GetComponent<TenantStall>();
    fsm.Update(*this);
}

void Tenant::FixedUpdate() { fsm.FixedUpdate(*this); }

void Tenant::OnTriggerEnter(engine::Collider* other) { fsm.Trigger(*this, other); }

// ---------------------------------------------------------------------------------------------
// identity and rent

void Tenant::GenerateNewData(bool isMale, TenantSite* site) {
    kavlingManager = site;
    RandomDurationStartRent();
    GenerateTenantData(isMale);
    GenerateRentData();
}

void Tenant::GenerateTenantData(bool isMale) {
    tenantGender = isMale ? Gender::Male : Gender::Female;
    const auto& names = isMale ? nameListMale : nameListFemale;
    // Using the draw as an index relies on Range leaving out its upper bound. An empty name list
    // gives an empty name instead of an index into nothing.
    tenantName = names.empty() ? std::string() : names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    int models = 0;
    // The model index is counted against the skin list of the same gender, so ModelIndex only
    // makes sense together with tenantData.Gender.
    if (SkinRandomizer) models = static_cast<int>((isMale ? SkinRandomizer->MaleSkins : SkinRandomizer->FemaleSkins).size());
    tenantData.ModelIndex = engine::Random::Range(0, models);
    tenantData.Gender = tenantGender;
    tenantData.Name = tenantName;
}

// Leaves out a part that is zero, except that a stay under one day always shows its hours: 30
// gives "1 Hari 6 Jam", 48 gives "2 Hari", and 0 gives "0 Jam".
std::string Tenant::StayText(int hours) {
    const int d = hours / 24;
    const int h = hours % 24;
    if (d >= 1 && h >= 1) return std::to_string(d) + " Hari " + std::to_string(h) + " Jam";
    if (d >= 1) return std::to_string(d) + " Hari";
    return std::to_string(h) + " Jam";
}

// Picks the length of stay from the number of unlocked rooms on the whole site, so larger sites
// draw longer stays. Null plots are skipped, and a missing site counts as 0 rooms, which falls
// into the branch for up to 10 rooms.
void Tenant::RandomDurationStartRent() {
    int rooms = 0;
    if (kavlingManager)
        for (TenantPlot* p : kavlingManager->Kavlings())
            if (p) rooms += p->UnlockedCount();
    using engine::Random;
    int hours = 0;
    // Every row reads as an inclusive range of whole hours.
    if (rooms == 1) {
        hours = Random::Range(2, 12);
    } else if (rooms <= 10) {
        const float r = Random::Value();
        // Three draws in four take the shorter row: with 8 rooms, r = 0.6 picks from the row
        // starting at 5 hours and r = 0.8 from the one starting at 24.
        hours = r < 0.75f ? Random::Range(5, 24) : Random::Range(24, 48);
    } else if (rooms <= 20) {
        const float r = Random::Value();
        // The thresholds are cumulative, giving shares of a quarter, a half and a quarter. With 15
        // rooms, r = 0.5 lands in the middle row, and a draw of 2 there becomes 48 hours. The last
        // two rows always give whole days.
        if (r < 0.25f) hours = Random::Range(12, 24);
        else if (r < 0.75f) hours = 24 * Random::Range(1, 3);
        else hours = 24 * Random::Range(4, 8);
    } else {
        const float r = Random::Value();
        hours = r < 0.5f ? 24 * Random::Range(2, 7) : 24 * Random::Range(7, 14);
    }
    // Rent time is kept in days, so 36 hours become 1.5; the text is made from the whole hours and
    // so carries no rounding from the division.
    startRentTime = static_cast<float>(hours) / 24.0f;
    startRentTimeText = StayText(hours);
}

// Starts the rent with all of its time left. It needs rentData to exist already, and it appends a
// tenant on each call, so calling it twice for one rent lists the tenant twice.
void Tenant::GenerateRentData() {
    rentData->TotalRentTime = startRentTime;
    rentData->RemainingRentTime = startRentTime;
    rentData->Tenants.push_back(tenantData);
}

// Single place where everything that depends on the room is set: queues, walking points, patrol
// area and exit. Both callers put the new rentData in place first, because the room's site entry
// is written into it here.
void Tenant::TakeRoomPlaces(TenantRoom* room) {
    rentRoom = room;
    // With no room only rentRoom changes. That alone makes Plot(), and with it the laundry
    // lookups, return null.
    if (!room) return;
    rentData->Kost = room->SiteRoom();
    hasInnerArea = room->InnerArea(batasAreaDalamKos);
    TenantPlot* plot = room->Kavling();
    warungNgantriManager = plot ? plot->Warung() : nullptr;
    // The cached stall belongs to the previous queue manager, so it is dropped and looked up again
    // on demand.
    warung = nullptr;
    wcNgantriManager = room->Toilet();
    kamarNpc = room->InnerPoint();
    depanKamarNpc = room->OuterPoint();
    // Without a kick target, the exit stays at the position OnEnable took from ExitAreaVariable.
    if (plot && plot->KickTargetPoint()) keluarDaerah = plot->KickTargetPoint();
}

// Attaches rent and room without touching identity, position or state, unlike Init. A null rent
// keeps the current one.
void Tenant::InsertRefDiTerimaSewaKos(std::shared_ptr<RentData> rent, TenantRoom* room) {
    if (rent) rentData = std::move(rent);
    TakeRoomPlaces(room);
}

// Puts a tenant with known data straight into a room. Position and places are set before the state
// change, because the idle state starts from them.
void Tenant::Init(const TenantData& data, std::shared_ptr<RentData> rent, TenantRoom* room) {
    if (room && room->TenantSpawnPoint()) {
        const engine::Vec3 p = room->TenantSpawnPoint()->position();
        // An agent standing on the navmesh has to be moved through Warp so that its own position
        // follows; otherwise setting the transform is all that can be done.
        if (agent && agent->isOnNavMesh()) agent->Warp(p);
        else transform().SetPosition(p);
    }
    tenantData = data;
    tenantName = data.Name;
    tenantGender = data.Gender;
    if (rent) rentData = std::move(rent);
    TakeRoomPlaces(room);
    ChangeStateToIdleDiRuanganKosan();
}

void Tenant::ExitRent() {
    if (fsm.currentState == &stateKeluarSelesaiSewaKos) return;  // already on its way out
    ChangeStateTostateKeluarSelesaiSewaKos();
}

int Tenant::ExtraRentPrice(int price) const {
    // The product is formed in 64 bits, so a high price times the percentage cannot overflow int.
    // Integer division drops the fraction: a price of 999 at 10 percent adds 99 and returns 1098.
    const long long surcharge = static_cast<long long>(price) * rentPriceExtraPercentage / 100;
    return static_cast<int>(price + surcharge);
}

// Reads the time from the room and not from rentData, which is only tested for presence. Callers
// treat 0 as rent that has ended, and a tenant without a room reads the same.
float Tenant::GetCurrentRemainingTimeFromKost() const {
    if (!rentData || !rentRoom) return 0.0f;
    return rentRoom->GetRentTimeRemaining();
}

void Tenant::ToggleVisual(bool show) {
    if (SkinRandomizer) SkinRandomizer->ToggleVisual(show);
}

// ---------------------------------------------------------------------------------------------
// movement and animation

const NpcTenantDurationStateSo& Tenant::Durations() const {
    const NpcTenantDurationStateSo* d = durationStateSo.get();
    return d ? *d : FallbackDurations();
}

void Tenant::Log(const std::string& line) const {
    if (isDebugActive) engine::Log::Info(line);
}

// A tenant's agent is never switched off while he walks: the arrival ignores the switch.
constexpr NPC::WalkRule kTenantWalk{.agentMustBeOn = false};

bool Tenant::HasReachedDestination() {
    // Called as the condition in most of the waits below, so it is evaluated repeatedly.
    // isAgentMove takes part in the result, which is why those methods set it to true before they
    // start waiting.
    const Arrival a = Arrive(NavNpcAgent(agent.get()), isAgentMove, kTenantWalk);
    if (a >= Arrival::OnTheWay && isDebugActive) Log(ArrivalLine(a));  // no text made per frame otherwise
    return a == Arrival::Arrived;
}

// Gives the agent a target without marking it as moving. A caller that then waits for arrival has
// to set isAgentMove itself, as JalanKeMesinCuci does.
void Tenant::SetNpcDestionation(engine::Vec3 position) {
    NavNpcAgent a(agent.get());
    Walk(a, position, isAgentMove, {.agentMustBeOn = false, .markMoving = false});
}

bool Tenant::SetNpcDestionation(engine::Transform* target) {
    return target && SetNpcDestionation(target, engine::Vec3(0.0f));
}

// True only if the walk was accepted and the tenant already counts as arrived. False therefore
// also covers a tenant that has just set off, not only a missing target.
bool Tenant::SetNpcDestionation(engine::Transform* target, engine::Vec3 offset) {
    NavNpcAgent a(agent.get());
    return target && Walk(a, target->position() + offset, isAgentMove, kTenantWalk) && HasReachedDestination();
}

void Tenant::SetLocomotionAnimationSpeed() { UpdateLocomotionBlend(agent.get(), tenantAnimations.get()); }

void Tenant::RandomPickLocomotion() {
    const int n = engine::Random::Range(1, 4);
    if (!tenantAnimations) return;
    if (n == 1) tenantAnimations->AnimationLocomotion1();
    else if (n == 2) tenantAnimations->AnimationLocomotion2();
    else tenantAnimations->AnimationLocomotion3();
}

// The number is drawn before the animation component is checked, so the return value is valid even
// when nothing can be played. Draws outside 1 to 6 share the last animation.
int Tenant::RandomPickAnimasiDepanKosI() {
    const int n = engine::Random::Range(1, 8);
    if (TenantAnimations* a = tenantAnimations.get()) {
        switch (n) {
            case 1: a->AnimationDepanKosDance1(); break;
            case 2: a->AnimationDepanKosPushUpLompat(); break;
            case 3: a->AnimationDepanKosDudukDiLantai(); break;
            case 4: a->AnimationDepanKosRapping(); break;
            case 5: a->AnimationDepanKosSitUp(); break;
            case 6: a->AnimationDepanKosDance2(); break;
            default: a->AnimationDepanKosLompatLompat(); break;
        }
    }
    return n;
}

// Switches only the first child, so the tenant's own object stays active and its coroutines keep
// running. Switching off the whole object would go through OnDisable and cancel the very timer
// that is meant to show the tenant again.
void Tenant::SetActiveMeshNpc(bool value) {
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(value);
}

void Tenant::LookAt(engine::Vec3 point) {
    transform().SetRotation(NPC::LevelLookRotation(transform().position(), point, transform().rotation()));
}

// isOutdoor pairs this with ClearOutdoor: however often either is called, one tenant adds at most
// one to the shared count and takes back only what it added.
void Tenant::MarkOutdoor() {
    if (isOutdoor) return;
    isOutdoor = true;
    TenantOutdoorLimit::Current().AddOutdoorTenant();
}

void Tenant::ClearOutdoor() {
    if (!isOutdoor) return;
    isOutdoor = false;
    if (engine::Runtime::HasCurrent()) TenantOutdoorLimit::Current().DecreaseOutdoorTenant();
}

// ---------------------------------------------------------------------------------------------
// counter road

Loket* Tenant::CurrentLoket() const { return LoketVariable::Current().value.get(); }

// With no counter in the scene this reads as not closed.
bool Tenant::IsLoketTutup() const {
    Loket* l = CurrentLoket();
    return l && l->isLoketTutup;
}

void Tenant::ChangeStateToAntriLoket() {
    if (tenantAnimations) tenantAnimations->AnimationLocomotion1();
    TransitionToState(stateAntriLoket);
}

// The agent joins before the line is arranged, so that LineUpAgents already has a place for it.
// The result is read back from the line and not assumed.
bool Tenant::NgantriDiAntrianLoket() {
    if (!posLoketNgantriManager) return false;
    posLoketNgantriManager->AddAgentToList(agent.get());
    posLoketNgantriManager->LineUpAgents();
    isAgentMove = true;
    return posLoketNgantriManager->IsCointainTenant(agent.get());
}

// Order index 0 is the head of a line; the toilet, stall and laundry checks use the same rule.
bool Tenant::CheckNpcAntrianPertama() const {
    return posLoketNgantriManager && agent && posLoketNgantriManager->GetAgentOrderIndex(agent.get()) == 0;
}

void Tenant::Tenant2Menghadaploket() {
    if (tenantListCouple.size() < 2 || !tenantListCouple[1] || !posLoketNgantriManager ||
        !posLoketNgantriManager->posisiMenghadap)
        return;
    tenantListCouple[1]->LookAt(posLoketNgantriManager->posisiMenghadap->position());
}

// Shared end of DelayNpcExitArea and DelayNpcExitAreaForceTimer. The object is hidden first, so
// the tenant is no longer seen even if the destruction itself takes effect later.
void Tenant::FinishAndLeave() {
    gameObject().SetActive(false);
    engine::Runtime::Current().Destroy(&gameObject());
}

void Tenant::DelayNpcExitArea() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        t->FinishAndLeave();
        co_return true;
    }(this, ctsExitArea.Restart(TimerLife()))
        .Forget();
}

// Upper limit for leaving: after 20 seconds the tenant is removed even if it never reaches the
// exit. It has its own timer, so it can run next to DelayNpcExitArea, and whichever finishes first
// removes the tenant.
void Tenant::DelayNpcExitAreaForceTimer() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::Delay(20000, token);
        t->FinishAndLeave();
        co_return true;
    }(this, ctsExitLimit.Restart(TimerLife()))
        .Forget();
}

// Waits 5 seconds, then until the rent has run out, and sends the tenant off. A tenant without a
// room reads 0 remaining and so leaves once the 5 seconds are over.
void Tenant::ForceTenantToExit() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::Delay(5000, token);
        co_await engine::WaitUntil([t] { return t->GetCurrentRemainingTimeFromKost() <= 0.0f; }, token);
        // The time is read again before acting, so a rent that has gained time by now does not
        // end.
        if (t->GetCurrentRemainingTimeFromKost() > 0.0f) co_return false;
        t->ExitRent();
        co_return true;
    }(this, ctsForceExit.Restart(TimerLife()))
        .Forget();
}

// ---------------------------------------------------------------------------------------------
// room life

TenantPlot* Tenant::Plot() const { return rentRoom ? rentRoom->Kavling() : nullptr; }

// One stay in the room: walk in, disappear for a drawn time, reappear and choose what to do next.
// An outing that is not possible enters the idle state again.
void Tenant::RandomStateWhenIdleInKosan() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        const int d = DrawMilliseconds(t->Durations().durationIdleKosChangeToRandom);
        // Stores the drawn length once; this wait is a plain delay, so the value does not count
        // down here.
        t->remaininTimeIdleKosChangeToRandom = static_cast<float>(d);
        t->isAgentMove = true;
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        // The laundry basket is carried all the way home and removed only on arrival.
        t->DestroyKeranjangLaundryObj();
        // Releases RandomDurationRandomMovement, which waits for this flag before it starts its
        // countdown.
        t->udahSampaiDiKamarKos = true;
        t->SetActiveMeshNpc(false);
        co_await engine::Delay(d, token);
        t->SetActiveMeshNpc(true);
        const int r = engine::Random::Range(1, 6);
        TenantOutdoorLimit& cap = TenantOutdoorLimit::Current();
        // Read after the stay, so the choice follows the outdoor count at this moment and not the
        // one from when the tenant came in.
        const bool allows = cap.CheckCanGoOutdoor();
        // Asks the limit again once the state change has been made and calls the tenant back if
        // nobody more may go out.
        auto secondTest = [t, &cap] {
            if (!cap.CheckCanGoOutdoor()) t->ChangeStateToIdleDiRuanganKosan();
        };
        switch (r) {
            case 1:
                // Three refusals on this branch are enough to close it: each one raises
                // sameStateIdleDepanKos, and from 3 on the draw leads to the room even when the
                // limit allows going out.
                if (allows && t->sameStateIdleDepanKos < 3) {
                    if (t->warungNgantriManager) {
                        t->ChangeStateToNgantriJajanDiWarung();
                        co_return true;  // this outcome logs nothing
                    }
                    t->ChangeStateToIdleDiRuanganKosan();
                } else {
                    ++t->sameStateIdleDepanKos;
                    t->ChangeStateToIdleDiRuanganKosan();
                }
                break;
            case 2:
                if (allows) t->ChangeStateToDudukDiDepanPintuKos();
                else t->ChangeStateToIdleDiRuanganKosan();
                break;
            case 3:
                if (allows) {
                    // This call checks the stall itself and may already have sent the tenant back
                    // to the room.
                    t->ChangeStateToNgantriJajanDiWarung();
                    secondTest();
                } else {
                    t->ChangeStateToIdleDiRuanganKosan();
                }
                break;
            case 4:
                if (allows) {
                    if (t->isAlreadyUnlockWc) t->ChangeStateToNgantriJajanDiWarung();
                    else t->ChangeStateToPergiKeWc();
                    secondTest();
                } else {
                    t->ChangeStateToIdleDiRuanganKosan();
                }
                break;
            default:
                if (allows) {
                    TenantLaundry* l = t->laundry();
                    if (l && l->Unlocked() && l->IsOpen()) t->ChangeStateToMenujuLaundry();
                    else t->ChangeStateToIdleDiRuanganKosan();
                    secondTest();
                } else {
                    t->ChangeStateToIdleDiRuanganKosan();
                }
                break;
        }
        t->Log("RandomStateWhenIdleInKosan change to state = " + std::to_string(r));
        co_return true;
    }(this, ctsRandomStateWhenIdleInKosan.Restart(TimerLife()))
        .Forget();
}

// Repeating patrol inside the room: wait for arrival, count down the drawn time, take a random
// step, then start over with a fresh range from Durations(). msMin and msMax only shape the first
// round.
void Tenant::RandomDurationRandomMovement(int msMin, int msMax) {
    [](Tenant* t, int lo, int hi, CancellationToken token, CancellationToken idleToken) -> Task<bool> {
        const int d = engine::Random::Range(lo, hi);
        t->remaininTimeRandomPatrolIdleDiKamar = static_cast<float>(d);
        // This wait follows the idle timer's token while the countdown follows the patrol's own.
        // RandomStateWhenIdleInKosan should therefore be started first, because the token is taken
        // when this method is called.
        co_await engine::WaitUntil([t] { return t->udahSampaiDiKamarKos; }, idleToken);
        auto run = Countdown(static_cast<float>(d), &t->remaininTimeRandomPatrolIdleDiKamar, token);
        if (!co_await run) co_return false;
        t->RandomMovementM(4.0f, 10);
        t->isAgentMove = true;
        const engine::Vec2 range = t->Durations().durationRandomPatrolIdleDiKamar;
        // Starting the next round restarts the timer whose token this run holds, so nothing but
        // the return may follow it.
        t->RandomDurationRandomMovement(static_cast<int>(range.x), static_cast<int>(range.y));
        co_return true;
    }(this, msMin, msMax, ctsRandomPatrolIdleInKosan.Restart(TimerLife()), ctsRandomStateWhenIdleInKosan.Token())
        .Forget();
}

// Tries up to maxRetries random points within distanceMovement of the tenant and walks to the
// first one that lies on the navmesh and inside the room's area. If none fits, DelayRandomArea
// tries again later.
void Tenant::RandomMovementM(float distanceMovement, int maxRetries) {
    if (!agent || !agent->isOnNavMesh()) return;
    for (int i = 0; i < maxRetries; ++i) {
        const engine::Vec3 p = transform().position() + engine::Random::InsideUnitSphere() * distanceMovement;
        engine::NavMeshHit hit;
        // No navmesh within reach is a miss, not a point at the origin.
        if (!engine::NavWorld::Current().SamplePosition(p, hit, distanceMovement, -1) || !hit.hit) continue;
        // The snapped navmesh position is tested, not the raw sample, because snapping may move a
        // point across the edge of the room.
        if (hasInnerArea && batasAreaDalamKos.Contains(hit.position)) {
            agent->SetDestination(hit.position);
            return;
        }
    }
    DelayRandomArea();
}

// Retries after 5 seconds. As RandomMovementM comes back here on failure, the pair keeps going
// until a point fits or the agent is off the navmesh.
void Tenant::DelayRandomArea() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::Delay(5000, token);
        t->RandomMovementM(4.0f, 10);
        co_return true;
    }(this, ctsDelayRandomArea.Restart(TimerLife()))
        .Forget();
}

void Tenant::RandomStateWhenIdleDepanKosan() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        t->SetNpcDestionation(t->depanKamarNpc.get());
        t->isAgentMove = true;
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        // The animation starts only on arrival, and the drawn time counts from there, so a long
        // walk does not shorten the stay outside the door.
        t->RandomPickAnimasiDepanKosI();
        const int d = DrawMilliseconds(t->Durations().durationIdleDepanKos);
        auto run = Countdown(static_cast<float>(d), &t->remaininTimeIdleDepanKos, token);
        if (!co_await run) co_return false;
        t->ChangeStateToIdleDiRuanganKosan();
        co_return true;
    }(this, ctsStateDepanKamarKos.Restart(TimerLife()))
        .Forget();
}

// A room at level 2 counts as having its own toilet, so its tenant stays in instead of joining the
// shared line.
void Tenant::ChangeStateToPergiKeWc() {
    if (CheckUdahAdaWcDiKamar()) ChangeStateToIdleDiRuanganKosan();
    else TransitionToState(statePergiKeWc);
}

bool Tenant::CheckUdahAdaWcDiKamar() const { return rentRoom && rentRoom->Level() == 2; }

bool Tenant::NgantriDiAntrianWc() {
    if (!wcNgantriManager) return false;
    wcNgantriManager->AddAgentToList(agent.get());
    wcNgantriManager->LineUpAgents();
    isAgentMove = true;
    return true;
}

bool Tenant::CheckNpcInsideWc() const { return wcNgantriManager && wcNgantriManager->GetAgentOrderIndex(agent.get()) == 0; }

// Takes the tenant through the toilet line: reach the place, turn, wait for the head of the line,
// then count down the visit. Time spent queueing is not part of durationDiDalamWc.
void Tenant::DelayNpcInsideWc() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        // Copies the marker's rotation, whereas the stall and laundry versions turn towards the
        // marker's position.
        if (t->wcNgantriManager && t->wcNgantriManager->posisiMenghadap)
            t->RotateTo(t->wcNgantriManager->posisiMenghadap->rotation());
        co_await engine::WaitUntil([t] { return t->CheckNpcInsideWc(); }, token);
        const int d = DrawMilliseconds(t->Durations().durationDiDalamWc);
        auto run = Countdown(static_cast<float>(d), &t->remaininTimeDiDalamWc, token);
        if (!co_await run) co_return false;
        t->ChangeStateToIdleDiRuanganKosan();
        co_return true;
    }(this, ctsDelayInsideWc.Restart(TimerLife()))
        .Forget();
}

// ---------------------------------------------------------------------------------------------
// food stall

void Tenant::ChangeStateToNgantriJajanDiWarung() {
    // The room may have changed since the last Update, so the stall lookup is repeated here before
    // it is judged missing.
    if (warungNgantriManager && !warung) warung = warungNgantriManager->GetComponent<TenantStall>();
    if (!warung || !warungNgantriManager) {
        ChangeStateToIdleDiRuanganKosan();
        return;
    }
    // The limit is tested before joining: with a maximum of 5, a line of 4 still takes this tenant
    // and a line of 5 does not.
    if (warung->Unlocked() && warung->Opened() && warungNgantriManager->JumlahAntrian() < jumlahMaksimalTenantDiWarung)
        TransitionToState(stateNgantriJajanDiWarung);
    else ChangeStateToIdleDiRuanganKosan();
}

bool Tenant::CheckNpcInFrontWarung() const {
    return warungNgantriManager && warungNgantriManager->GetAgentOrderIndex(agent.get()) == 0;
}

void Tenant::MenghadapKeWarung() {
    if (warungNgantriManager && warungNgantriManager->posisiMenghadap)
        LookAt(warungNgantriManager->posisiMenghadap->position());
}

// Also called from OnDisable, so it has to cope with a tenant that has no stall or no agent.
void Tenant::KeluarAntrianWarung() {
    if (warungNgantriManager && agent) warungNgantriManager->RemoveAgentInList(agent.get());
}

// Patience while standing in the stall line. It shares the total and remaining time fields with
// the later ordering step, so whichever countdown is running owns them.
void Tenant::DelayNpcCapekNgantriWarung() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        const int d = DrawMilliseconds(t->Durations().durationWarungTransaksi);
        t->totalTimeWarungTransaksi = static_cast<float>(d);
        auto run = Countdown(static_cast<float>(d), &t->remaininTimeWarungTransaksi, token);
        // A countdown that reports false ends the run before the line, the animation or the state
        // is touched. The other countdowns here are handled the same way.
        if (!co_await run) co_return false;
        t->KeluarAntrianWarung();
        if (t->tenantAnimations) t->tenantAnimations->AnimationEmptyLayer1();
        t->ChangeStateToIdleDiRuanganKosan();
        co_return true;
    }(this, ctsDelayCapekNgantriWarung.Restart(TimerLife()))
        .Forget();
}

// Walks to the place in line, faces the stall, and moves on to ordering once the tenant is at the
// head. It works next to DelayNpcCapekNgantriWarung, which handles running out of patience.
void Tenant::DelayNpcNgantriWarung() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        t->MenghadapKeWarung();
        co_await engine::WaitUntil([t] { return t->CheckNpcInFrontWarung(); }, token);
        t->ChangeStateToMenungguBeliDiWarung();
        // The patience reads full again while the tenant walks up to the counter.
        const int d = DrawMilliseconds(t->Durations().durationWarungTransaksi);
        t->remaininTimeWarungTransaksi = t->totalTimeWarungTransaksi = static_cast<float>(d);
        co_return true;
    }(this, ctsDelayNgantriWarung.Restart(TimerLife()))
        .Forget();
}

void Tenant::DelayNpcMenungguPesananWarung() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        t->isAgentMove = true;
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        t->Log("Enter MenghadapKeWarung");
        t->MenghadapKeWarung();
        if (t->tenantAnimations) t->tenantAnimations->AnimationBeliDiWarung();
        // Drawn afresh at the counter, replacing the value DelayNpcNgantriWarung set for the walk,
        // so the walk costs no patience.
        const int d = DrawMilliseconds(t->Durations().durationWarungTransaksi);
        t->totalTimeWarungTransaksi = static_cast<float>(d);
        auto run = Countdown(static_cast<float>(d), &t->remaininTimeWarungTransaksi, token);
        if (!co_await run) co_return false;
        t->ChangeStateToIdleDiRuanganKosan();
        co_return true;
    }(this, ctsDelayMenungguPesananWarung.Restart(TimerLife()))
        .Forget();
}

// ---------------------------------------------------------------------------------------------
// laundry

TenantLaundry* Tenant::laundry() const {
    TenantPlot* p = Plot();
    return p ? p->Laundry() : nullptr;
}

TenantNgantriManager* Tenant::laundryNgantriManager() const {
    TenantLaundry* l = laundry();
    return l ? l->NgantriManager() : nullptr;
}

void Tenant::ChangeStateToMenujuLaundry() {
    TenantNgantriManager* line = laundryNgantriManager();
    // As at the stall, the count is taken before joining, so a line that already holds the maximum
    // turns the tenant away.
    if (line && line->JumlahAntrian() < jumlahMaksimalNgantriLaundry) TransitionToState(stateMenujuLaundry);
    else ChangeStateToIdleDiRuanganKosan();
}

void Tenant::GeneratePakaianData() {
    // The counts are drawn independently. The lower bounds leave no kind empty, and sepatu starts
    // at 2.
    pakaianData.baju = engine::Random::Range(1, 6);
    pakaianData.celana = engine::Random::Range(1, 6);
    pakaianData.selimut = engine::Random::Range(1, 6);
    pakaianData.sepatu = engine::Random::Range(2, 5);
}

void Tenant::AddAgentToAntrianLaundry() {
    if (TenantNgantriManager* line = laundryNgantriManager()) line->AddAgentToList(agent.get());
}

void Tenant::AturUrutanAntrianLaundry() {
    if (TenantNgantriManager* line = laundryNgantriManager()) line->LineUpAgents();
}

void Tenant::KeluarAntrianLaundry() {
    if (TenantNgantriManager* line = laundryNgantriManager(); line && agent) line->RemoveAgentInList(agent.get());
}

bool Tenant::CheckNpcInFrontLoketLandry() const {
    TenantNgantriManager* line = laundryNgantriManager();
    return line && line->GetAgentOrderIndex(agent.get()) == 0;
}

void Tenant::MenghadapKeLaundry() {
    TenantNgantriManager* line = laundryNgantriManager();
    if (line && line->posisiMenghadap) LookAt(line->posisiMenghadap->position());
}

void Tenant::MenghadapKeMesinCuci() {
    if (currentMesinCuci) LookAt(currentMesinCuci->transform().position());
}

// The position overload does not mark the tenant as moving, so the flag is set here for the
// arrival wait in DelayMencuciDiMesinCuci. It is set even without a machine, because that wait
// runs either way.
void Tenant::JalanKeMesinCuci() {
    if (currentMesinCuci && currentMesinCuci->transformDepanMesinCuci())
        SetNpcDestionation(currentMesinCuci->transformDepanMesinCuci()->position());
    isAgentMove = true;
}

void Tenant::ResetPemakaianMesinCuci() {
    if (currentMesinCuci) currentMesinCuci->isInUse = false;
}

// A negative currentKeranjang means no basket has been chosen. Once chosen it is kept, so the
// messy and the tidy basket come from the same list entry.
void Tenant::GetRandomKeranjangLaundry() {
    const int i = engine::Random::Range(0, static_cast<int>(listKeranjangLaundry.size()));
    if (currentKeranjang < 0 && !listKeranjangLaundry.empty()) currentKeranjang = i;
}

// Replaces any basket already carried, so at most one exists. An empty or unknown prefab key still
// gives a plain object named fallbackName, which leaves the later show, hide and destroy calls
// something to act on.
void Tenant::SpawnKeranjang(const std::string& prefabKey, const char* fallbackName) {
    DestroyKeranjangLaundryObj();
    // Hangs on the spine when there is one, so the basket follows the body's animation; the
    // tenant's own transform is the substitute.
    engine::Transform* parent = SpineTransform ? SpineTransform.get() : &transform();
    engine::GameObject* basket = nullptr;
    if (!prefabKey.empty() && engine::content::PrefabLibrary::Shared().Find(prefabKey))
        basket = engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get(prefabKey), parent);
    if (!basket) basket = engine::Runtime::Current().CreateGameObject(fallbackName, parent);
    basket->transform().SetLocalPosition(posisiKeranjangLaundry);
    objKeranjangLaundry = basket;
}

void Tenant::SpawnKeranjangLaundryKotor() {
    GetRandomKeranjangLaundry();
    const std::string key = currentKeranjang >= 0 ? listKeranjangLaundry[static_cast<size_t>(currentKeranjang)].keranjangBerantakan : "";
    SpawnKeranjang(key, "KeranjangKotor");
}

void Tenant::SpawnKeranjangLaundryBersih() {
    const std::string key = currentKeranjang >= 0 ? listKeranjangLaundry[static_cast<size_t>(currentKeranjang)].keranjangRapi : "";
    SpawnKeranjang(key, "KeranjangBersih");
}

void Tenant::SetActiveTasLaundry(bool value) {
    if (objKeranjangLaundry) objKeranjangLaundry->SetActive(value);
}

void Tenant::DestroyKeranjangLaundryObj() {
    if (objKeranjangLaundry) engine::Runtime::Current().Destroy(objKeranjangLaundry.get());
    // Clearing the reference makes a second call harmless, which matters because both spawning and
    // arriving home call this.
    objKeranjangLaundry = nullptr;
}

// In the laundry line and at its counter alike, a tenant who waits out his patience leaves the
// line and goes back to his room; each place keeps its own timer.
void Tenant::GiveUpLaundryAfterPatience(griya::npc::NpcTimer& timer) {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        const int d = DrawMilliseconds(t->Durations().durationlaundryTransaksi);
        t->totalTimeLaundryTransaksi = static_cast<float>(d);
        auto run = Countdown(static_cast<float>(d), &t->remaininTimeLaundryTransaksi, token);
        if (!co_await run) co_return false;
        // Leaves the line before the state changes, so the place is already free when the tenant
        // turns back to the room.
        t->KeluarAntrianLaundry();
        t->ChangeStateToIdleDiRuanganKosan();
        co_return true;
    }(this, timer.Restart(TimerLife()))
        .Forget();
}

void Tenant::DelayCapekNgantriLaundry() { GiveUpLaundryAfterPatience(ctsDelayCapekNgantriLaundry); }

// Brings the tenant from the laundry line to check-in: arrive, face the counter, wait to be first.
// DelayCapekNgantriLaundry covers the case where the turn does not come in time.
void Tenant::DelayMenungguAntrianLaundry() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        t->isAgentMove = true;
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        t->MenghadapKeLaundry();
        co_await engine::WaitUntil([t] { return t->CheckNpcInFrontLoketLandry(); }, token);
        t->ChangeStateToLaundryCheckin();
        co_return true;
    }(this, ctsDelayMenungguAntrianLaundry.Restart(TimerLife()))
        .Forget();
}

void Tenant::DelayCapekLaundryCheckin() { GiveUpLaundryAfterPatience(ctsDelayLaundryCheckin); }

// The tenant keeps its place in line until isDiTerimaLaundry turns true, and only then leaves it
// for the machine. The flag is only read here; DelayCapekLaundryCheckin is the way out if
// acceptance takes too long.
void Tenant::DelayDiTerimaLaundryCheckin() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        t->AturUrutanAntrianLaundry();
        t->isAgentMove = true;
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        t->MenghadapKeLaundry();
        co_await engine::WaitUntil([t] { return t->isDiTerimaLaundry; }, token);
        t->KeluarAntrianLaundry();
        t->ChangeStateToLaundryCuciSendiri();
        co_return true;
    }(this, ctsDelayLaundryCheckinAccept.Restart(TimerLife()))
        .Forget();
}

// Washing from walk to finish. The machine is released only after the countdown has completed, so
// it stays marked as in use for the whole wash.
void Tenant::DelayMencuciDiMesinCuci() {
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        t->JalanKeMesinCuci();
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        t->MenghadapKeMesinCuci();
        if (t->currentMesinCuci) t->currentMesinCuci->RunFxMesincuci();
        // The dirty basket is only hidden during the wash; SpawnKeranjangLaundryBersih destroys it
        // when it puts the clean one in its place.
        t->SetActiveTasLaundry(false);
        t->RandomPickLocomotion();
        // The machine gives seconds and the countdown takes milliseconds, so 12.5 becomes 12500.
        // Without a machine the wash lasts 0.
        const float ms = t->currentMesinCuci ? t->currentMesinCuci->currentDurasiMencuci() * 1000.0f : 0.0f;
        t->totalTimeMencuciSendiri = ms;
        auto run = Countdown(ms, &t->remaininTimeMencuciSendiri, token);
        if (!co_await run) co_return false;
        // The clean basket and the carrying animation are set before the state change, so the
        // tenant walks home with it; RandomStateWhenIdleInKosan removes it on arrival.
        t->SpawnKeranjangLaundryBersih();
        if (t->tenantAnimations) t->tenantAnimations->AnimationLocomotionLaundry();
        t->ResetPemakaianMesinCuci();
        t->ChangeStateToIdleDiRuanganKosan();
        co_return true;
    }(this, ctsDelayMencuciSendiri.Restart(TimerLife()))
        .Forget();
}
