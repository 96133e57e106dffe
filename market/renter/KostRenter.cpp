/*
 * Runs a brand renter from arrival to departure: it walks to a wait point, waits for the player,
 * negotiates a rent through dialogues and a price menu, and then rents a kiosk or walks back.
 * Dialogue actions lead to the menu, the menu returns a price, and the price chooses the next
 * dialogue, until an action starts the rent or cancels. ShowingDialogue stops the waiting clock,
 * and TargetRentPrice and OldTargetRentPrice carry the offers between these steps.
 */
#include "market/renter/KostRenter.h"

#include "core/core/Delay.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "market/building/PasarBuilding.h"
#include "market/renter/PasarKiosRentPriceMenu.h"
#include "market/ui/MarketPopups.h"

GRIYA_COMPONENT(KostRenter);

using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Dialogue::DialogueManager;

namespace {
PasarBuilding* Building() { return Instance::Has<PasarBuilding>() ? Instance::Get<PasarBuilding>() : nullptr; }
}  // namespace

void KostRenter::Start() {
    Init();
    if (!agent.get()) agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
}

// Looks up the agent and animator itself, because the spawner calls this right after creating the
// renter, possibly before Start has run.
void KostRenter::WalkToDestination(engine::Transform* point) {
    if (!agent.get()) agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    if (!Anim.get()) Anim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    TargetWaitPoint = engine::Ref<engine::Transform>(point);
    if (!point) return;
    auto* a = agent.get();
    // Off the navigation mesh (or without an agent) the renter steps straight to the point.
    if (!a || !a->SetDestination(point->position())) {
        if (a) a->Warp(point->position());
        transform().SetPosition(point->position());
        // Tells Update to treat the renter as arrived without asking the agent, which has no path
        // here or does not exist.
        walkedDirectly_ = true;
    }
}

void KostRenter::Update() {
    const float dt = engine::Time::deltaTime;
    if (AgentCooldown >= 0.0f) AgentCooldown -= dt;
    auto* a = agent.get();
    if ((a && a->enabled()) || walkedDirectly_) {
        const bool arrived = AgentCooldown <= 0.0f && TargetWaitPoint.get() &&
                             (walkedDirectly_ || (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance));
        // The block runs only when the arrival state flips, or once after Leave clears
        // initialized, so the animator and rotation are not set again each frame.
        if (arrived != Arrived || !initialized) {
            initialized = true;
            if (arrived) {
                if (auto* anim = Anim.get()) anim->SetBool("Moving", false);
                Arrived = true;
                // The same arrival test serves both trips; on the way back, arriving ends the
                // renter.
                if (Leaving) {
                    engine::Destroy(&gameObject());
                    return;
                }
                if (auto* wp = TargetWaitPoint.get()) RotateTo(wp->rotation());
            } else {
                if (auto* anim = Anim.get()) anim->SetBool("Moving", true);
                Arrived = false;
            }
        }
    }
    // The clock also runs during the walk to the wait point, so MaxWaitTime covers walking and
    // standing together. It pauses while a dialogue is flagged and stops once the renter leaves.
    if (!ShowingDialogue && !Leaving) {
        currentWaitTime += dt;
        if (currentWaitTime >= MaxWaitTime) {
            currentWaitTime = 0.0f;
            Leave();
        }
    }
}

// Clears the arrival state before setting the new target, so the next Update evaluates the way
// back as a new walk.
void KostRenter::Leave() {
    Leaving = true;
    Arrived = false;
    initialized = false;
    WalkToDestination(SpawnPoint.get());
    // Without a spawn point there is no target to arrive at, so the arrival branch would never
    // remove the renter; it is destroyed at once.
    if (!SpawnPoint.get()) engine::Destroy(&gameObject());
}

void KostRenter::Interact() {
    auto* b = Building();
    ShowDialogue(b && b->AbleToAssignNewKios() ? InitialDialogue : InitialDialogue_NoRoomAvailable);
}

// With cancelledHandler set, any action in the conversation merely ends the talk instead of going
// through DialogueAction. The dialogue after a closed price menu uses this.
void KostRenter::ShowDialogue(const std::string& key, bool cancelledHandler) {
    ShowingDialogue = true;
    LastConversation = key;
    RotateToPlayer();
    if (!Instance::Has<DialogueManager>()) return;
    auto* dm = Instance::Get<DialogueManager>();
    if (!dm) return;
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), key);
    if (!conversation) {
        // Nothing to read: the renter goes on waiting instead of standing in a talk for ever.
        engine::Log::Error("KostRenter: conversation \"" + key + "\" could not be shown");
        ShowingDialogue = false;
        return;
    }
    auto handle = dm->Show(this, conversation);
    if (!handle) return;
    // The callbacks hold a reference rather than this, and check it, because the renter may be
    // destroyed before they run.
    engine::Ref<KostRenter> self(this);
    // Values for the conversation's text tags are taken now, so both prices must be set before the
    // dialogue is shown.
    Solvane::Gameplay::Dialogue::TextTagValues tags{
        {"rent_duration", std::to_string(RentDay)},
        {"pronouns", IsMale ? "pak" : "mbak"},
        {"rent_price", Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(TargetRentPrice))},
        {"rent_old_price", Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(OldTargetRentPrice))},
    };
    handle->AddTags(tags)
        .OnAnimation([self](const std::string& state) {
            if (auto* r = self.get()) r->Play(state);
        })
        .OnEndAnimation([self] {
            if (auto* r = self.get()) r->Play("Idle");
        })
        .OnAction([self, cancelledHandler](const std::string& action) {
            auto* r = self.get();
            if (!r) return;
            if (cancelledHandler) r->ShowingDialogue = false;
            else r->DialogueAction(action);
        })
        .OnClosed([self] {
            if (auto* r = self.get()) r->OnDialogueClosed();
        });
}

// Ending the talk restarts the waiting clock where it stopped. The renter turns back a second
// later, if it still exists.
void KostRenter::OnDialogueClosed() {
    ShowingDialogue = false;
    engine::Ref<KostRenter> self(this);
    Delay::Wait([self] {
        if (auto* r = self.get()) r->RotateToDefaultRotation();
    }, 1.0f);
}

// Both prices and the second-round flag go together; a flag left set would make the next first
// offer be judged as a second one.
void KostRenter::ResetNego() {
    NegoingTwice = false;
    TargetRentPrice = OldTargetRentPrice = 0;
}

// Answers the action names sent by the conversations; a name not listed here does nothing.
void KostRenter::DialogueAction(const std::string& action) {
    auto openMenu = [this] {
        if (!Instance::Has<PasarKiosRentPriceMenu>()) return;
        auto* menu = Instance::Get<PasarKiosRentPriceMenu>();
        if (!menu) return;
        engine::Ref<KostRenter> self(this);
        menu->Show(RentDay, TargetKios ? TargetKios->Name : Name,
                   [self](int price) {
                       if (auto* r = self.get()) r->OnRentPriceSet(price);
                   },
                   [self] {
                       if (auto* r = self.get()) r->ShowDialogue(r->CancelledDialogue, true);
                   });
    };
    // The flag is raised for the menu as well, so the renter does not run out of patience while
    // the player is choosing a price.
    if (action == "NEGO") {
        ShowingDialogue = true;
        openMenu();
    } else if (action == "NEGO_TWICE") {
        ShowingDialogue = true;
        NegoingTwice = true;
        // The first offer is kept before the menu opens, since the second one will overwrite
        // TargetRentPrice and is judged against it.
        OldTargetRentPrice = TargetRentPrice;
        openMenu();
    } else if (action == "NEGO_TWICE_DECLINED") {
        const float r = engine::Random::Value();
        ShowDialogue(r > HighRentPriceAcceptProbability ? NegoTwiceDeclinedSuccessDialogue : NegoTwiceDeclinedCancelledDialogue);
    } else if (action == "START_RENT") {
        StartRent();
    } else if (action == "CANCEL") {
        ResetNego();
    } else if (action == "CANCEL_NOROOM") {
        ResetNego();
        auto* b = Building();
        if (b && b->HasAnyDirtyKios()) {
            // The notice waits two frames, so it opens after this action's callback has returned.
            Delay::Frames(
                [] {
                    Solvane::UI::MenuManager::Popup(
                        griya::market::InfoPopup("Kotor",
                                                 "Beberapa kios di pasar dalam kondisi kotor, bersihkan kios terlebih "
                                                 "dahulu untuk memulai sewa."));
                },
                2);
        }
    }
}

void KostRenter::OnRentPriceSet(int p) {
    TargetRentPrice = p;
    // First offer, with limits 1500000 and 4500000: 5000000 opens the negotiation dialogue. Below
    // the high limit the offer succeeds straight away unless NegoToLowPrice is set; then 1000000
    // succeeds and 2000000 asks for a second round.
    if (!NegoingTwice) {
        if (p >= HighRentPrice) ShowDialogue(NegoDialogue);
        else if (!NegoToLowPrice) ShowDialogue(NegoSuccessDialogue);
        else if (p < LowRentPrice) ShowDialogue(NegoTwiceSuccessDialogue);
        else ShowDialogue(NegoTwiceDialogue);
        return;
    }
    // Second offer, after a first one of 5000000: 6000000 counts as increased and 5000000 as the
    // same. With a low limit of 1500000, that price or less is accepted outright, and anything
    // between is settled by a random draw.
    const int o = OldTargetRentPrice;
    if (p > o) ShowDialogue(NegoTwiceIncreasedPriceDialogue);
    else if (p == o) ShowDialogue(NegoTwiceSamePriceDialogue);
    else if (p <= LowRentPrice) ShowDialogue(NegoTwiceSuccessDialogue);
    else ShowDialogue(engine::Random::Value() > HighRentPriceAcceptProbability ? NegoTwiceSuccessDialogue
                                                                                : NegoTwiceStillTooMuchDialogue);
}

void KostRenter::StartRent() {
    // Listeners get the agreed price while it is still set; ResetNego clears it at the end.
    OnNegoSuccess.Invoke(TargetRentPrice);
    auto* b = Building();
    if (b && TargetKios) {
        engine::Ref<KostRenter> self(this);
        // The renter goes only when the building calls back, and the callback checks that it still
        // exists.
        b->AssignKios(*TargetKios, RentDay, TargetRentPrice, [self] {
            if (auto* r = self.get()) {
                r->Assigned = true;
                engine::Destroy(&r->gameObject());
            }
        });
    } else {
        engine::Log::Error("KostRenter: no market building or brand to start the rent");
    }
    // Must come after the price has been passed on, as it sets it to 0. It runs on the failed path
    // too, so no old offer carries over into another talk.
    ResetNego();
}
