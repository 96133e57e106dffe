/*
 * Launches rocks on request and keeps the throw button in step with the unlock. ThrowRock checks
 * the unlock, then the cooldown in ThrowTime, which Update counts down. Update also compares the
 * button's state with buttonShown_ from the previous frame, and a change from hidden to shown
 * makes it read the unlock again.
 */
#include "world/probe/PlayerAttackController.h"

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "state/data/OtherData.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(PlayerAttackController);

void PlayerAttackController::Awake() { Instance::Set(this); }

// Without a stored record canThrowRock keeps its present value.
void PlayerAttackController::ReadUnlock() {
    using Solvane::Data::OtherData;
    if (Instance::Has<OtherData>())
        if (auto* other = Instance::Get<OtherData>()) canThrowRock = other->CanThrowRock;
}

void PlayerAttackController::Start() {
    if (!Player) Player = PlayerController::Main();
    ReadUnlock();
    if (ThrowButton) ThrowButton->SetActive(canThrowRock);
    // Remembering the starting state keeps the first Update from taking a button already shown for
    // a new unlock.
    buttonShown_ = ThrowButton && ThrowButton->activeSelf();
}

void PlayerAttackController::ToggleCanThrowRock(bool can) {
    if (ThrowButton) ThrowButton->SetActive(can);
    // Recorded here so that Update sees no change and does not read the stored unlock over the
    // value just given.
    buttonShown_ = can;
    canThrowRock = can;
}

void PlayerAttackController::Update() {
    if (ThrowTime > 0.0f) ThrowTime -= engine::Time::deltaTime;
    // The story shows the button when it unlocks throwing: the unlock is read again then.
    const bool shown = ThrowButton && ThrowButton->activeSelf();
    if (shown && !buttonShown_) ReadUnlock();
    buttonShown_ = shown;
}

void PlayerAttackController::ThrowRock() {
    if (!canThrowRock) {
        if (ThrowButton) ThrowButton->SetActive(false);
        // Marked hidden at once, so the next time the button appears counts as a change and the
        // unlock is read again.
        buttonShown_ = false;
        return;
    }
    // With the default rate of 0.5, a call 0.3 seconds after a throw still finds about 0.2 left
    // and does nothing.
    if (ThrowTime > 0.0f) return;
    ThrowTime = ThrowRate;
    AudioManager::Play("Stone_Throw");
    if (ThirdPersonAnimator) ThirdPersonAnimator->SetTrigger("Throw");
    // With no player known, the first-person throw point is used.
    const bool firstPerson = !Player || Player->IsFirstPerson;
    engine::Transform* point = firstPerson ? FirstPersonThrowPoint.get() : ThirdPersonThrowPoint.get();
    if (!point || !Rock) return;
    engine::GameObject* rock = engine::content::Instantiate(Rock, point->position(), transform().rotation());
    if (!rock) return;
    if (auto* body = rock->GetComponent<engine::Rigidbody>()) {
        // The flight direction comes from the throw point, while the rock's starting rotation
        // comes from this object.
        body->SetVelocity(point->forward() * ThrowForce);
        body->AddTorque(engine::Random::InsideUnitSphere() * ThrowForce * 50.0f);
    }
    // The rock must not bounce off the thrower.
    if (Player)
        for (auto* mine : Player->Rig()->GetComponentsInChildren<engine::Collider>(true))
            for (auto* c : rock->GetComponentsInChildren<engine::Collider>(true)) engine::Physics::IgnoreCollision(mine, c);
}
