#pragma once
// The single on-screen interact button and the objects offered on it. Offers keep the order
// in which the objects were first offered; the button shows the most recent offer and falls
// back to the earliest remaining one when an offer is withdrawn. The interact command (the
// button, or the interact action, E on desktop) runs the shown offer's callback two frames
// later, if that offer is still the one shown; further presses while one is pending are
// ignored, so one press is one action.
// An offer whose object is destroyed is withdrawn by itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/ui/Button.h"
#include "state/interaction/IInteractable.h"

namespace Wiskara::Interaction {

class InteractionManager : public engine::Behaviour {
public:
    using Callback = std::function<void(IInteractable*)>;
    struct Offer {
        engine::Ref<IInteractable> object;  // null once its component is destroyed
        Callback onInteract;
        bool removeAfterInteract = false;
        std::string icon;
        std::string label;
    };

    // First child shows the icon, second the label text.
    engine::Ref<engine::ui::Button> InteractButton;
    std::string InteractObjectIcon, InteractDialogueIcon, InteractEnterRoomIcon, InteractSleepIcon,
        InteractPickupIcon, InteractSkinIcon;
    bool MobileInput = false;
    // Whether the interact action of the input map (E on desktop) runs the command.
    bool KeyInput = true;

    template <class V>
    void Visit(V& v) {
        v("InteractButton", InteractButton);
        v("InteractObjectIcon", InteractObjectIcon);
        v("InteractDialogueIcon", InteractDialogueIcon);
        v("InteractEnterRoomIcon", InteractEnterRoomIcon);
        v("InteractSleepIcon", InteractSleepIcon);
        v("InteractPickupIcon", InteractPickupIcon);
        v("InteractSkinIcon", InteractSkinIcon);
        v("MobileInput", MobileInput);
        v("KeyInput", KeyInput);
    }

    engine::Ref<IInteractable> lastInteractObject;
    std::vector<Offer> Interactions;

    static InteractionManager* Main();

    void AddInteraction(Callback onInteract, IInteractable* interactObject, const std::string& InteractLabel,
                        InteractType interactType = InteractType::InteractObject) {
        AddInteraction(std::move(onInteract), interactObject, InteractLabel, false, interactType);
    }
    void AddInteraction(Callback onInteract, IInteractable* interactObject, const std::string& InteractLabel,
                        bool removeAfterInteract, InteractType interactType) {
        Put(std::move(onInteract), interactObject, InteractLabel, removeAfterInteract, GetIcon(interactType));
    }
    void AddInteraction(Callback onInteract, IInteractable* interactObject, const std::string& InteractLabel,
                        const std::string& interactIcon) {
        AddInteraction(std::move(onInteract), interactObject, InteractLabel, false, interactIcon);
    }
    void AddInteraction(Callback onInteract, IInteractable* interactObject, const std::string& InteractLabel,
                        bool removeAfterInteract, const std::string& interactIcon) {
        Put(std::move(onInteract), interactObject, InteractLabel, removeAfterInteract, interactIcon);
    }
    void RemoveInteraction(IInteractable* interactObject);
    void UpdateInteractionButton(IInteractable* interactObject = nullptr);
    std::string GetIcon(InteractType type) const;
    bool IsOffered(const IInteractable* interactObject) const;
    // The interact command.
    void OnInteract();
    bool CommandPending() const { return pending_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Put(Callback onInteract, IInteractable* object, const std::string& label, bool removeAfter,
             std::string icon);
    Offer* Find(const IInteractable* object);
    // Drops offers of destroyed objects; true when one was dropped.
    bool Prune();
    engine::Routine Command(IInteractable* pressed);
    bool pending_ = false;
};

}  // namespace Wiskara::Interaction
