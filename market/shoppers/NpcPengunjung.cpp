/*
 * Runs one shopper as a state machine: the engine hooks forward to the current state, and the
 * routines below walk him through a part of the visit and then ask for the next state. Weighted
 * tables make the choices, and their results are matched by option identity. The current floor
 * links the parts: the lookups read it, while the lift ride and the escalator exits write it. Each
 * routine takes its token from Fresh, which ties it to the shopper's life, so disabling or
 * destroying him ends his pending waits.
 */
#include "market/shoppers/NpcPengunjung.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "market/building/PasarBuilding.h"
#include "market/kios/Kios.h"
#include "market/shoppers/ManagerSpawnNpcPengunjung.h"
#include "market/shoppers/NpcPengunjungAnimation.h"
#include "market/shoppers/NpcPengunjungPosisiTangan.h"
#include "market/shoppers/NpcPengunjungStates.h"
#include "market/shoppers/TriggerKeluarEskalator.h"
#include "market/shoppers/TriggerMasukEskalator.h"
#include "state/npc/NPC.h"

GRIYA_COMPONENT(NpcPengunjung);

// The hit is written only on success, so callers must test the result before using it.
bool NavShopperAgent::SamplePosition(engine::Vec3 point, float maxDistance, engine::Vec3& hit) const {
    engine::NavMeshHit h;
    if (!engine::NavMesh::SamplePosition(point, h, maxDistance, engine::NavMesh::AllAreas)) return false;
    hit = h.position;
    return true;
}

// Each shopper owns one object per state for his whole life. Comparisons such as the one in
// CheckPasarTutup rely on these addresses staying the same.
NpcPengunjung::NpcPengunjung()
    : stateDatangTurunMobil(std::make_unique<NpcPengunjungStateDatangTurunMobil>()),
      stateDatangJalanKaki(std::make_unique<NpcPengunjungStateDatangJalanKaki>()),
      stateDatangMasukMall(std::make_unique<NpcPengunjungStateDatangMasukMall>()),
      stateKelilingMall(std::make_unique<NpcPengunjungStateKelilingMall>()),
      stateJalanKeSudutMall(std::make_unique<NpcPengunjungStateJalanKeSudutMall>()),
      stateSinggahDiToko(std::make_unique<NpcPengunjungStateSinggahDiToko>()),
      stateSinggahDiMesinHiburan(std::make_unique<NpcPengunjungStateSinggahDiMesinHiburan>()),
      statePulangJalanKaki(std::make_unique<NpcPengunjungStatePulangJalanKaki>()),
      statePulangNaikMobil(std::make_unique<NpcPengunjungStatePulangNaikMobil>()),
      statePindahLantai(std::make_unique<NpcPengunjungStatePindahLantai>()),
      stateNaikLift(std::make_unique<NpcPengunjungStateNaikLift>()),
      stateNaikTangga(std::make_unique<NpcPengunjungStateNaikTangga>()),
      stateKeWc(std::make_unique<NpcPengunjungStateKeWc>()),
      stateBelanjaDiToko(std::make_unique<NpcPengunjungStateBelanjaDiToko>()),
      agentDriver_(std::make_unique<NavShopperAgent>(agent)) {}

// The wait conditions of the routines capture this shopper, so they have to be ended before his
// members go.
NpcPengunjung::~NpcPengunjung() { CancelAll(); }

// ---- engine hooks ------------------------------------------------------------------------------

void NpcPengunjung::OnEnable() {
    // A cancelled source stays cancelled. Without a new one, a shopper enabled again would get
    // only tokens that are cancelled from the start.
    life_ = engine::CancellationTokenSource();
    if (auto* spawner = ManagerSpawnNpcPengunjung::Instance()) spawner->AddNpcToList(&gameObject());
    Initialize();
    RandomPickLocomotion();
}

void NpcPengunjung::Start() {
    listVisitedToko.clear();
    started_ = true;
    TransitionToState(*stateDatangJalanKaki);
}

void NpcPengunjung::Update() {
    // The state goes first, so a move it makes towards home is already visible to the closing
    // check in the same frame.
    if (currentState) currentState->UpdateState(*this);
    CheckLantaiUnlock();
    CheckPasarTutup();
}

void NpcPengunjung::FixedUpdate() {
    if (currentState) currentState->FixUpdate(*this);
}

void NpcPengunjung::OnTriggerEnter(engine::Collider* other) {
    if (currentState && Live()) currentState->OnTriggerEnterState(*this, other);
}

void NpcPengunjung::OnDisable() {
    // The spawner may be gone before its shoppers when a scene ends, hence the null test.
    // Unlisting makes room under the spawner's cap.
    if (auto* spawner = ManagerSpawnNpcPengunjung::Instance()) spawner->RemoveNpcFromList(&gameObject());
    CancelAll();
}

void NpcPengunjung::CancelAll() {
    // Tokens made by Fresh are linked to this source, so this call alone reaches them. The loop
    // then leaves each listed source cancelled in its own right as well.
    life_.Cancel();
    for (auto* s : {&ctsTaskMasukKeMall, &ctsKeRandomSudutLantai, &ctsTaskLoopRandomNavSphere, &ctsMenujuKeLift,
                    &ctsMasukWc, &ctsDalamTokoMondarMandir, &ctsTaskDurasiDalamToko, &ctsTaskMasukDalamToko,
                    &ctsTaskPulangJalanKaki, &ctsTaskFailSafeToKelilingMall, &ctsTaskFailSafeToPulangJalanKaki,
                    &ctsTaskNaikTangga, &ctsTaskBelanjaDiToko, &ctsTaskFailSafeToPindahLantai, &ctsTaskPulangNaikMobil})
        s->Cancel();
}

// This reference decides how GoHome sends the shopper away: with a car he leaves by it, without
// one he walks.
void NpcPengunjung::SetMobilNpc(IShopperCar* car) { mobilNpc = engine::Ref<IShopperCar>(car); }

// ---- state machine -----------------------------------------------------------------------------

void NpcPengunjung::TransitionToState(NpcPengunjungState& state) {
    // The old state exits while it is still current, and the new one is current before it is
    // entered. A state that asks for another transition while entering is therefore exited
    // properly. Passing the current state runs its exit and enter steps again.
    if (!Live()) return;
    if (currentState) currentState->ExitState(*this);
    currentState = &state;
    state.EnterState(*this);
}

void NpcPengunjung::GoHome() {
    if (mobilNpc) ChangeStateToPulangNaikMobil();
    else ChangeStateToPulangJalanKaki();
}

// ---- helpers -----------------------------------------------------------------------------------

void NpcPengunjung::DebugLog(const std::string& text) const {
    if (isDebugActive) engine::Log::Info(text);
}

int NpcPengunjung::DrawInt(int minInclusive, int maxExclusive) {
    // A drawInt hook replaces the random generator and must keep the same range, lower end
    // included and upper end excluded, because callers use the result as an index.
    if (drawInt) return drawInt(minInclusive, maxExclusive);
    return engine::Random::Range(minInclusive, maxExclusive);
}

const ChanceOption* NpcPengunjung::Roll(const engine::content::Asset<ChanceTable>& table) {
    const ChanceTable* t = table.get();
    // The hook is asked before the null test, so it has to cope with a missing table.
    if (rollTable) return rollTable(t);
    return t ? t->Roll() : nullptr;
}

engine::CancellationToken NpcPengunjung::Fresh(engine::CancellationTokenSource& source) {
    // Called at the start of each routine, so that the run does not inherit a cancelled source.
    // The link to life_ ends the routine even when nobody cancels this particular source.
    source = engine::CancellationTokenSource::CreateLinkedTokenSource({life_.Token()});
    return source.Token();
}

engine::TaskWaitAwaiter NpcPengunjung::WaitArrivalOrCancel(engine::CancellationToken token) {
    // Cancelling the passed token completes this wait normally, so the caller goes on and can
    // react to it. Only the life token cancels the wait itself.
    return engine::WaitUntil([this, token] { return token.IsCancellationRequested() || HasReachedDestination(); },
                             life_.Token());
}

engine::TaskWaitAwaiter NpcPengunjung::WaitSecondsOrCancel(float seconds, engine::CancellationToken token) {
    const double end = engine::Time::time + seconds;
    // The small margin accepts a time that falls just short of the end through rounding, which
    // would otherwise cost another frame.
    return engine::WaitUntil([token, end] { return token.IsCancellationRequested() || engine::Time::time >= end - 1e-6; },
                             life_.Token());
}

namespace {
engine::TaskWaitAwaiter Seconds(int seconds, engine::CancellationToken token) {
    // Delay counts in milliseconds, so 5 seconds are passed as 5000.
    return engine::Delay(seconds * 1000, std::move(token));
}
}  // namespace

// ---- moving ------------------------------------------------------------------------------------

// A shopper is sent whether or not his agent is switched on, and arrives within the stopping
// distance even while his agent still holds its path.
constexpr NPC::WalkRule kShopperSend{.agentMustBeOn = false};
constexpr NPC::WalkRule kShopperArrival{.pathMustBeGone = false};

bool NpcPengunjung::SetNpcDestionation(engine::Transform* target) {
    // A null target gives false and leaves the present destination as it was.
    return target && SetNpcDestionation(target->position());
}

bool NpcPengunjung::SetNpcDestionation(engine::Vec3 position) {
    // True means he was sent and already stands at the target. False is also the normal answer for
    // a walk that has just begun, so it must not be read as a failure; the routines wait on
    // HasReachedDestination instead.
    return NPC::Walk(Agent(), position, isAgentMove, kShopperSend) && HasReachedDestination();
}

bool NpcPengunjung::HasReachedDestination() {
    const NPC::Arrival a = NPC::Arrive(Agent(), isAgentMove, kShopperArrival);
    // Relies on the order of the Arrival values: those before OnTheWay produce no debug line.
    if (a >= NPC::Arrival::OnTheWay) DebugLog(NPC::ArrivalLine(a));
    return a == NPC::Arrival::Arrived;
}

engine::Vec3 NpcPengunjung::RandomNavSphere(engine::Vec3 origin, float dist) {
    // The point lies within dist of the origin and may be moved up to dist again to reach the
    // mesh, so with dist 5 the result can be as far as 10 away. If no mesh is near, the origin
    // itself is returned.
    const engine::Vec3 point = engine::Random::InsideUnitSphere() * dist + origin;
    engine::Vec3 hit;
    if (Agent().SamplePosition(point, dist, hit)) return hit;
    return origin;
}

bool NpcPengunjung::SetDestionationRandomNavSphere(engine::Transform* point, float dist) {
    if (!point) return false;
    return SetNpcDestionation(RandomNavSphere(point->position(), dist));
}

void NpcPengunjung::SetAreaMaskAgentToEverything() {
    // -1 sets every bit of the mask, which opens all navigation areas to the agent.
    if (auto* a = agent.get()) a->areaMask = -1;
}

void NpcPengunjung::SetLocomotionAnimationSpeed() {
    const float blend = NPC::LocomotionBlend(Agent().Velocity());
    auto* anim = animation.get();
    // Skips the animator write while the blend is unchanged, as for a shopper who stands still.
    if (anim && anim->GetBlendLocomotionSpeed() != blend) anim->SetBlendLocomotionSpeed(blend);
}

void NpcPengunjung::RandomPickLocomotion() {
    // Gives 1, 2 or 3. The draw comes before the animation test, so a shopper without animation
    // uses up the same number of draws.
    const int n = DrawInt(1, 4);
    auto* anim = animation.get();
    if (!anim) return;
    if (n == 1) anim->AnimationLocomotion1();
    else if (n == 2) anim->AnimationLocomotion2();
    else anim->AnimationLocomotion3();
}

// ---- initialisation and per-frame checks -------------------------------------------------------

int NpcPengunjung::UnlockedFloor() const {
    const VarPasarBuilding* set = varPasarBuilding.get();
    const PasarBuilding* b = set ? set->pasarBuilding.get() : nullptr;
    // Without a building the last known floor count stays in force.
    return b ? b->UnlockedFloor : lantaiUnlock;
}

void NpcPengunjung::Initialize() {
    // OnEnable calls this each time, but a shopper keeps the gender and floor limits of his first
    // run when he is enabled again.
    if (isAlreadyInitialize) return;
    lantaiUnlock = maxFloorTangga = UnlockedFloor();
    RandomGender();
    isAlreadyInitialize = true;
}

// The draw is 0 or 1, so either gender is equally likely with the default generator.
void NpcPengunjung::RandomGender() { isMale = DrawInt(0, 2) == 0; }

void NpcPengunjung::CheckLantaiUnlock() {
    const int floors = UnlockedFloor();
    // Picks up floors unlocked during the visit; PindahLantai and the lift's floor draw read this
    // value.
    if (lantaiUnlock != floors) lantaiUnlock = floors;
}

void NpcPengunjung::CheckPasarTutup() {
    // Without this test a closed market would ask for the way home again on each frame, and the
    // walk would keep starting over.
    if (currentState == statePulangJalanKaki.get() || currentState == statePulangNaikMobil.get()) return;
    auto* spawner = ManagerSpawnNpcPengunjung::Instance();
    if (spawner && spawner->isPasarTutup) GoHome();
}

// ---- floor and point lookups -------------------------------------------------------------------

namespace {
template <class T>
T* FloorEntry(const std::vector<SharedVar<T>>& list, int floor, const char* what) {
    // Floors count from 1 and entries from 0, so floor 3 reads entry 2. A floor outside the list
    // is logged; an entry that resolves to nothing gives null without a line, so callers must test
    // the result either way.
    if (floor < 1 || floor > static_cast<int>(list.size())) {
        engine::Log::Error(std::string("Shopper: no ") + what + " for floor " + std::to_string(floor));
        return nullptr;
    }
    return list[static_cast<size_t>(floor - 1)].get();
}
}  // namespace

engine::Transform* NpcPengunjung::GetPosisiDepanLift() {
    auto* lift = FloorEntry(lantaiVarListLift, currentPosisiLantai, "lift");
    return lift ? lift->transformDepanLift.get() : nullptr;
}

engine::Transform* NpcPengunjung::GetPosisiDalamLift() {
    // Follows the current floor at the time of the call, so the same call returns the
    // destination's lift once TaskNaikLift has changed the floor.
    auto* lift = FloorEntry(lantaiVarListLift, currentPosisiLantai, "lift");
    return lift ? lift->transformDalamLift.get() : nullptr;
}

// The added 1 includes the top unlocked floor: with 3 unlocked the draw is 1, 2 or 3. The present
// floor can come up as well, and the ride then ends where it began.
void NpcPengunjung::PilihLantaiLiftYangSudahUnlock() { currentPosisiLantai = DrawInt(1, lantaiUnlock + 1); }

VarWcPosition* NpcPengunjung::PilihWcDiCurrentLantai() {
    DrawInt(0, 2);
    return FloorEntry(lisVarWcPosition, currentPosisiLantai, "WC");
}

const VarListPosisiSudutMall* NpcPengunjung::CornersOf(int floor) const {
    return FloorEntry(lantaiListPosisiSudutMall, floor, "corner list");
}

// Lists the floors in the escalator range except the current one and draws among them: in a range
// of 1 to 3, a shopper on floor 2 gets 1 or 3. With no other floor in range the result is empty,
// and a current floor that fails the first test yields 1 with an error line. The fixed buffer
// limits the choice to 16 floors.
std::optional<int> NpcPengunjung::GetRandomFloor(int currentFloor) {
    if (currentFloor < minFloorTangga || currentFloor > maxFloorTangga + 1) {
        engine::Log::Error("currentFloor harus antara 1 dan 5.");
        return 1;
    }
    int candidates[16];
    int n = 0;
    for (int f = minFloorTangga; f <= maxFloorTangga && n < 16; ++f)
        if (f != currentFloor) candidates[n++] = f;
    if (n == 0) return std::nullopt;
    return candidates[DrawInt(0, n)];
}

namespace {
const TanggaLantai* Tangga(const SharedVar<engine::Ref<ManagerEskalator>>& manager, int index) {
    // There are two steps to resolve, the shared slot and the manager it refers to, and either can
    // be empty. Those cases and a bad index all end in the same error line and null.
    const auto* ref = manager.get();
    const ManagerEskalator* m = ref ? ref->get() : nullptr;
    if (!m || index < 0 || index >= static_cast<int>(m->listTanggaLantai.size())) {
        engine::Log::Error("Shopper: no escalator record at " + std::to_string(index));
        return nullptr;
    }
    return &m->listTanggaLantai[static_cast<size_t>(index)];
}
}  // namespace

engine::Transform* NpcPengunjung::PilihPosisiAwalNaikTurunTangga(bool naikTangga) {
    // Up from floor 2 and down from floor 3 both read record 1, at its lower and upper end. Down
    // from floor 1 would give index -1, which the lookup rejects.
    const TanggaLantai* t = Tangga(managerEskalator, currentPosisiLantai - (naikTangga ? 1 : 2));
    if (!t) return nullptr;
    return naikTangga ? t->tanggaNaik.posisiBawah.get() : t->tanggaTurun.posisiAtas.get();
}

engine::Transform* NpcPengunjung::PilihPosisiFinalNaikTurunTangga(bool naikTangga, int tujuanLantai) {
    const TanggaLantai* t = Tangga(managerEskalator, tujuanLantai - 1);
    if (!t) return nullptr;
    return naikTangga ? t->tanggaNaik.posisiAtas.get() : t->tanggaTurun.posisiBawah.get();
}

void NpcPengunjung::SetCurrentLantaiTrigger(engine::Collider* other) {
    if (!other) return;
    // The floor number is taken from the volume touched, so it is right whichever way he came;
    // other colliders leave it unchanged.
    if (auto* exit = other->GetComponent<TriggerKeluarEskalator>()) currentPosisiLantai = exit->posisiLantai;
}

void NpcPengunjung::DeteksiTriggerMasukEskalator(engine::Collider* other) {
    if (!other || !other->GetComponent<TriggerMasukEskalator>()) return;
    if (auto* anim = animation.get()) anim->AnimationIdleEskalator1();
}

void NpcPengunjung::DeteksiTriggerKeluarEskalator(engine::Collider* other) {
    if (!other || !other->GetComponent<TriggerKeluarEskalator>()) return;
    // Counterpart of DeteksiTriggerMasukEskalator: it takes the place of the animation started
    // there, and the shopper then walks on with a newly drawn locomotion.
    if (auto* anim = animation.get()) anim->AnimationEmptyLayer1();
    RandomPickLocomotion();
}

engine::Transform* NpcPengunjung::GetPosisiKasirDiToko() const {
    // Null when no kiosk is remembered or it no longer exists; TaskBelanjaDiToko tests for that.
    const Kios* k = currentToko.get();
    return k ? k->Cashier_Position() : nullptr;
}

// ---- basket ------------------------------------------------------------------------------------

const engine::content::Prefab* NpcPengunjung::ActivateRandomKeranjangModel() {
    if (modelKeranjangs.empty()) return nullptr;
    // Points into modelKeranjangs, so the result is valid only as long as that list is not
    // changed.
    return &modelKeranjangs[static_cast<size_t>(DrawInt(0, static_cast<int>(modelKeranjangs.size())))];
}

namespace {
engine::Transform* RightHand(const NpcPengunjung& npc) {
    const auto* hands = npc.posisiTangan.get();
    auto* hand = hands ? hands->posisiTanganKanan.get() : nullptr;
    // Falls back to the shopper's own transform, so callers always have a place to attach to.
    return hand ? hand : &npc.transform();
}
}  // namespace

void NpcPengunjung::SpawnKeranjangBelanja() {
    // One basket at most: further purchases keep the one already in hand.
    if (modelKeranjang) return;
    const engine::content::Prefab* basket = ActivateRandomKeranjangModel();
    if (!basket || !basket->valid()) return;
    engine::Transform* hand = RightHand(*this);
    engine::GameObject* copy = engine::content::Instantiate(*basket, hand);
    // Placed explicitly at the hand, since the call above passes only the parent.
    copy->transform().SetPosition(hand->position());
    copy->transform().SetRotation(rotasiKeranjang);
    // Makes the copy visible even if its template is stored switched off.
    copy->SetActive(true);
    modelKeranjang = engine::Ref<engine::GameObject>(copy);
}

// Ignores the one-basket rule and does not remember the copy, so repeated calls add more baskets.
void NpcPengunjung::TestSpawnKeranjangDiTangan() {
    const engine::content::Prefab* basket = ActivateRandomKeranjangModel();
    if (!basket || !basket->valid()) return;
    engine::Transform* hand = RightHand(*this);
    engine::content::Instantiate(*basket, hand)->transform().SetPosition(hand->position());
}

// ---- decisions ---------------------------------------------------------------------------------

void NpcPengunjung::BerpikirJalanKemana() {
    // Tiredness comes before the table, so a tired shopper leaves whatever the weights say.
    if (NpcSudahCapek()) {
        GoHome();
        return;
    }
    const ChanceOption* o = Roll(tableRandomKelilingMall);
    if (!o) return;
    // These are pointer comparisons: each chance field must refer to the same asset as the table
    // entry, as an equal name is not enough. An option that matches none of them changes nothing.
    if (o == chanceJalanKeSudutMall.get()) ChangeStateToJalanKeSudutMall();
    else if (o == chancePindahLantai.get()) ChangeStateToPindahLantai();
    else if (o == chanceKeWc.get()) ChangeStateToKeWc();
    else if (o == chancePulang.get()) GoHome();
}

void NpcPengunjung::PindahLantai() {
    // With one floor unlocked there is nowhere to go, so the table is not rolled and he walks to a
    // corner instead.
    if (lantaiUnlock == 1) {
        DebugLog("lantai lain belum ke unlock tidak bisa pindah lantai");
        ChangeStateToJalanKeSudutMall();
        return;
    }
    const ChanceOption* o = Roll(tableRandomTanggaAtauLift);
    if (!o) return;
    if (o == chanceNaikLift.get()) {
        DebugLog("Pakai Lift");
        ChangeStateToNaikLift();
    } else if (o == chanceNaikTangga.get()) {
        DebugLog("Pakai tangga");
        ChangeStateToNaikTangga();
    }
}

void NpcPengunjung::DeteksiTokoSekitar(engine::Collider* other) {
    // The collider touched may sit on a child object, so the kiosk is looked up through the
    // parents.
    Kios* kios = other ? other->gameObject().GetComponentInParent<Kios>() : nullptr;
    if (!kios) return;
    if (!kios->Occupied()) {
        DebugLog("Kios tidak ada penjualnya");
        return;
    }
    // Kiosks are listed only when he decides to go in, so one he passed by is rolled for again at
    // the next contact, while a visited one is not.
    for (const auto& v : listVisitedToko)
        if (v.get() == kios) {
            DebugLog("Sudah pernah singgah di toko");
            return;
        }
    // The second test matters when the roll gives nothing and the option is unset: two nulls are
    // equal and would count as a yes.
    if (Roll(tableRandomSinggahDiToko) == chanceMasukToko.get() && chanceMasukToko.get()) {
        DebugLog("Singgah Di Toko");
        // Set before the state change, because TaskMasukDalamToko walks to this point and gives up
        // without it.
        currentPosisiToko = engine::Ref<engine::Transform>(&kios->transform());
        ChangeStateToSinggahDiToko();
        listVisitedToko.emplace_back(kios);
        currentToko = engine::Ref<Kios>(kios);
    } else {
        DebugLog("Tidak jadi singgah di toko");
    }
}

void NpcPengunjung::ChanceBelanjaDiToko() {
    const ChanceOption* o = Roll(tableRandomBelanjaDiToko);
    // The null test keeps an empty roll from matching an unset chanceBelanja.
    if (o && o == chanceBelanja.get()) {
        DebugLog("Belanja di kasir");
        ChangeStateToBelanjaDiToko();
    }
    // A second draw, for the developer line only; it decides nothing.
    if (isDebugActive && Roll(tableRandomBelanjaDiToko) == chanceTidakBelanja.get()) DebugLog("Tidak Belanja di kasir");
}

void NpcPengunjung::TentukanNaikAtauTurunTangga() {
    (void)GetRandomFloor(currentPosisiLantai);
    TaskNaikTurunTangga().Forget();
}

// ---- routines ----------------------------------------------------------------------------------

engine::Task<bool> NpcPengunjung::TaskMasukKeMall() {
    auto token = Fresh(ctsTaskMasukKeMall);
    const PointRef* door = transformPintuDepanMall.get();
    SetNpcDestionation(door ? door->get() : nullptr);
    // Cancelling the token ends the routine at this wait, so the state change below cannot
    // override a newer state.
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskKeRandomSudutLantai() {
    auto token = Fresh(ctsKeRandomSudutLantai);
    const VarListPosisiSudutMall* floor = CornersOf(currentPosisiLantai);
    std::vector<engine::Transform*> corners;
    // Unset points are left out before the draw, so the index always lands on a usable corner. A
    // missing list and a list of unset points end in the same error.
    if (floor)
        for (const auto& c : floor->listPosisiSudutMall)
            if (auto* t = c.get()) corners.push_back(t);
    if (corners.empty()) {
        engine::Log::Error("Shopper: no corner points on floor " + std::to_string(currentPosisiLantai));
        co_return false;
    }
    engine::Transform* corner = corners[static_cast<size_t>(DrawInt(0, static_cast<int>(corners.size())))];
    // Aims near the corner and not at it, so shoppers who draw the same corner spread out.
    SetNpcDestionation(RandomNavSphere(corner->position(), distanceDariSudutUtama));
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskMasukDalamToko() {
    auto token = Fresh(ctsTaskMasukDalamToko);
    // The first half is false for a walk that has just begun as well, so only the missing point
    // shows that there is nowhere to go.
    if (!SetNpcDestionation(currentPosisiToko.get()) && !currentPosisiToko) co_return false;
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    // Started on arrival, so the walk does not count towards the stay. The two run side by side:
    // one limits the time, the other wanders and may lead to a purchase.
    TaskDurasiDalamToko().Forget();
    TaskDalamTokoMondarMandir().Forget();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskDurasiDalamToko() {
    auto token = Fresh(ctsTaskDurasiDalamToko);
    // The upper end is excluded: a pair of 5 and 10 gives a stay of 5 to 9 seconds.
    const int seconds = DrawInt(durasiDalamToko.x, durasiDalamToko.y);
    co_await Seconds(seconds, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskDalamTokoMondarMandir() {
    auto token = Fresh(ctsDalamTokoMondarMandir);
    DebugLog("TaskDalamTokoMondarMandir()");
    if (!currentPosisiToko) co_return false;
    SetDestionationRandomNavSphere(currentPosisiToko.get(), randomPatrolRangeInsideToko);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_await engine::Delay(1500, token);
    ChanceBelanjaDiToko();
    // The purchase draw may have sent him to the cashier. Wandering on would then give the agent a
    // second destination, so the next round starts only while he is still in the visiting state.
    if (Live() && currentState == stateSinggahDiToko.get()) TaskDalamTokoMondarMandir().Forget();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskBelanjaDiToko() {
    auto token = Fresh(ctsTaskBelanjaDiToko);
    if (engine::Transform* kasir = GetPosisiKasirDiToko()) {
        DebugLog("posisi kasir null");
        SetNpcDestionation(kasir);
    } else {
        ChangeStateToJalanKeSudutMall();
        engine::Log::Error("REF POSISI KASIR TIDAK MASUK");
    }
    // Unlike the other routines a cancelled wait here means "decide again"; only the
    // shopper's removal ends it quietly (the waits run on the shopper's life token).
    if (!token.IsCancellationRequested()) co_await WaitArrivalOrCancel(token);
    // Comes before the token test because removal cancels the linked token too, and only a live
    // shopper may be sent to another state.
    if (!Live()) co_return false;
    if (token.IsCancellationRequested()) {
        ChangeStateToKelilingMall();
        co_return false;
    }
    // Called on arrival, before the time at the cashier, so a cancel during that time does not
    // take it back. The basket is given only after the full time.
    if (Kios* k = currentToko.get()) k->Purchase();
    co_await WaitSecondsOrCancel(static_cast<float>(timerBeliDiKasir), token);
    if (!Live()) co_return false;
    if (token.IsCancellationRequested()) {
        ChangeStateToKelilingMall();
        co_return false;
    }
    SpawnKeranjangBelanja();
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskMasukWc() {
    auto token = Fresh(ctsMasukWc);
    const VarWcPosition* wc = PilihWcDiCurrentLantai();
    if (!wc) co_return false;
    // One draw selects both points, so the place he waits at and the place he enters belong
    // together.
    const bool first = DrawInt(0, 2) == 0;
    engine::Transform* front = first ? wc->posisiWc1Depan.get() : wc->posisiWc2Depan.get();
    engine::Transform* inside = first ? wc->posisiWc1.get() : wc->posisiWc2.get();
    if (!front || !inside) {
        engine::Log::Error("Shopper: WC points missing on floor " + std::to_string(currentPosisiLantai));
        co_return false;
    }
    SetNpcDestionation(front);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    // Sent on only after reaching the front point, so he goes in from there.
    SetNpcDestionation(inside);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_await engine::Delay(4000, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskNaikLift() {
    auto token = Fresh(ctsKeRandomSudutLantai);
    DebugLog("Menuju kedepan lift.");
    if (!GetPosisiDepanLift()) co_return false;
    SetNpcDestionation(GetPosisiDepanLift());
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_await engine::Delay(2500, token);
    DebugLog("Masuk ke dalam lift.");
    if (!GetPosisiDalamLift()) co_return false;
    SetNpcDestionation(GetPosisiDalamLift());
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_await engine::Delay(2000, token);
    DebugLog("PilihLantaiLiftYangSudahUnlock()");
    // The current floor changes here, so the lift lookups from this line on return the points of
    // the chosen floor.
    PilihLantaiLiftYangSudahUnlock();
    engine::Transform* inside = GetPosisiDalamLift();
    if (!inside) co_return false;
    DebugLog("Teleport ke lift di lantai yg di tuju.");
    // An enabled agent steers the position itself and could work against the jump. Switched on
    // again, it starts from the new floor.
    Agent().SetEnabled(false);
    transform().SetPosition(inside->position());
    Agent().SetEnabled(true);
    DebugLog("Tunggu beberapa saat sebelum keluar dari lift.");
    co_await engine::Delay(2500, token);
    DebugLog("Menuju kedepan lift di lantai yg di tuju.");
    SetNpcDestionation(GetPosisiDepanLift());
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskNaikTurunTangga() {
    auto token = Fresh(ctsTaskNaikTangga);
    const std::optional<int> target = GetRandomFloor(currentPosisiLantai);
    if (!target) co_return false;  // no other floor in range: the escalator fail-safe moves on
    // Only the plan is stored here. The current floor changes when an exit volume is touched,
    // through SetCurrentLantaiTrigger.
    lantaiEskalatorTujuanFinal = *target;
    lantaiEskalatorTujuanAwal = currentPosisiLantai;
    const bool naik = currentPosisiLantai < *target;
    DebugLog("Menuju ke posisi awal naik turun tangga");
    engine::Transform* start = PilihPosisiAwalNaikTurunTangga(naik);
    engine::Transform* end = PilihPosisiFinalNaikTurunTangga(naik, *target);
    // Both ends are checked before he sets off, so a missing point does not leave him stranded
    // halfway.
    if (!start || !end) co_return false;
    SetNpcDestionation(start);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    DebugLog("Sampai ke posisi awal naik turun tangga");
    co_await engine::Delay(300, token);
    DebugLog("Menuju ke posisi final naik turun tangga");
    SetNpcDestionation(end);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    DebugLog("Sampai ke posisi final naik turun tangga");
    co_await engine::Delay(300, token);
    ChangeStateToKelilingMall();
    co_return true;
}

// The same trip as TaskNaikTurunTangga, with the floor given by the caller, who should pass
// another floor than the current one: an equal floor counts as going down. Both trips use one
// source, so only one should run at a time.
engine::Task<bool> NpcPengunjung::TaskPilihManualNaikTurunTangga(int lantaiTujuan) {
    auto token = Fresh(ctsTaskNaikTangga);
    const bool naik = currentPosisiLantai < lantaiTujuan;
    engine::Transform* start = PilihPosisiAwalNaikTurunTangga(naik);
    engine::Transform* end = PilihPosisiFinalNaikTurunTangga(naik, lantaiTujuan);
    if (!start || !end) co_return false;
    SetNpcDestionation(start);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_await engine::Delay(300, token);
    SetNpcDestionation(end);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_await engine::Delay(300, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskPulangJalanKaki() {
    auto token = Fresh(ctsTaskPulangJalanKaki);
    const PointRef* exit = transformExitAreaNpcJalanKaki.get();
    SetNpcDestionation(exit ? exit->get() : nullptr);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    // Destroying the object also disables it, and OnDisable takes him off the spawner's list.
    engine::Runtime::Current().Destroy(&gameObject());
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskPulangNaikMobil() {
    auto token = Fresh(ctsTaskPulangNaikMobil);
    IShopperCar* car = mobilNpc.get();
    SetNpcDestionation(car ? car->ShopperDoor() : nullptr);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    // Looked up again, because the car may have gone while he was walking. It is told to leave
    // before the shopper is removed.
    if (IShopperCar* c = mobilNpc.get()) c->TaskKeluarParkiran();
    engine::Runtime::Current().Destroy(&gameObject());
    co_return true;
}

// The fail-safes: a walk that never arrives still moves the shopper on.
engine::Task<bool> NpcPengunjung::TaskFailSafeToKelilingMall() {
    auto token = Fresh(ctsTaskFailSafeToKelilingMall);
    // This timer runs beside the walk. Left running after the walk has succeeded, it would pull
    // him out of a later activity, so its source must be cancelled by then.
    co_await Seconds(timerFailSafeToKelilingMall, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskFailSafeToPindahLantai() {
    auto token = Fresh(ctsTaskFailSafeToPindahLantai);
    // Also rescues an escalator trip that ended early for lack of a floor or a point, as those
    // exits change no state.
    co_await Seconds(timerFailSafeToNaikTangga, token);
    ChangeStateToKelilingMall();
    co_return true;
}

engine::Task<bool> NpcPengunjung::TaskFailSafeToPulangJalanKaki() {
    auto token = Fresh(ctsTaskFailSafeToPulangJalanKaki);
    co_await Seconds(timerFailSafeToPulangJalanKaki, token);
    // Asks for the walk home directly and not through GoHome, so it applies to a shopper with a
    // car too.
    ChangeStateToPulangJalanKaki();
    co_return true;
}
