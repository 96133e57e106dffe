/*
 * Keeps a list of offers and drives one button from it. Put and RemoveInteraction end in
 * UpdateInteractionButton, which picks the offer to show, records its object in lastInteractObject
 * and notifies that object. A click or the interact action starts the Command coroutine, which
 * checks that record again before it runs the callback. An offer's reference goes null when its
 * object is destroyed, so the list is pruned before an offer is picked.
 */
#include "state/interaction/InteractionManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Wiskara::Interaction {

GRIYA_COMPONENT(InteractionManager);

InteractionManager* InteractionManager::Main() {
    return Instance::Find<InteractionManager>();
}

void InteractionManager::Awake() {
    Instance::Set(this);
    if (InteractButton) InteractButton->gameObject().SetActive(false);
}

void InteractionManager::Start() {
    if (!InteractButton) return;
    InteractButton->interactable = MobileInput;
    InteractButton->onClick.AddListener(this, [this] { OnInteract(); });
}

// A routine stopped with the object leaves no command pending.
void InteractionManager::OnDisable() { pending_ = false; }

void InteractionManager::Update() {
    if (Prune()) UpdateInteractionButton(nullptr);
    // A conversation or a cutscene gives the button back when it ends, whether anything is on
    // offer or not: with nothing to offer it would stand blank.
    if (InteractButton && Interactions.empty() && InteractButton->gameObject().activeSelf())
        InteractButton->gameObject().SetActive(false);
    if (KeyInput && engine::Input::Actions().Get(engine::InputAction::Interact).wasPressedThisFrame) OnInteract();
}

std::string InteractionManager::GetIcon(InteractType type) const {
    switch (type) {
        case InteractType::Dialogue: return InteractDialogueIcon;
        case InteractType::EnterRoom: return InteractEnterRoomIcon;
        case InteractType::Sleep: return InteractSleepIcon;
        case InteractType::Pickup: return InteractPickupIcon;
        case InteractType::Skin: return InteractSkinIcon;
        case InteractType::InteractObject:
        default: return InteractObjectIcon;
    }
}

InteractionManager::Offer* InteractionManager::Find(const IInteractable* object) {
    for (auto& o : Interactions)
        if (o.object && o.object.get() == object) return &o;
    return nullptr;
}

bool InteractionManager::IsOffered(const IInteractable* object) const {
    return std::any_of(Interactions.begin(), Interactions.end(),
                       [object](const Offer& o) { return o.object && o.object.get() == object; });
}

bool InteractionManager::Prune() {
    const size_t before = Interactions.size();
    std::erase_if(Interactions, [](const Offer& o) { return !o.object; });
    return Interactions.size() != before;
}

// An object has at most one offer: offering it again rewrites that entry in place, so it keeps its
// position in the list and becomes the shown one.
void InteractionManager::Put(Callback onInteract, IInteractable* object, const std::string& label, bool removeAfter,
                             std::string icon) {
    if (!object) return;
    Prune();
    if (Offer* existing = Find(object)) {
        existing->onInteract = std::move(onInteract);
        existing->removeAfterInteract = removeAfter;
        existing->icon = std::move(icon);
        existing->label = label;
    } else {
        Interactions.push_back({object, std::move(onInteract), removeAfter, std::move(icon), label});
    }
    UpdateInteractionButton(object);
}

void InteractionManager::RemoveInteraction(IInteractable* object) {
    if (!object) return;
    // Called while the offer is still listed; whether the object has an offer at all is not
    // checked.
    if (engine::Ref<IInteractable>(object)) object->OnInteractEnd();
    std::erase_if(Interactions, [object](const Offer& o) { return !o.object || o.object.get() == object; });
    Prune();
    UpdateInteractionButton(nullptr);
}

// Shows the given object's offer, or the front one when the object is null or has no offer. With A
// offered before B, Put shows B, while a later call with null shows A.
void InteractionManager::UpdateInteractionButton(IInteractable* object) {
    Prune();
    if (Interactions.empty()) {
        lastInteractObject = nullptr;
        if (InteractButton) InteractButton->gameObject().SetActive(false);
        return;
    }
    Offer* shown = object ? Find(object) : nullptr;
    if (!shown) shown = &Interactions.front();
    if (InteractButton) {
        InteractButton->gameObject().SetActive(true);
        engine::Transform& t = InteractButton->transform();
        if (t.childCount() > 0)
            if (auto* img = t.GetChild(0)->gameObject().GetComponent<engine::ui::Image>()) img->sprite = shown->icon;
        if (t.childCount() > 1)
            if (auto* txt = t.GetChild(1)->gameObject().GetComponent<engine::ui::Text>()) txt->SetText(shown->label);
    }
    lastInteractObject = shown->object;
    // Has to stay last: the object may add or remove offers here, which can leave `shown`
    // dangling. It runs on each refresh, even if the same offer was already on the button.
    shown->object->OnInteractStart();
}

void InteractionManager::OnInteract() {
    if (pending_) return;
    pending_ = true;
    StartCoroutine(Command(lastInteractObject.get()));
}

// `pressed` is compared but never dereferenced, as its object may be destroyed during the wait. A
// press with nothing on offer carries null and ends at the offer check if there is still nothing
// to show.
engine::Routine InteractionManager::Command(IInteractable* pressed) {
    co_yield nullptr;
    co_yield nullptr;
    // Cleared before the callback runs, so a new press is accepted even during the two frames that
    // follow the callback.
    pending_ = false;
    Prune();
    IInteractable* current = lastInteractObject;
    // The press was for the offer shown then; if that one has gone meanwhile, the button
    // may now show another, which the player did not choose.
    if (current != pressed) co_return;
    Offer* offer = current ? Find(current) : nullptr;
    if (!offer || !offer->onInteract) co_return;
    // Copied out of the list, since the erase below destroys the offer and the callback itself may
    // change Interactions.
    Callback callback = offer->onInteract;
    if (offer->removeAfterInteract) {
        std::erase_if(Interactions, [current](const Offer& o) { return o.object.get() == current; });
        // Until a refresh sets it again, a press carries null, so it can run neither the removed
        // offer nor the one that takes its place.
        lastInteractObject = nullptr;
    }
    callback(current);
    co_yield nullptr;
    co_yield nullptr;
    UpdateInteractionButton(nullptr);
}

}  // namespace Wiskara::Interaction
