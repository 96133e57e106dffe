#pragma once
// A stand-alone third-person body showing a player skin where the player model is hidden
// (the rider of a vehicle, the sleeper in the bed). Sync follows the worn skin (waiting for
// it to be set, and rebuilding nothing when it is already shown) and moves the rain onto
// the doll; SyncOut hands the rain back to the player. SetSkin writes no record.
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

class PlayerController;
struct PlayerSkin;

class PlayerDoll : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> ThirdPersonAnimator;
    engine::Ref<engine::Transform> TPBody;
    engine::Ref<engine::Transform> TPAnimRoot;
    engine::Ref<PlayerController> Player;

    template <class V>
    void Visit(V& v) {
        v("ThirdPersonAnimator", ThirdPersonAnimator);
        v("TPBody", TPBody);
        v("TPAnimRoot", TPAnimRoot);
        v("Player", Player);
    }

    const PlayerSkin* currentSkin = nullptr;
    // How many times the body was built (a rebuild copies meshes; Sync avoids needless ones).
    int Builds = 0;

    void SetSkin(const PlayerSkin& skin);
    void Sync();
    void SyncOut();

private:
    engine::Routine SyncRoutine();
    engine::Routine ReenableNextFrame();
    engine::Coroutine syncRoutine_;
};
