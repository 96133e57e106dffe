#include "business/sideincome/SideIncomeObject.h"

#include "business/sideincome/CustomerAI_AdditionForSideIncome.h"
#include "business/sideincome/SideIncomeInteractor.h"
#include "business/sideincome/SideIncomeManager.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/items/SideIncomeItem.h"
#include "world/fx/ParticleEffect.h"

GRIYA_COMPONENT(SideIncomeObject);

void SideIncomeObject::Placed() {
    SideIncomeManager = Instance::Find<::SideIncomeManager>();
    if (!SideIncomeManager) {
        engine::Log::Error("SideIncomeObject: no side-income registry to place " + data + " in");
        return;
    }
    // The entry must be in the registry before Save, which writes only what is listed there.
    SideIncomeManager->Add(*this);
    SideIncomeManager->Save();
}

void SideIncomeObject::StoreToInventory() {
    SideIncomeManager = Instance::Find<::SideIncomeManager>();
    if (!SideIncomeManager) return;
    SideIncomeManager->Remove(*this);
    SideIncomeManager->Save();
}

void SideIncomeObject::TryToAttractCustomer() {
    if (hasCustomer) return;
    // Brings the colliders up to date with transforms moved since the last physics step, so the
    // search sees NPCs where they are now.
    engine::Physics::SyncTransforms();
    // Takes the first suitable NPC in the order the search returns them, which need not be the
    // nearest.
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform().position(), attractionRadius)) {
        auto* npc = c->gameObject().GetComponent<CustomerAI_AdditionForSideIncome>();
        if (npc && npc->isAbleToAttractBySideIncomeObject) {
            StartAttractCustomer(*npc);
            return;
        }
    }
}

void SideIncomeObject::StartAttractCustomer(CustomerAI_AdditionForSideIncome& npc) {
    isAbleToPick = false;
    const engine::Vec3 at = npc.transform().position();
    const engine::Quat facing = npc.transform().rotation();
    engine::GameObject* body = nullptr;
    npc.StartInteractingSideIncomeObject(*this, body);
    paying_ = false;
    if (customerInteractor)
        customerInteractor->SetSideIncomeInteracting(at - engine::Vec3(0.0f, customerInteractor->groundOffset, 0.0f),
                                                     facing, body, *this, npc);
    else if (body)
        engine::Destroy(body);
    npcCustomerInteracted = &npc;
    hasCustomer = true;
}

void SideIncomeObject::FinishInteracting() {
    if (!hasCustomer || paying_) return;
    // Set before the event and the payment, so a repeated call, even from a listener, cannot pay
    // the same visit twice.
    paying_ = true;
    // The visit's money and what the visit's end records are one save.
    Solvane::Data::GameData::SaveGroup group;
    if (customerInteractor) customerInteractor->FinishInteracting();
    OnFinishInteracting.Invoke();
    griya::state::EarnMoney(MoneyGet());
    ++visitsPaid;
    if (CashFX) CashFX->Play();
    // Without a stand-in there is no walk back: the visit ends here.
    if (!customerInteractor) {
        if (npcCustomerInteracted) npcCustomerInteracted->FinishInteractingSideIncomeObject();
        npcCustomerInteracted.reset();
        hasCustomer = false;
        isAbleToPick = true;
    }
}

void SideIncomeObject::ReleaseInteractorCustomer(SideIncomeInteractor&) {
    if (npcCustomerInteracted) npcCustomerInteracted->FinishInteractingSideIncomeObject();
    hasCustomer = false;
    npcCustomerInteracted.reset();
    isAbleToPick = true;
    paying_ = false;
}

// An unknown item earns 0, so its visit still runs to the end.
int SideIncomeObject::MoneyGet() const {
    const SideIncomeItem* item = Item();
    return item ? item->RentPrice : 0;
}
