/*
 * Carries a hired keeper through contract, patrol, naps, toilet visits and the way home. Enabling
 * listens for new days, picks strolling or the exit point by HasContract, and starts the toilet
 * and sleep timers. When a timer runs out, a visit ends or a day changes, the contract is asked
 * about again and a Switch call moves the keeper on. The coroutines share the agent and
 * isAgentMove, and starting one cancels the previous run of the same timer. A robot always counts
 * as under contract and is sent neither to the toilet nor to sleep by the timers.
 */
#include "business/keeper/HiredKeeper.h"

#include <cmath>

#include "business/keeper/KeeperActions.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "business/warung/PenjagaWarung.h"
#include "core/audio/AudioManager.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/dialogue/DialogueManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"
#include "engine/content/ContentRoot.h"
#include "engine/nav/NavMeshAgent.h"
#include "site/kost/KostClock.h"
#include "state/actions/Actions.h"
#include "state/currency/Money.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "world/clock/DayNightSystem.h"


using engine::CancellationToken;
using engine::Task;
using griya::npc::DrawMilliseconds;

namespace {
// Counts the live runs of one timer (a cancelled run's frame is destroyed, which ends it).
struct RunCount {
    int* n;
    explicit RunCount(int* count) : n(count) { ++*n; }
    // The destructor does the counting down, so early returns and destroyed coroutine frames are
    // covered alike.
    ~RunCount() { --*n; }
    // A copy would count down a second time for a single count up.
    RunCount(const RunCount&) = delete;
    RunCount& operator=(const RunCount&) = delete;
};
}  // namespace

// ---------------------------------------------------------------- lifecycle

void HiredKeeper::OnEnable() {
    ListenDayChanged();
    if (HasContract()) {
        SwitchToStroll();
    } else {
        // Placed there before the switch, so a keeper without a contract starts at the exit
        // instead of crossing the site to reach it.
        PlaceAtExit();
        SwitchToGoingHome();
    }
    DelayChangeToBab();
    DelayChangeToSleep();
}

void HiredKeeper::OnDisable() {
    // Removes the listener from the system it was added to, which is remembered apart from
    // dayNightSystem because that field can be changed. Setting the handle to 0 lets the next
    // enabling listen again.
    if (dayListened_) dayListened_->OnDayChanged.Remove(dayListener_);
    dayListener_ = 0;
    dayListened_ = nullptr;
    // A keeper switched off keeps no timer of his own running; enabling starts them afresh.
    ctsChangeToBab.Cancel();
    ctsChangeToSleep.Cancel();
}

void HiredKeeper::ListenDayChanged() {
    if (!dayNightSystem) dayNightSystem = DayNightSystem::Main();
    // A handle other than 0 means the keeper already listens; a second listener would check the
    // contract twice a day.
    if (!dayNightSystem || dayListener_) return;
    dayListened_ = dayNightSystem;
    dayListener_ = dayNightSystem->OnDayChanged.Add(this, [this](int day) { CheckContract(day); });
}

void HiredKeeper::Log(const std::string& line) const {
    if (isDebugActive) engine::Log::Info(line);
}

void HiredKeeper::LogEnterState(const std::string& name) {
    nameState = name;
    Log("EnterState " + name);
}

// ---------------------------------------------------------------- contract

bool HiredKeeper::HasContract() const { return isRobot || EndContractDay >= KostClock::Day(); }

// Goes negative once the contract has run out: end day 24 on day 26 gives -2, which
// RemainingContractDays shows as 0. A result of 0 is still a valid last day for HasContract.
int HiredKeeper::RemainingContractDay() const { return EndContractDay - KostClock::Day(); }

int HiredKeeper::RemainingContractDays() const {
    const int left = RemainingContractDay();
    return left < 0 ? 0 : left;
}

// Counts from today and not from the old end, so renewing early does not add the days left. Signed
// on day 10 it ends on day 24, and day 24 itself is still covered.
void HiredKeeper::StartNewContract() {
    EndContractDay = KostClock::Day() + 14;
    OnContractUpdated.Invoke(EndContractDay);
}

void HiredKeeper::UpdateTo14DayContract() { StartNewContract(); }

// The day passed in is ignored; HasContract reads the clock itself. A keeper already going home is
// not sent again.
void HiredKeeper::CheckContract(int) {
    if (!HasContract() && !IsGoingHome()) SwitchToGoingHome();
}

// The money must exceed the price: with a price of 500, exactly 500 is not enough.
bool HiredKeeper::MoneyContractEnough() const { return Money::HasMain() && Money::Main() > ContractPrice; }

void HiredKeeper::OnDialogueAction(const std::string& action) {
    if (action != "Start_Contract") return;
    // The conversation has said whether the money is enough: a refusal shows nothing more.
    HireKeeper hire;
    hire.keeper = this;
    // The keeper's own type tells which of the two keeper lists the loop below searches.
    hire.Stall = dynamic_cast<const PenjagaWarungNpc*>(this) != nullptr;
    // Walks that list until Keeper returns null and notes the position of this keeper. If it is
    // not found, Index keeps its initial value.
    if (auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>(true))
        for (int i = 0; HiredKeeper* k = link->Keeper(hire.Stall, i); ++i)
            if (k == this) hire.Index = i;
    griya::state::Try(hire);
}

// ---------------------------------------------------------------- robot

void HiredKeeper::ToggleRobot(bool robot) {
    isRobot = robot;
    // A robot never waits to be hired again: one made while at the exit point goes back to work.
    if (robot && IsGoingHome()) SwitchToStroll();
    // Without a robot body only the flag changes, and the keeper goes on with the body he has.
    if (!RobotCharacter) return;
    if (NormalCharacter) NormalCharacter->gameObject().SetActive(!robot);
    RobotCharacter->gameObject().SetActive(robot);
    // The animator must follow the visible body, or animations would play on the hidden one.
    if (KeeperAnimation* a = Animation()) a->animator = robot ? RobotCharacter : NormalCharacter;
}

// ---------------------------------------------------------------- interaction and rocks

bool HiredKeeper::Interactable() const { return IsGoingHome() && reachedKampungDestination(); }

void HiredKeeper::Interact() {
    using namespace Solvane::Gameplay::Dialogue;
    RotateToPlayer();
    if (!Instance::Has<DialogueManager>()) return;
    auto* dm = Instance::Get<DialogueManager>();
    // A missing dialogue manager and a conversation that fails to load both end in null, so one
    // check below handles both.
    auto conversation = dm ? Conversation::Load(engine::content::ContentRoot().string(), Dialogue) : nullptr;
    if (!conversation) {
        engine::Log::Error("HiredKeeper: conversation \"" + Dialogue + "\" could not be shown");
        return;
    }
    auto handle = dm->Show(this, conversation);
    if (!handle) return;
    // The callbacks may run after the keeper is gone, so each tests this reference first. The
    // money condition and the price text are worked out once, as the conversation opens.
    engine::Ref<HiredKeeper> self(this);
    handle->OnAnimation([self](const std::string& state) {
              if (self) self->Play(state);
          })
        .OnEndAnimation([self] {
            if (self) self->Play("Locomotion");
        })
        .AddCondition({{"MONEY_CONTRACT_ENOUGH", MoneyContractEnough()}})
        .AddTags({{"CONTRACT_PRICE", Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(ContractPrice)}})
        .OnAction([self](const std::string& action) {
            if (self) self->OnDialogueAction(action);
        });
}

// Hits count only during sleep. With 3 needed, the first two lower the count to 2 and 1, and the
// third wakes him. The count is not refilled here.
void HiredKeeper::OnRockHit() {
    if (!IsSleeping()) return;
    --rockNeededToWakeUp;
    if (rockNeededToWakeUp > 0) return;
    AudioManager::Play("Yawn");
    WakeUpByRocks();
}

// ---------------------------------------------------------------- movement

bool HiredKeeper::HasReachedDestination() { return Arrive(NavNpcAgent(agent.get()), isAgentMove) == Arrival::Arrived; }

bool HiredKeeper::SetNpcDestionation(engine::Transform* target) {
    return target && SetNpcDestionation(target->position());
}

bool HiredKeeper::SetNpcDestionation(engine::Vec3 position) {
    NavNpcAgent a(agent.get());
    return Walk(a, position, isAgentMove);
}

void HiredKeeper::SetLocomotionAnimationSpeed() { UpdateLocomotionBlend(agent.get(), Animation()); }

bool HiredKeeper::CheckNpcInsideWc() const {
    return wcNgantriManager && agent && wcNgantriManager->GetAgentOrderIndex(agent.get()) == 0;
}

// Compares the real distance with the agent's stopping distance instead of asking about its path,
// so it also holds for a keeper who was placed at the exit and never walked.
bool HiredKeeper::reachedKampungDestination() const {
    if (!keluarDaerah || !agent) return false;
    return glm::length(transform().position() - keluarDaerah->position()) < agent->stoppingDistance;
}

// Shifts the body model only; the agent stays beside the chair. ResetPosisiModel puts the body
// back.
void HiredKeeper::SesuaikanPosisiDuduk() {
    if (engine::Transform* body = BodyModel(); body && posisiDudukDiKursi)
        body->SetPositionAndRotation(posisiDudukDiKursi->position(), posisiDudukDiKursi->rotation());
}

void HiredKeeper::ResetPosisiModel() {
    if (engine::Transform* body = BodyModel(); body && posisiAsliModel)
        body->SetPositionAndRotation(posisiAsliModel->position(), posisiAsliModel->rotation());
}

void HiredKeeper::PlaceAtExit() {
    if (!keluarDaerah) return;
    // Warp moves the agent itself, so it does not pull the keeper back to its old place. The line
    // below also sets the rotation and serves keepers whose agent is off or not on the mesh.
    if (agent && agent->enabled() && agent->isOnNavMesh()) agent->Warp(keluarDaerah->position());
    transform().SetPositionAndRotation(keluarDaerah->position(), keluarDaerah->rotation());
}

// ---------------------------------------------------------------- timers

void HiredKeeper::DelayChangeToBab() {
    // Keeper, time and token are parameters because a coroutine copies those into its frame;
    // captures would dangle once the temporary lambda is gone.
    [](HiredKeeper* k, float ms, CancellationToken token) -> Task<bool> {
        RunCount live(&k->toiletTimerRuns);
        auto run = griya::npc::Countdown(ms, &k->remaininTimeChangeToBab, token);
        // False means the countdown was cut short, so a cancelled run neither switches state nor
        // starts another.
        if (!co_await run) co_return false;
        if (k->HasContract()) {
            // A run that ends during a sleep or a toilet visit only starts the next one.
            if (!k->isRobot && !k->IsOnToiletVisit() && !k->IsSleeping()) k->SwitchToToilet();
        } else if (!k->IsGoingHome()) {
            k->SwitchToGoingHome();
        }
        // Starts the next run with a newly drawn time, even for a robot or a keeper sent home. It
        // replaces this run, so nothing may wait after it.
        k->DelayChangeToBab();
        co_return true;
    }(this, static_cast<float>(DrawMilliseconds(durationChangeToBab)), ctsChangeToBab.Restart(destroyCancellationToken()))
        .Forget();
}

// Works like the toilet timer with one difference: without a contract it does not start itself
// again.
void HiredKeeper::DelayChangeToSleep() {
    [](HiredKeeper* k, float ms, CancellationToken token) -> Task<bool> {
        RunCount live(&k->sleepTimerRuns);
        auto run = griya::npc::Countdown(ms, &k->remaininTimeChangeToTidur, token);
        if (!co_await run) co_return false;
        if (!k->HasContract()) {
            // Not started again: only the next enabling starts a sleep timer.
            k->ctsChangeToSleep.Cancel();
            if (!k->IsGoingHome()) k->SwitchToGoingHome();
            co_return true;
        }
        if (!k->isRobot && !k->IsOnToiletVisit() && !k->IsSleeping()) k->SwitchToSleep();
        // A sleep that ends by itself starts the timer once more; that start replaces this one.
        k->DelayChangeToSleep();
        co_return true;
    }(this, static_cast<float>(DrawMilliseconds(durationChangeToTidur)),
      ctsChangeToSleep.Restart(destroyCancellationToken()))
        .Forget();
}

void HiredKeeper::StartSleepInChair() {
    [](HiredKeeper* k, CancellationToken token) -> Task<bool> {
        // If there is no chair or the walk is refused, the wait is skipped and the body goes
        // straight to the seat.
        if (k->posisiKursi && k->SetNpcDestionation(k->posisiKursi.get()))
            co_await engine::WaitUntil([k] { return k->HasReachedDestination(); }, token);
        // Follows the wait, so the body is not moved onto the seat while the agent is still
        // walking.
        k->SesuaikanPosisiDuduk();
        if (KeeperAnimation* a = k->Animation()) a->AnimasiDudukIdle();
        if (k->SleepFX) k->SleepFX->SetActive(true);
        auto run = griya::npc::Countdown(static_cast<float>(DrawMilliseconds(k->durationTidurDiKursi)),
                                         &k->remaininTimeTidur, token);
        if (!co_await run) co_return false;
        k->EndSleep();
        co_return true;
    }(this, ctsTidur.Restart(destroyCancellationToken()))
        .Forget();
}

// The contract is looked at now because it may have run out during the nap.
void HiredKeeper::EndSleep() {
    DelayChangeToSleep();
    if (HasContract()) SwitchToStroll();
    else SwitchToGoingHome();
}

void HiredKeeper::StartToiletVisit() {
    [](HiredKeeper* k, CancellationToken token) -> Task<bool> {
        k->isAgentMove = true;
        if (TenantNgantriManager* line = k->wcNgantriManager.get(); line && k->agent) {
            line->AddAgentToList(k->agent.get());
            line->LineUpAgents();
        }
        // Uses the timer's token, so leaving the toilet state while still queueing ends the visit
        // here. The delay after it listens only to the keeper's destruction.
        co_await engine::WaitUntil([k] { return k->CheckNpcInsideWc(); }, token);
        // The toilet time runs to its end once begun, whatever the state does meanwhile.
        co_await engine::Delay(DrawMilliseconds(k->durationDiDalamWc), k->destroyCancellationToken());
        // Asked after the delay, since the contract may have ended while he was inside.
        if (k->HasContract()) k->SwitchToStroll();
        else if (!k->IsGoingHome()) k->SwitchToGoingHome();
        co_return true;
    }(this, ctsDelayBab.Restart(destroyCancellationToken()))
        .Forget();
}

// Gives up the place in line and stops a wait for it. A toilet time already begun is not stopped
// by this cancel.
void HiredKeeper::LeaveToilet() {
    if (wcNgantriManager && agent) wcNgantriManager->RemoveAgentInList(agent.get());
    ctsDelayBab.Cancel();
}

// Unlike a cleaner going home, the keeper is not switched off on arrival: he stays at the exit,
// where Interactable lets the player hire him again.
void HiredKeeper::StartWalkHome() {
    [](HiredKeeper* k, CancellationToken token) -> Task<bool> {
        if (k->SetNpcDestionation(k->keluarDaerah.get()))
            co_await engine::WaitUntil([k] { return k->HasReachedDestination(); }, token);
        co_return true;
    }(this, ctsExitArea.Restart(destroyCancellationToken()))
        .Forget();
}

void HiredKeeper::StartPatrol() {
    [](HiredKeeper* k, CancellationToken token) -> Task<bool> {
        // Asked once per point, so a patrol no longer allowed still finishes its current walk and
        // pause unless StopPatrol cancels it.
        while (k->PatrolAllowed()) {
            if (k->pointMondarMandir.empty()) {
                k->Log("Patrol: no patrol points");
                co_return false;
            }
            const size_t n = k->pointMondarMandir.size();
            // The index is kept between runs, so patrolling goes on where it broke off; a value
            // outside the list falls back to 0.
            if (k->currentPointIndex < 0 || static_cast<size_t>(k->currentPointIndex) >= n) k->currentPointIndex = 0;
            engine::Transform* point = k->pointMondarMandir[static_cast<size_t>(k->currentPointIndex)].get();
            // A refused walk waits one frame instead. This keeps the loop from spinning within a
            // frame when waitMondarMandir is 0.
            if (k->SetNpcDestionation(point))
                co_await engine::WaitUntil([k] { return k->HasReachedDestination(); }, token);
            else
                co_await engine::NextFrame(token);
            co_await engine::Delay(static_cast<int>(k->waitMondarMandir * 1000.0f), token);
            // Moves on after a refused walk too, so one unreachable point does not hold up the
            // patrol. With 4 points, index 3 goes back to 0.
            k->currentPointIndex = (k->currentPointIndex + 1) % static_cast<int>(n);
        }
        co_return true;
    }(this, ctsPatrol.Restart(destroyCancellationToken()))
        .Forget();
}

void HiredKeeper::StopPatrol() { ctsPatrol.Cancel(); }

// Restarts the patrol without moving the index, so a walk or pause under way is dropped and the
// same point is approached again.
void HiredKeeper::PatrolToNextPoint() { StartPatrol(); }
