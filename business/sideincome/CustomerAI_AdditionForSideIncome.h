#pragma once
// Carried by an NPC that may visit side-income objects. While it visits, the NPC's whole
// object is switched off and a copy of its body walks in its place; once the visit ends it
// is switched on again and never drawn by any object again.
#include "engine/base/Component.h"
#include "engine/base/Object.h"

namespace engine {
class GameObject;
}
class SideIncomeObject;

class CustomerAI_AdditionForSideIncome : public engine::Behaviour {
public:
    // The NPC's visible body, copied for the visit (none: the NPC's own object).
    engine::Ref<engine::Transform> model;
    bool isAbleToAttractBySideIncomeObject = true;

    template <class V>
    void Visit(V& v) {
        v("model", model);
        v("isAbleToAttractBySideIncomeObject", isAbleToAttractBySideIncomeObject);
    }

    bool CanBeAttracted() const { return isAbleToAttractBySideIncomeObject; }
    // Copies the body into `copiedBody` and switches the NPC off.
    void StartInteractingSideIncomeObject(SideIncomeObject& object, engine::GameObject*& copiedBody);
    // Switches the NPC on again and marks it as served.
    void FinishInteractingSideIncomeObject();
};
