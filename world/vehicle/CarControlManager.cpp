/*
 * Manages the player's vehicle: which skin it wears, and getting on and off. Start resolves the
 * saved skin and builds its model through ChangeSkin; Ride and Leave then hand control between the
 * player and that model. Active is the riding state the steps share, and it survives a skin
 * change, so a new model takes over mid-ride. CurrentCar is empty when a skin yields no model, and
 * the methods that use it check for that first.
 */
#include "world/vehicle/CarControlManager.h"

#include <algorithm>
#include <cmath>

#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/Math.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/interaction/InteractionManager.h"
#include "state/session/Session.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"
#include "world/player/PlayerInput.h"
#include "world/skins/PlayerDoll.h"
#include "world/vehicle/CarInteractor.h"
#include "world/vehicle/CarProfile.h"

GRIYA_COMPONENT(CarControlManager);
GRIYA_DEFINITIONS(CarSkin);

using Wiskara::Interaction::InteractionManager;
using Wiskara::Interaction::InteractType;

namespace {
Solvane::Data::UserData* User() { return Instance::Find<Solvane::Data::UserData>(); }

// Shows the rider doll wearing the player's skin.
void ShowDoll(CarProfile& car, PlayerController* player) {
    // A vehicle without a doll is allowed. The doll is switched on before it is synced with the
    // player.
    if (!car.Doll) return;
    car.Doll->SetActive(true);
    if (auto* doll = car.Doll->GetComponent<PlayerDoll>()) {
        doll->Player = player;
        doll->Sync();
    }
}
}  // namespace

// Gives null while no manager is registered, so callers have to check.
CarControlManager* CarControlManager::Main() {
    return Instance::Has<CarControlManager>() ? Instance::Get<CarControlManager>() : nullptr;
}

void CarControlManager::Awake() {
    Instance::Set(this);
    if (!Inputs) Inputs = gameObject().GetComponent<MoviraInputs>();
    if (!InputAction) InputAction = gameObject().GetComponent<PlayerInput>();
    // The vehicle's input stays off until Ride enables it.
    if (InputAction) InputAction->SetEnabled(false);
}

const CarSkin* CarControlManager::Find(const std::string& key) const {
    for (const auto& s : Skins)
        if (s && s->Key == key) return s.get();
    return nullptr;
}

const CarSkin* CarControlManager::SkinFor(const std::string& key) const {
    // Falls back in order: the wanted key, the default skin, the first filled entry. Null comes
    // back just when the list has no filled entry.
    if (const CarSkin* s = Find(key)) return s;
    if (const CarSkin* s = Find(kDefaultSkin)) return s;
    for (const auto& s : Skins)
        if (s) return s.get();
    return nullptr;
}

bool CarControlManager::Unlocked() const {
    if (RequiredFeature.empty()) return true;
    auto* other = Instance::Find<Solvane::Data::OtherData>();
    // A required feature counts as locked when the data object that lists the unlocked ones is
    // absent.
    return other && std::find(other->UnlockedFeatures.begin(), other->UnlockedFeatures.end(), RequiredFeature) !=
                        other->UnlockedFeatures.end();
}

void CarControlManager::Start() {
    Player = PlayerController::Main();
    auto* user = User();
    CurrentSkin = SkinFor(user ? user->CurrentCar : kDefaultSkin);
    if (user && CurrentSkin && CurrentSkin->Key != user->CurrentCar)
        engine::Log::Warning("CarControlManager: unknown vehicle skin \"" + user->CurrentCar + "\", using " +
                             CurrentSkin->Key);
    SyncOwnedSkins();
    if (CurrentSkin) ChangeSkin(*CurrentSkin);
    // Hidden once the model has woken up, so showing it later finds it ready to ride.
    if (SkinParent && !Unlocked()) SkinParent->gameObject().SetActive(false);
    Session* board = Instance::Has<Session>() ? Instance::Get<Session>() : nullptr;
    if (board && board->HasMessage(kRideMessage)) {
        // Taken off the board before the ride starts, so the same message does not trigger another
        // one.
        board->TryRemove(kRideMessage);
        StartCoroutine(RideOnArrival());
    }
}

engine::Routine CarControlManager::RideOnArrival() {
    for (int i = 0; i < 4; ++i) co_yield engine::WaitForNextFrame{};
    Ride();
    if (Player) {
        // The controller's own object stands where the player last walked (the rig's root
        // stays put while its bodies move).
        transform().SetPosition(Player->transform().position());
        transform().SetRotation(Player->transform().rotation());
    }
}

// Rebuilds the owned list from the user data and resolves the current skin again. Without user
// data the list ends up empty and CurrentSkin stays as it was.
void CarControlManager::SyncOwnedSkins() {
    OwnedSkins.clear();
    auto* user = User();
    if (!user) return;
    for (const auto& key : user->OwnedCars) {
        if (const CarSkin* s = Find(key)) OwnedSkins.push_back(s);
        else engine::Log::Warning("CarControlManager: owned vehicle skin \"" + key + "\" is unknown; skipped");
    }
    CurrentSkin = SkinFor(user->CurrentCar);
}

void CarControlManager::ChangeSkin(const CarSkin& skin) {
    CurrentSkin = &skin;
    engine::Vec3 pos = transform().position();
    engine::Quat rot = transform().rotation();
    // The body may have driven away from this object, so the new model takes the old body's pose;
    // this object's own pose serves for the first model.
    if (CurrentCar) {
        pos = CurrentCar->Body().position();
        rot = CurrentCar->Body().rotation();
        CurrentCar->OnInteract.Clear();
        // The old interactor goes with its model, so its entry is withdrawn while the pointer is
        // still good.
        if (auto* im = InteractionManager::Main(); im && CurrentCar->Interactor)
            im->RemoveInteraction(CurrentCar->Interactor.get());
    }
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    SolvaneTransformExtension::ClearChild(*parent);
    CurrentCar.reset();
    engine::GameObject* model = engine::content::Instantiate(skin.Car, pos, rot, parent);
    if (model) CurrentCar = model->GetComponentInChildren<CarProfile>(true);
    if (CurrentCar) {
        CarProfile& car = *CurrentCar;
        car.Input = Inputs;
        // Carries the riding state over. For a vehicle in use, the camera view and the doll are
        // set up again, since they belong to the new model.
        car.Active = Active;
        if (car.Interactor) car.Interactor->Offered = !Active;
        if (Active && Player) {
            car.ToggleCam(Player->IsFirstPerson);
            ShowDoll(car, Player.get());
        }
        car.OnInteract.Add(this, [this] { OnCarInteracted(); });
        if (Active) StartCoroutine(OfferLeaveNextFrame());
    } else {
        engine::Log::Error("CarControlManager: vehicle skin " + skin.Key + " has no model");
    }
    // Raised even when the model could not be made, so listeners cannot take a vehicle for
    // granted.
    OnSkinChanged.Invoke(skin);
}

engine::Routine CarControlManager::OfferLeaveNextFrame() {
    co_yield engine::WaitForNextFrame{};
    // The player may have got off during the frame that passed, and then there is nothing to
    // leave.
    if (Active) OfferLeave();
}

void CarControlManager::OfferLeave() {
    auto* im = InteractionManager::Main();
    // Without an interaction manager, vehicle or interactor no entry is added, and the player gets
    // no prompt to get off.
    if (!im || !CurrentCar || !CurrentCar->Interactor) return;
    im->AddInteraction([this](Wiskara::Interaction::IInteractable* from) { Leave(from); },
                       CurrentCar->Interactor.get(), "Turun", InteractType::InteractObject);
}

void CarControlManager::Ride() {
    if (!Player) Player = PlayerController::Main();
    if (Player) Ride(*Player);
}

void CarControlManager::Ride(PlayerController& player) {
    // Start hides a locked vehicle, and riding shows it again without asking Unlocked. This comes
    // before the CurrentCar check, so the parent is shown even if there is nothing to ride.
    if (SkinParent) SkinParent->gameObject().SetActive(true);
    if (!CurrentCar) return;
    Player = &player;
    CarProfile& car = *CurrentCar;
    car.ToggleCam(player.IsFirstPerson);
    // The offer to get on is withdrawn for the length of the ride, and the entry for getting off
    // takes its place. Leave reverses both.
    if (car.Interactor) car.Interactor->Offered = false;
    OfferLeave();
    player.RideVehicle(Inputs.get());
    if (InputAction) InputAction->SetEnabled(true);
    Active = true;
    car.Active = true;
    if (PlayerControlUI) PlayerControlUI->SetActive(false);
    if (CarControlUI) CarControlUI->SetActive(true);
    car.PlayStarterSound();
    ShowDoll(car, &player);
    // Comes last, so listeners find input, interface and doll already switched to the vehicle.
    OnRide.Invoke();
}

// Tests a place to get off in two steps: room for a standing body, then a clear line to the
// vehicle. Triggers are ignored in both.
bool CarControlManager::SpawnPointFree(const engine::Transform& point) const {
    using engine::Physics;
    using QTI = engine::QueryTriggerInteraction;
    const engine::Vec3 p = point.position();
    const engine::Vec3 up = point.rotation() * engine::Vec3(0, 1, 0);
    // The capsule's axis runs one unit along the point's own up direction, so a tilted vehicle
    // tilts the test with it.
    if (Physics::CheckCapsule(p, p + up, kSpawnRadius, Physics::AllLayers, QTI::Ignore)) return false;
    if (!CurrentCar) return true;
    const engine::Vec3 body = CurrentCar->Body().position() + engine::Vec3(0, 0.5f, 0);
    const engine::Vec3 gap = body - p;
    const float distance = glm::length(gap);
    // With the two points practically together there is no direction to cast in, and dividing by
    // the distance would fail, so the room test alone decides.
    if (distance < 1e-4f) return true;
    const int carLayer = engine::LayerMask::NameToLayer("Car");
    // Takes the vehicle's layer out of the mask so that it does not block its own line: layer 3
    // clears the bit worth 8. A negative layer must not reach the shift, so the full mask is used
    // then.
    const int mask = carLayer >= 0 ? Physics::AllLayers & ~(1 << carLayer) : Physics::AllLayers;
    const engine::Vec3 dir = gap / distance;
    // The line is cast from both ends and a hit from either refuses the point, which keeps the
    // player from getting off through a wall.
    if (Physics::Raycast(p, dir, distance, mask, QTI::Ignore)) return false;
    if (Physics::Raycast(body, -dir, distance, mask, QTI::Ignore)) return false;
    return true;
}

void CarControlManager::Leave(Wiskara::Interaction::IInteractable*) {
    if (!Active || !CurrentCar) return;
    CarProfile& car = *CurrentCar;
    const engine::Transform* spot = nullptr;
    // The first free point wins, so the order of SpawnPoints is the order of preference.
    for (auto& point : car.SpawnPoints)
        if (point && SpawnPointFree(*point)) {
            spot = point.get();
            break;
        }
    if (!spot) {
        // With no free point the rider stays on and the entry is added again, so getting off can
        // be tried elsewhere.
        OfferLeave();
        return;
    }
    if (InputAction) InputAction->SetEnabled(false);
    Active = false;
    car.Active = false;
    car.ToggleAllCam(false);
    if (Player) {
        // The rig is switched on before the player is placed and released from the vehicle.
        Player->Rig()->SetActive(true);
        // Just the heading is kept, so the player stands upright: a point pitched by 20 degrees
        // with a yaw of 90 gives a rotation of 0, 90, 0.
        const float yaw = engine::math::EulerAngles(spot->rotation()).y;
        Player->Respawn(spot->position(), engine::math::Euler(0.0f, yaw, 0.0f));
        Player->LeaveVehicle();
    }
    // The entry for getting off is removed before the vehicle is offered for riding again.
    if (auto* im = InteractionManager::Main(); im && car.Interactor) im->RemoveInteraction(car.Interactor.get());
    if (car.Interactor) car.Interactor->Offered = true;
    if (PlayerControlUI) PlayerControlUI->SetActive(true);
    if (CarControlUI) CarControlUI->SetActive(false);
    if (car.Doll) {
        // The doll syncs out while it is still active, and is hidden afterwards.
        if (auto* doll = car.Doll->GetComponent<PlayerDoll>()) doll->SyncOut();
        car.Doll->SetActive(false);
    }
    OnLeave.Invoke();
}

// Both overloads pass the request on without looking at Active, and do nothing while there is no
// vehicle.
void CarControlManager::ToggleCam() {
    if (CurrentCar) CurrentCar->ToggleCam();
}

void CarControlManager::ToggleCam(bool isFirstPerson) {
    if (CurrentCar) CurrentCar->ToggleCam(isFirstPerson);
}
