/*
 * Takes a collectible by button or by contact. Both ways end in Pickup, whose picked_ flag lets
 * the first call through and drops later ones.
 */
#include "world/pickables/HorrorPickable.h"

#include "core/audio/AudioManager.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "state/interaction/InteractionManager.h"

GRIYA_COMPONENT(HorrorPickable);

void HorrorPickable::OnTriggerEnter(engine::Collider* other) {
    if (!other || _PickupType != PickupType::Trigger) return;
    // The collider must itself be a trigger: contact with a solid collider of the player takes
    // nothing.
    if (other->gameObject().CompareTag("Player") && other->isTrigger) Pickup();
}

void HorrorPickable::Pickup() {
    // Twice in one frame (the button and a contact) must not count twice.
    if (picked_) return;
    // Set before the event is raised, so a listener that calls Pickup again returns at once.
    picked_ = true;
    OnPickedUp.Invoke(*this);
    if (auto* im = Wiskara::Interaction::InteractionManager::Main()) im->RemoveInteraction(this);
    if (PickupFX) engine::content::Instantiate(PickupFX, transform().position(), engine::Quat(1, 0, 0, 0));
    AudioManager::Play(PickupSound);
    engine::Destroy(&gameObject());
}
