#include "business/sideincome/CustomerAI_AdditionForSideIncome.h"

#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/MeshRenderer.h"

GRIYA_COMPONENT(CustomerAI_AdditionForSideIncome);

void CustomerAI_AdditionForSideIncome::StartInteractingSideIncomeObject(SideIncomeObject&,
                                                                        engine::GameObject*& copiedBody) {
    engine::Transform& body = model ? *model : transform();
    copiedBody = engine::content::Instantiate(body.gameObject(), body.position(), body.rotation());
    // The copy only shows the NPC: its colliders, its own visitor part and its behaviour stay
    // off, so no query finds it and it does nothing of its own.
    if (copiedBody)
        for (auto* c : copiedBody->GetComponentsInChildren<engine::Behaviour>(true))
            if (!dynamic_cast<engine::MeshRenderer*>(c) && !dynamic_cast<engine::CharacterModel*>(c) &&
                !dynamic_cast<engine::Animator*>(c))
                c->SetEnabled(false);
    gameObject().SetActive(false);
}

void CustomerAI_AdditionForSideIncome::FinishInteractingSideIncomeObject() {
    gameObject().SetActive(true);
    isAbleToAttractBySideIncomeObject = false;
}
