#pragma once
// A brand's agent who wants a kiosk: walks to a wait point, waits MaxWaitTime (paused while
// talking), talks, and haggles over the rent on the price slider. On agreement the market
// building starts the rent and the player places the brand from the tablet; the renter then
// goes. The conversations emit the actions NEGO, NEGO_TWICE, NEGO_TWICE_DECLINED,
// START_RENT, CANCEL and CANCEL_NOROOM.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/nav/NavMeshAgent.h"
#include "market/kios/KiosInfo.h"
#include "state/interaction/IInteractable.h"
#include "state/npc/NPC.h"

class KostRenter : public NPC, public Wiskara::Interaction::IInteractable {
public:
    std::string Name;
    bool IsMale = true;
    int HighRentPrice = 1000000;
    int LowRentPrice = 750000;
    const KiosInfo* TargetKios = nullptr;
    float HighRentPriceAcceptProbability = 0.5f;
    bool NegoToLowPrice = true;
    int RentDay = 30;
    // Conversation keys (content/dialogue).
    std::string InitialDialogue, InitialDialogue_NoRoomAvailable, NegoDialogue, NegoTwiceDialogue,
        NegoTwiceDeclinedCancelledDialogue, NegoTwiceDeclinedSuccessDialogue, NegoTwiceIncreasedPriceDialogue,
        NegoTwiceSamePriceDialogue, NegoTwiceStillTooMuchDialogue, NegoTwiceSuccessDialogue, CancelledDialogue,
        NegoSuccessDialogue;
    engine::Ref<engine::NavMeshAgent> agent;
    float AgentCooldown = 0.5f;
    float MaxWaitTime = 60.0f;

    template <class V>
    void Visit(V& v) {
        NPC::Visit(v);
        v("Name", Name);
        v("IsMale", IsMale);
        v("HighRentPrice", HighRentPrice);
        v("LowRentPrice", LowRentPrice);
        v("HighRentPriceAcceptProbability", HighRentPriceAcceptProbability);
        v("NegoToLowPrice", NegoToLowPrice);
        v("RentDay", RentDay);
        v("InitialDialogue", InitialDialogue);
        v("InitialDialogue_NoRoomAvailable", InitialDialogue_NoRoomAvailable);
        v("NegoDialogue", NegoDialogue);
        v("NegoTwiceDialogue", NegoTwiceDialogue);
        v("NegoTwiceDeclinedCancelledDialogue", NegoTwiceDeclinedCancelledDialogue);
        v("NegoTwiceDeclinedSuccessDialogue", NegoTwiceDeclinedSuccessDialogue);
        v("NegoTwiceIncreasedPriceDialogue", NegoTwiceIncreasedPriceDialogue);
        v("NegoTwiceSamePriceDialogue", NegoTwiceSamePriceDialogue);
        v("NegoTwiceStillTooMuchDialogue", NegoTwiceStillTooMuchDialogue);
        v("NegoTwiceSuccessDialogue", NegoTwiceSuccessDialogue);
        v("CancelledDialogue", CancelledDialogue);
        v("NegoSuccessDialogue", NegoSuccessDialogue);
        v("agent", agent);
        v("AgentCooldown", AgentCooldown);
        v("MaxWaitTime", MaxWaitTime);
    }

    engine::Event<int> OnNegoSuccess;
    int TargetRentPrice = 0;
    int OldTargetRentPrice = 0;
    bool NegoingTwice = false;
    bool Arrived = false;
    bool initialized = false;
    engine::Ref<engine::Transform> TargetWaitPoint;
    engine::Ref<engine::Transform> SpawnPoint;
    float currentWaitTime = 0.0f;
    bool Leaving = false;
    bool ShowingDialogue = false;
    bool Assigned = false;
    // The conversation key shown last (what the player is reading now).
    std::string LastConversation;

    void Start() override;
    void Update() override;

    bool Interactable() const override { return Arrived && !Assigned; }
    std::string InteractLabel() const override { return Name; }
    Wiskara::Interaction::InteractType InteractType() const override {
        return Wiskara::Interaction::InteractType::Dialogue;
    }
    void Interact() override;

    void Leave();
    void WalkToDestination(engine::Transform* point);
    void DialogueAction(const std::string& action);
    void OnRentPriceSet(int targetRentPrice);
    void ShowDialogue(const std::string& conversationKey, bool cancelledHandler = false);
    // The shown conversation closed.
    void OnDialogueClosed();
    void ResetNego();

private:
    void StartRent();
    bool walkedDirectly_ = false;
};
