#pragma once
// A placed side-income fixture. It draws one nearby NPC carrying the visitor part at a time:
// the NPC is switched off and the object's stand-in walks over in its place, uses it and
// walks back. The item's RentPrice is paid once, as the walk back starts; the object cannot
// be picked up while a visit is under way. What starts a look for visitors and what ends a
// use is wired in the object's template (SideIncomeVisitTimer). Placing and picking up
// register it with the registry, which saves the placed objects.
#include "business/sideincome/PlaceableObject.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "world/probe/IPlaceableObject.h"

class CustomerAI_AdditionForSideIncome;
class ParticleEffect;
class SideIncomeInteractor;
class SideIncomeManager;

class SideIncomeObject : public PlaceableObject, public IPlaceableObject {
public:
    engine::Ref<engine::Transform> interactionPoint;
    engine::Ref<SideIncomeInteractor> customerInteractor;
    float attractionRadius = 5.0f;
    engine::Ref<ParticleEffect> CashFX;

    template <class V>
    void Visit(V& v) {
        PlaceableObject::Visit(v);
        v("interactionPoint", interactionPoint);
        v("customerInteractor", customerInteractor);
        v("attractionRadius", attractionRadius);
        v("CashFX", CashFX);
    }

    engine::Ref<::SideIncomeManager> SideIncomeManager;
    bool hasCustomer = false;
    bool isBroken = false;
    engine::Ref<CustomerAI_AdditionForSideIncome> npcCustomerInteracted;
    engine::Event<> OnStartInteracting;
    engine::Event<> OnFinishInteracting;
    // Visits paid so far (for the status and tests).
    int visitsPaid = 0;

    void Placed() override;
    void StoreToInventory() override;
    void TryToAttractCustomer();
    void StartAttractCustomer(CustomerAI_AdditionForSideIncome& npc);
    void StartInteracting() { OnStartInteracting.Invoke(); }
    // Ends the use under way and pays; does nothing without one.
    void FinishInteracting();
    void ReleaseInteractorCustomer(SideIncomeInteractor& interactor);
    int MoneyGet() const;

private:
    bool paying_ = false;  // the walk back of this visit has started (paid)
};
