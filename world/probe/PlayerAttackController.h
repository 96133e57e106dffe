#pragma once
// Rock throwing: the throw button launches a clone of Rock from the current view's throw
// point at ThrowForce, at most once per ThrowRate seconds. Filed in Instance. Throwing is
// allowed once the story has unlocked it (OtherData.CanThrowRock): read at start and again
// whenever the throw button is shown; a throw while not allowed hides the button.
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/content/Prefab.h"

class PlayerController;

class PlayerAttackController : public engine::Behaviour {
public:
    float ThrowForce = 15.0f;
    float ThrowRate = 0.5f;
    engine::Ref<PlayerController> Player;
    engine::Ref<engine::Transform> FirstPersonThrowPoint, ThirdPersonThrowPoint;
    engine::Ref<engine::Animator> ThirdPersonAnimator;
    engine::Ref<engine::GameObject> ThrowButton;
    engine::content::Prefab Rock;

    template <class V>
    void Visit(V& v) {
        v("ThrowForce", ThrowForce);
        v("ThrowRate", ThrowRate);
        v("Player", Player);
        v("FirstPersonThrowPoint", FirstPersonThrowPoint);
        v("ThirdPersonThrowPoint", ThirdPersonThrowPoint);
        v("ThirdPersonAnimator", ThirdPersonAnimator);
        v("ThrowButton", ThrowButton);
        v("Rock", Rock);
    }

    bool canThrowRock = false;
    float ThrowTime = 0.0f;

    void ThrowRock();
    void ToggleCanThrowRock(bool can);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ReadUnlock();
    bool buttonShown_ = false;
};
