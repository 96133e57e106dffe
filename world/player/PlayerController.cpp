/*
 * Makes a first-person and a third-person body act as one player. Awake gathers both under one
 * root and registers the instance; Start hooks the dialogue and menu events and then picks the
 * first-person view. While walking, the controller's own transform copies the active body in each
 * Update and the hidden body is moved along, so a view switch starts from the same place. Riding
 * suspends this: view switches return early and input goes to the vehicle, until LeaveVehicle
 * clears the flag and enters the last view again.
 */
#include "world/player/PlayerController.h"

#include "core/core/Instance.h"
#include "core/dialogue/DialogueManager.h"
#include "core/ui/MenuManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "state/npc/NPC.h"
#include "world/clock/Rain.h"
#include "world/player/FirstPersonController.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerInput.h"
#include "world/player/ThirdPersonController.h"
#include "world/player/UICanvasControllerInput.h"

GRIYA_COMPONENT(PlayerController);

using Solvane::UI::MenuManager;

PlayerController* PlayerController::Main() {
    return Instance::Has<PlayerController>() ? Instance::Get<PlayerController>() : nullptr;
}

// Before Awake has built the root, the controller's own object stands in, so callers get an object
// either way.
engine::GameObject* PlayerController::Rig() const { return rig_ ? rig_.get() : &gameObject(); }

bool PlayerController::MenuShown() const {
    auto* mm = MenuManager::Main();
    return mm && mm->HasMenuShowed();
}

PlayerInput* PlayerController::InputOf(bool firstPerson) const {
    engine::GameObject* body = firstPerson ? (FirstPersonObject ? FirstPersonObject.get() : nullptr)
                                           : (ThirdPersonObject ? ThirdPersonObject.get() : nullptr);
    // The body asked for may be hidden at this moment: SwitchToFirstPerson looks up its input
    // before it shows the object.
    return body ? body->GetComponentInChildren<PlayerInput>(true) : nullptr;
}

void PlayerController::Awake() {
    // Taken at creation, before anything moves the player; FallOutCheck returns to this pose.
    DefaultPosition = transform().position();
    DefaultRotation = transform().rotation();
    Instance::Set(this);
    auto* setup = engine::NewGameObject("PlayerSetup");
    setup->tag = gameObject().tag;
    rig_ = setup;
    transform().SetParent(&setup->transform(), true);
    if (FirstPersonObject) FirstPersonObject->transform().SetParent(&setup->transform(), true);
    if (ThirdPersonObject) ThirdPersonObject->transform().SetParent(&setup->transform(), true);
    if (RainFX)
        if (auto* rain = RainFX->GetComponent<Rain>()) rain->Pivot = &transform();
    if (auto* own = GetComponent<engine::Collider>()) {
        // Update puts this object on top of the active body, so its collider overlaps the body's
        // own. Without the exclusion the two could push each other.
        for (auto& body : {FirstPersonBody, ThirdPersonBody})
            if (body)
                if (auto* c = body->gameObject().GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(own, c);
    }
    // Characters that turn to the player look at the rig's moving part.
    engine::Ref<PlayerController> self(this);
    // FindPlayer is not a member of this object and can outlive it, so the captured Ref is tested
    // at each call.
    NPC::FindPlayer = [self]() -> engine::Transform* { return self ? &self->transform() : nullptr; };
}

void PlayerController::Start() {
    using Solvane::Gameplay::Dialogue::DialogueManager;
    engine::Ref<PlayerController> self(this);
    if (Instance::Has<DialogueManager>())
        if (auto* dialogue = Instance::Get<DialogueManager>()) {
            // Clear removes the handlers of other listeners too, so whatever else must hear this
            // event has to subscribe after this point.
            dialogue->OnPlayerAnimation.Clear();
            dialogue->OnPlayerAnimation.Add(this, [self](const std::string& state) {
                // In first person a state is dropped, not queued, so a later view switch does not
                // replay it.
                if (!self || self->IsFirstPerson || !self->TPController || !self->TPController->Anim) return;
                engine::Animator* anim = self->TPController->Anim.get();
                // An empty state name means going back to Idle, blended over 0.6 s where a named
                // state takes 0.3 s.
                if (state.empty()) anim->CrossFadeInFixedTime("Idle", 0.6f, 1, engine::Random::Range(0.0f, 1.0f));
                else anim->CrossFadeInFixedTime(state, 0.3f, 1, engine::Random::Range(0.0f, 1.0f));
            });
        }
    if (auto* mm = MenuManager::Main()) {
        // Full control is asked for here even while riding or disabled; ToggleControl itself keeps
        // the walking panels hidden in those two cases.
        mm->OnMenuClosedCallback.Add(this, [self] {
            if (self) self->ToggleControl(true, false, false);
        });
        mm->OnMenuShowedCallback.Add(this, [self] {
            if (!self) return;
            self->ToggleControl(false, false, false);
            // ToggleControl reaches just the walking controllers, so the input of a ridden vehicle
            // has to be zeroed separately.
            if (self->vehicleInputs_) self->vehicleInputs_->Clear();
        });
    }
    // Brings controllers, inputs, objects and on-screen controls in line with IsFirstPerson,
    // whatever was switched on in the scene.
    SwitchPOV(true);
}

void PlayerController::Update() {
    // O frees the cursor in play (to click the HUD) and captures it again for looking. Under
    // a menu the cursor is free already and stays so.
    if (engine::Input::GetKeyDown(engine::Key::O) && !MenuShown() && !MenuManager::MobilePlatform) {
        auto& input = engine::Input::Current();
        // The value becomes the new lock state: a locked cursor gives false, so it is unlocked and
        // shown; an unlocked one gives true, so it is locked and hidden.
        const bool free = !input.cursorLocked();
        input.SetCursorLocked(free);
        input.SetCursorVisible(!free);
    }
    // V switches the view on desktop, as the on-screen view button does.
    if (engine::Input::GetKeyDown(engine::Key::V) && !MenuShown()) SwitchPOV();
    engine::Transform* body = ActiveBody();
    if (body && !Riding) {
        // The body leads and this object follows, so while walking, a move of this transform alone
        // is overwritten at the next update. Code that places the player must move the bodies as
        // well, as Snap does.
        transform().SetPositionAndRotation(body->position(), body->rotation());
        // The hidden body goes along, so the player is in one place whichever view is shown.
        engine::Transform* other = IsFirstPerson ? ThirdPersonBody.get() : FirstPersonBody.get();
        if (other && other != body) other->SetPositionAndRotation(body->position(), body->rotation());
    }
    // A vehicle must not keep driving under a menu.
    if (Riding && vehicleInputs_ && MenuShown()) {
        // Repeated each frame, because the controls can write to this input again while the menu
        // stays open. Clear leaves sprint as it was, hence the separate reset.
        vehicleInputs_->Clear();
        vehicleInputs_->sprint = false;
    }
    FallOutCheck();
}

void PlayerController::FallOutCheck() {
    FreeFalCheckTime += engine::Time::deltaTime;
    if (FreeFalCheckTime < kFallOutCheckSeconds) return;
    // Restarting from zero drops the overshoot, so two checks are at least the full interval
    // apart.
    FreeFalCheckTime = 0.0f;
    if (transform().position().y >= kFallOutHeight) return;
    std::vector<engine::CharacterController*> controllers;
    for (auto& b : {FirstPersonBody, ThirdPersonBody})
        if (b)
            if (auto* cc = b->gameObject().GetComponent<engine::CharacterController>()) {
                // An enabled character controller holds its own position and could override a
                // direct transform write, so it is off while the bodies are moved.
                cc->SetEnabled(false);
                controllers.push_back(cc);
            }
    for (auto& b : {FirstPersonBody, ThirdPersonBody})
        if (b) b->SetPositionAndRotation(DefaultPosition, DefaultRotation);
    // Moved in the same step, so that a reader of the player's position does not see the old depth
    // until the next Update.
    transform().SetPositionAndRotation(DefaultPosition, DefaultRotation);
    for (auto* cc : controllers) cc->SetEnabled(true);
}

void PlayerController::SwitchPOV() {
    if (Riding || LockPOV) return;
    // The cycle runs first person, camera 0, camera 1 and so on, then first person again. With two
    // cameras, CamIdx 0 goes to 1; at 1 the test 2 < 2 fails and the view returns to first person.
    // Without cameras the two views just alternate.
    const int cameras = TPController ? static_cast<int>(TPController->Cameras.size()) : 0;
    if (IsFirstPerson) {
        CamIdx = 0;
        SwitchPOV(false);
    } else if (CamIdx + 1 < cameras) {
        ++CamIdx;
        SwitchPOV(false);
    } else {
        SwitchPOV(true);
    }
}

void PlayerController::SwitchPOV(bool firstPerson) {
    if (Riding || LockPOV) return;
    if (firstPerson) {
        // Reset here because this overload is also called directly, as from Start; the next change
        // to third person then begins at camera 0.
        CamIdx = 0;
        SwitchToFirstPerson();
    } else {
        SwitchToThirdPerson();
        if (TPController) TPController->ToggleCamera(CamIdx);
    }
}

// Stops the outgoing controller and input before starting the incoming ones, then copies the pose
// and swaps the objects. IsFirstPerson is set before ToggleInput, whose coroutine reads it to
// choose the input to enable.
void PlayerController::SwitchToFirstPerson() {
    if (Riding) return;
    // Each body has its own input, so sprinting has to be carried over by hand when the view
    // changes.
    const bool sprint = ThirdPersonInput && ThirdPersonInput->sprint;
    if (TPController) TPController->SetEnabled(false);
    if (auto* in = InputOf(false)) in->SetEnabled(false);
    if (FPController) FPController->SetEnabled(true);
    if (auto* in = InputOf(true)) in->SetEnabled(true);
    if (FirstPersonBody && ThirdPersonBody) {
        auto* cc = FirstPersonBody->gameObject().GetComponent<engine::CharacterController>();
        FirstPersonBody->SetPositionAndRotation(ThirdPersonBody->position(), ThirdPersonBody->rotation());
        // Physics may hold the old pose until it is synced, and the character controller's next
        // move could then start from there.
        if (cc) engine::Physics::SyncTransforms();
    }
    IsFirstPerson = true;
    if (FirstPersonObject) FirstPersonObject->SetActive(true);
    if (ThirdPersonObject) ThirdPersonObject->SetActive(false);
    // The on-screen controls must follow the view, or touches would go on steering the hidden
    // body.
    if (MobileInputs) MobileInputs->moviraInputs = FirstPersonInput;
    // Written directly, since SprintInput would flip the value in toggle mode instead of setting
    // it.
    if (FirstPersonInput) FirstPersonInput->sprint = sprint;
    // ToggleInput starts a coroutine that needs a further frame to finish, so it is skipped while
    // the rig is inactive.
    if (Rig()->activeInHierarchy()) ToggleInput(true);
}

// The mirror of SwitchToFirstPerson. It leaves the cameras alone, so both callers follow it with
// ToggleCamera(CamIdx).
void PlayerController::SwitchToThirdPerson() {
    if (Riding) return;
    const bool sprint = FirstPersonInput && FirstPersonInput->sprint;
    if (FPController) FPController->SetEnabled(false);
    if (auto* in = InputOf(true)) in->SetEnabled(false);
    if (TPController) TPController->SetEnabled(true);
    if (auto* in = InputOf(false)) in->SetEnabled(true);
    if (FirstPersonBody && ThirdPersonBody) {
        ThirdPersonBody->SetPositionAndRotation(FirstPersonBody->position(), FirstPersonBody->rotation());
        engine::Physics::SyncTransforms();
    }
    IsFirstPerson = false;
    if (FirstPersonObject) FirstPersonObject->SetActive(false);
    if (ThirdPersonObject) ThirdPersonObject->SetActive(true);
    if (MobileInputs) MobileInputs->moviraInputs = ThirdPersonInput;
    if (ThirdPersonInput) ThirdPersonInput->sprint = sprint;
    if (Rig()->activeInHierarchy()) ToggleInput(true);
}

void PlayerController::ToggleInput(bool input) { StartCoroutine(InputToggle(input)); }

// Both inputs stay off for a frame, then the current view's input comes on. The view and Riding
// are read after the wait, so a switch or a mount made in between is respected. With input false
// the routine ends with both off.
engine::Routine PlayerController::InputToggle(bool input) {
    // Disabling makes PlayerInput forget the move it last sent, so a key held through the switch
    // is sent again to the new body.
    if (auto* a = InputOf(true)) a->SetEnabled(false);
    if (auto* b = InputOf(false)) b->SetEnabled(false);
    co_yield engine::WaitForNextFrame{};
    if (input && !Riding)
        if (auto* current = InputOf(IsFirstPerson)) current->SetEnabled(true);
}

void PlayerController::SetPanelChild(int index, bool shown) {
    // Children are addressed by position: 1 is shown for riding, while 0, 2 and 3 belong to
    // walking. Reordering the menu's children would break this mapping; an index past the last
    // child is ignored.
    if (!ControlMenu || index >= ControlMenu->transform().childCount()) return;
    ControlMenu->transform().GetChild(index)->gameObject().SetActive(shown);
}

void PlayerController::ToggleControl(bool control, bool HideAllMenu, bool MovementOnly) {
    if (ControlMenu) {
        if (!Riding) ControlMenu->SetActive(true);
        // Runs after the line that shows the menu, so HideAllMenu wins when both apply.
        if (HideAllMenu) ControlMenu->SetActive(false);
    }
    SetPanelChild(0, control && !Riding && !Disabled);
    // MovementOnly keeps child 0 and drops 2 and 3: on foot and not disabled, ToggleControl(true,
    // false, true) shows just the first of the three.
    SetPanelChild(2, control && !MovementOnly && !Riding && !Disabled);
    SetPanelChild(3, control && !MovementOnly && !Riding && !Disabled);
    // Both controllers get the value, the hidden one too, so a view switch does not change whether
    // the player may move.
    if (FPController) FPController->CanMove = control;
    if (TPController) TPController->CanMove = control;
    if (!control && !IsFirstPerson && TPController && TPController->Anim) TPController->Anim->SetFloat("Speed", 0.0f);
}

// Leaves IsFirstPerson untouched, so showing again brings back the same view: its object and
// controller are switched on while the other view's stay off.
void PlayerController::ToggleVisual(bool show) {
    for (auto* c : Rig()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(show);
    if (FirstPersonObject) FirstPersonObject->SetActive(show && IsFirstPerson);
    if (ThirdPersonObject) ThirdPersonObject->SetActive(show && !IsFirstPerson);
    if (TPController) TPController->SetEnabled(show && !IsFirstPerson);
    if (FPController) FPController->SetEnabled(show && IsFirstPerson);
}

void PlayerController::RideVehicle(MoviraInputs* inputs) {
    for (auto* c : Rig()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    // From here view switches return early, and an InputToggle still waiting for its frame no
    // longer enables a walking input.
    Riding = true;
    if (auto* a = InputOf(true)) a->SetEnabled(false);
    if (auto* b = InputOf(false)) b->SetEnabled(false);
    if (FirstPersonObject) FirstPersonObject->SetActive(false);
    if (ThirdPersonObject) ThirdPersonObject->SetActive(false);
    if (FPController) FPController->SetEnabled(false);
    if (TPController) TPController->SetEnabled(false);
    SetPanelChild(0, false);
    SetPanelChild(1, true);
    SetPanelChild(2, false);
    SetPanelChild(3, false);
    // Kept so that the menu callback and Update can zero the vehicle's input.
    vehicleInputs_ = inputs;
    if (MobileInputs) MobileInputs->moviraInputs = inputs;
    // Raised last, so listeners find Riding set and the vehicle input in place.
    OnRideCar.Invoke();
}

void PlayerController::LeaveVehicle() {
    for (auto* c : Rig()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
    // Must come before the switch calls below, which return at once while Riding is true.
    Riding = false;
    vehicleInputs_.reset();
    if (!IsFirstPerson && TPController && TPController->Anim) TPController->Anim->Play("Idle", 2);
    SetPanelChild(0, true);
    SetPanelChild(1, false);
    SetPanelChild(2, true);
    SetPanelChild(3, true);
    if (MobileInputs) MobileInputs->moviraInputs = IsFirstPerson ? FirstPersonInput : ThirdPersonInput;
    // Uses the inner switches, because SwitchPOV returns early under LockPOV and would leave the
    // controllers that RideVehicle turned off disabled.
    if (IsFirstPerson) SwitchToFirstPerson();
    else {
        SwitchToThirdPerson();
        if (TPController) TPController->ToggleCamera(CamIdx);
    }
    ToggleInput(true);
    OnLeaveCar.Invoke();
}

void PlayerController::Respawn(engine::Vec3 position, engine::Quat rotation) {
    // Cleared before ToggleControl runs, which hides the walking panels as long as it is set.
    Disabled = false;
    if (ControlMenu && !Riding) ControlMenu->SetActive(true);
    Rig()->SetActive(true);
    Snap(position, rotation);
    // Placed back under an open menu, the player waits for it to close.
    ToggleControl(!MenuShown(), false, false);
}

void PlayerController::Snap(engine::Vec3 position, engine::Quat rotation) {
    // Movement left over from before is dropped, so the player does not walk away from the new
    // spot.
    if (FirstPersonInput) FirstPersonInput->move = engine::Vec2(0.0f);
    if (ThirdPersonInput) ThirdPersonInput->move = engine::Vec2(0.0f);
    for (auto& b : {FirstPersonBody, ThirdPersonBody})
        if (b) b->SetPositionAndRotation(position, rotation);
    transform().SetPositionAndRotation(position, rotation);
    // Makes the new poses known to physics at once, for queries made later in the same frame.
    engine::Physics::SyncTransforms();
}

// Turns the controller and both bodies toward a point by heading alone: the height difference is
// dropped, and pitch goes to the first-person controller separately.
void PlayerController::RotateTo(engine::Vec3 position, float pitch) {
    engine::Vec3 to = position - transform().position();
    to.y = 0.0f;
    const engine::Quat start = transform().rotation();
    // A point straight above, below or on the player leaves no horizontal direction, and
    // normalizing a zero vector would give invalid numbers, so the rotation then stays as it is.
    // The limit applies to the squared length, so it stands for a distance of 0.0001.
    const engine::Quat target =
        glm::dot(to, to) > 1e-8f ? engine::math::LookRotation(glm::normalize(to)) : start;
    if (FPController) FPController->NormalizeRotation(pitch);
    engine::Transform* camTarget = TPController && TPController->CameraTarget ? TPController->CameraTarget.get() : nullptr;
    const engine::Quat camStart = camTarget ? camTarget->rotation() : engine::math::Identity();
    engine::Ref<PlayerController> self(this);
    engine::Ref<engine::Transform> camRef(camTarget);
    // A turn still in progress would write to the same transforms, so it is stopped first.
    rotateTween_.Kill();
    // The tween reads its value back through the getter after this method has returned, so both
    // lambdas share ownership of it.
    auto progress = std::make_shared<float>(0.0f);
    rotateTween_ = engine::Tweens::Float([progress] { return *progress; },
                                         [=](float t) {
                                             *progress = t;
                                             if (!self) return;
                                             const engine::Quat q = engine::math::Slerp(start, target, t);
                                             self->transform().SetRotation(q);
                                             for (auto& b : {self->FirstPersonBody, self->ThirdPersonBody})
                                                 if (b) b->SetRotation(q);
                                             // Turning a body would also turn a camera target
                                             // beneath it; writing back the starting rotation at
                                             // each step holds the third-person view still.
                                             if (camRef) camRef->SetRotation(camStart);
                                         },
                                         1.0f, 1.0f)
                       .SetLink(this);
}

void PlayerController::Disable() {
    // Stays set after this call, so a menu that closes later cannot bring the walking panels back;
    // Respawn clears it.
    Disabled = true;
    ToggleControl(false, false, false);
    Rig()->SetActive(false);
}
