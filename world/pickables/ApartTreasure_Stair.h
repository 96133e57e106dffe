#pragma once
// The broken stair of the apartment treasure hunt: offered once three planks were taken;
// repairing it is counted for good and opens the way up to the chest.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "state/interaction/IInteractable.h"
#include "world/pickables/StateBinding.h"

class ApartTreasure_Stair : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<engine::GameObject> FixFX;
    StateBinding UnlockState;

    template <class V>
    void Visit(V& v) {
        v("FixFX", FixFX);
        v("UnlockState", UnlockState);
    }

    static constexpr const char* kFixed = "Apart_Stair_Fix";
    static constexpr int kPlanksNeeded = 3;

    engine::Event<bool> OnUnlockState;
    engine::Event<bool> OnUnlockStateInverse;

    void Awake() override;
    void Start() override;
    bool Interactable() const override;
    std::string InteractLabel() const override { return "Perbaiki"; }
    void Interact() override;
};
