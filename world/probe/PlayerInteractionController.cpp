/*
 * Finds what the player can interact with and keeps the interact button's offer matched to it.
 * FixedUpdate paces the checks. Check looks around the eye first and casts ahead only if that
 * finds no target. LastCol carries the target from one check to the next: Withdraw uses it to take
 * back the old offer before Offer makes a new one, so it must be updated after Withdraw.
 */
#include "world/probe/PlayerInteractionController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "state/interaction/IInteractable.h"
#include "state/interaction/InteractionManager.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(PlayerInteractionController);

using Wiskara::Interaction::IInteractable;
using Wiskara::Interaction::InteractionManager;

void PlayerInteractionController::Awake() { player_ = GetComponent<PlayerController>(); }

bool PlayerInteractionController::MenuShown() const {
    auto* mm = Solvane::UI::MenuManager::Main();
    return mm && mm->HasMenuShowed();
}

bool PlayerInteractionController::OwnCollider(const engine::GameObject& obj) const {
    // Without a player the topmost ancestor stands in for the rig.
    const engine::Transform* rig = player_ ? &player_->Rig()->transform() : transform().root();
    return obj.transform().IsChildOf(rig) || &obj.transform() == rig;
}

void PlayerInteractionController::FixedUpdate() {
    if (!player_) player_ = PlayerController::Main();
    if (player_ && player_->Riding) return;
    detectTime += engine::Time::fixedDeltaTime;
    // The small tolerance keeps a rounded sum just under CheckRate from costing another step. The
    // remainder is dropped: with steps of 0.02 and a rate of 0.05, a check runs at 0.06.
    if (detectTime + 1e-5f < CheckRate) return;
    detectTime = 0.0f;
    Check();
}

// Leaves LastCol as it is; Check replaces or clears it afterwards. A plain wall as last target has
// no interactable, so nothing is removed.
void PlayerInteractionController::Withdraw() {
    if (!LastCol) return;
    auto* im = InteractionManager::Main();
    if (auto* i = LastCol->GetComponent<IInteractable>(); i && im) im->RemoveInteraction(i);
}

void PlayerInteractionController::Offer(engine::GameObject& obj) {
    auto* i = obj.GetComponent<IInteractable>();
    auto* im = InteractionManager::Main();
    if (!i || !im) return;
    auto cb = [](IInteractable* o) {
        if (o) o->Interact();
    };
    const std::string icon = i->InteractIcon();
    // An object's own icon goes before the one chosen by its interact type.
    if (!icon.empty()) im->AddInteraction(cb, i, i->InteractLabel(), icon);
    else im->AddInteraction(cb, i, i->InteractLabel(), i->InteractType());
}

void PlayerInteractionController::Check() {
    ++Checks;
    const bool firstPerson = !player_ || player_->IsFirstPerson;
    engine::Vec3 origin, dir;
    float radius;
    if (firstPerson && Cam) {
        origin = Cam->position();
        dir = Cam->forward();
        radius = FPRayRadius;
    } else {
        origin = transform().position() + engine::math::Up();
        dir = transform().forward();
        radius = TPRayRadius;
    }
    const int motorWay = engine::LayerMask::NameToLayer("MotorWay");
    // Clears one bit of the full mask: layer 8 would drop the bit worth 256. The sign test avoids
    // shifting by a negative count when the layer is not defined.
    const int mask = motorWay >= 0 ? ~(1 << motorWay) : engine::Physics::AllLayers;
    const auto collide = engine::QueryTriggerInteraction::Collide;
    const bool menu = MenuShown();

    // Within reach of the eye: the interactable the player faces most, never one behind
    // him (the gate he just walked through must not hide the counter ahead).
    engine::GameObject* best = nullptr;
    // Lower than any facing value, which runs from -1 to 1, so the first candidate is taken.
    float bestFacing = -2.0f;
    for (engine::Collider* c : engine::Physics::OverlapSphere(origin, radius, mask, collide)) {
        engine::GameObject& obj = c->gameObject();
        if (OwnCollider(obj)) continue;
        if (menu) {
            best = &obj;
            break;
        }
        auto* i = obj.GetComponent<IInteractable>();
        if (!i || !i->Interactable()) continue;
        const engine::Bounds b = c->bounds();
        // Judged by the nearest point of the bounds, so a wide object whose centre lies behind is
        // kept if its nearest part is ahead. An eye inside the bounds has no such direction and
        // passes.
        if (!b.Contains(origin) && glm::dot(b.ClosestPoint(origin) - origin, dir) < 0.0f) continue;
        const engine::Vec3 toCentre = b.center - origin;
        const float length = glm::length(toCentre);
        // The cosine of the angle to the centre: 1 straight ahead, 0.5 at 60 degrees. A centre
        // almost at the eye cannot be normalised and counts as fully faced.
        const float facing = length > 1e-4f ? glm::dot(toCentre / length, dir) : 1.0f;
        if (facing > bestFacing) {
            bestFacing = facing;
            best = &obj;
        }
    }
    if (best) {
        // The old offer goes first even if the target is unchanged; the other way round, the new
        // offer for the same object would be removed.
        Withdraw();
        if (!menu) Offer(*best);
        LastCol = best;
        return;
    }

    auto hits = engine::Physics::SphereCastAll(origin, radius, dir, RayDistance, mask, collide);
    // The loop stops at the first hit that blocks or can be offered, so the hits must be in order
    // of distance.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& hit : hits) {
        if (!hit.collider) continue;
        engine::GameObject& obj = hit.collider->gameObject();
        if (OwnCollider(obj)) continue;
        auto* i = obj.GetComponent<IInteractable>();
        // The interactable need not be a Behaviour; one that is not has no enabled state to test.
        auto* b = dynamic_cast<engine::Behaviour*>(i);
        const bool offerable = i && !menu && i->Interactable() && (!b || b->isActiveAndEnabled());
        // A trigger with nothing to offer is no wall: the view goes on past it.
        if (hit.collider->isTrigger && !offerable && !menu) continue;
        Withdraw();
        if (offerable) Offer(obj);
        // A solid object with nothing to offer also becomes the target, which ends the view there.
        LastCol = &obj;
        return;
    }
    // Nothing ahead: the last offer is taken back and forgotten, so the next check starts without
    // a target.
    Withdraw();
    LastCol.reset();
}
