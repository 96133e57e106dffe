/*
 * Compares the player's position with the zone each frame and acts only when he crosses its edge,
 * adding the travel offer on the way in and removing it on the way out. The member offered_
 * remembers which side he was last handled on. Taking the offer runs Enter, which withdraws it,
 * posts the arrival messages, raises OnLoadMap and only then changes the scene.
 */
#include "world/vehicle/CarPortal.h"

#include <cmath>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "state/interaction/InteractionManager.h"
#include "state/session/Session.h"
#include "state/session/TransitionUI.h"
#include "world/map/PlayerSpawnPosition.h"
#include "world/player/PlayerController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarProfile.h"

using Wiskara::Interaction::IInteractable;
using Wiskara::Interaction::InteractionManager;

GRIYA_COMPONENT(CarPortal);

namespace {

// Where the player is: the ridden vehicle's body, else the body of the active view.
bool PlayerPosition(engine::Vec3& out) {
    PlayerController* player = PlayerController::Main();
    if (!player) return false;
    if (player->Riding) {
        // With no manager or no current vehicle, a riding player is located by his own body
        // instead.
        CarControlManager* cars = CarControlManager::Main();
        if (cars && cars->CurrentCar) {
            out = cars->CurrentCar->Body().position();
            return true;
        }
    }
    engine::Transform* body = player->ActiveBody();
    if (!body) return false;
    out = body->position();
    return true;
}

}  // namespace

void CarPortal::Awake() {
    if (MapName.empty()) engine::Log::Warning("CarPortal " + gameObject().name + ": no map to travel to");
    if (!Arrival.empty() && Arrival != kArriveAtCity && Arrival != kArriveAtVillage)
        engine::Log::Warning("CarPortal " + gameObject().name + ": unknown arrival side \"" + Arrival +
                             "\"; the player arrives where the map puts him");
}

bool CarPortal::Contains(engine::Vec3 position) const {
    // Undoing the object's rotation lets a turned zone be tested as an upright box; the object's
    // scale plays no part. With the default Size, a local x of 4 is still inside and 4.1 is
    // outside.
    const engine::Vec3 local = glm::inverse(transform().rotation()) * (position - transform().position());
    const engine::Vec3 half = Size * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

void CarPortal::Update() {
    if (MapName.empty()) return;
    engine::Vec3 at;
    // The position is unset when no player is found, so Contains must stay behind the && that
    // skips it.
    const bool inside = PlayerPosition(at) && Contains(at);
    if (inside == offered_) return;
    auto* im = InteractionManager::Main();
    // Leaving offered_ unchanged here makes the next frame try again until a manager exists.
    if (!im) return;
    if (inside) {
        // The callback holds this portal's raw pointer, and the same pointer is the key for
        // removal, so OnDisable has to withdraw the offer.
        im->AddInteraction([this](IInteractable* from) { Enter(from); }, this, InteractLabel(), false,
                           InteractType());
        offered_ = true;
    } else {
        Withdraw();
    }
}

void CarPortal::Withdraw() {
    if (!offered_) return;
    offered_ = false;
    if (auto* im = InteractionManager::Main()) im->RemoveInteraction(this);
}

void CarPortal::OnDisable() { Withdraw(); }

void CarPortal::PostTravelMessages() const {
    // Travel gets true for "Kota" and false for "Kampung"; an empty or unknown side posts nothing.
    if (Arrival == kArriveAtCity || Arrival == kArriveAtVillage) PlayerSpawnPosition::Travel(Arrival == kArriveAtCity);
    auto* board = Instance::Find<Session>();
    CarControlManager* cars = CarControlManager::Main();
    if (board && cars && cars->Active) board->Send(CarControlManager::kRideMessage);
}

void CarPortal::Enter(IInteractable*) {
    if (MapName.empty()) return;
    Withdraw();
    PostTravelMessages();
    OnLoadMap.Invoke();
    if (Instance::Find<TransitionUI>()) {
        TransitionUI::LoadMap(MapName);
    } else {
        // Without the overlay (a scene started on its own) the change goes ahead unfaded.
        engine::Runtime::Current().Scenes().LoadScene(MapName);
    }
}
