#pragma once
// A stand-in model that moves like the player's third-person body while it is enabled: every
// bool and float the body's controller sets on its animator is set on this model's too.
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"

class ThirdPersonController;

class HorrorCharacterModel : public engine::Behaviour {
public:
    engine::Ref<ThirdPersonController> thirdPersonController;
    engine::Ref<engine::Animator> Anim;

    template <class V>
    void Visit(V& v) {
        v("thirdPersonController", thirdPersonController);
        v("Anim", Anim);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId bool_ = 0, float_ = 0;
};
