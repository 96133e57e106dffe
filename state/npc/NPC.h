#pragma once
// The base of every humanoid character that talks to the player or works on the site:
// named animation states with a short cross-fade, and one-second turns to the player, back,
// to the rotation it was created with, or to any rotation.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Tween.h"
#include "engine/base/PerRun.h"

class NPC : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kTurnSeconds = 1.0f;

    engine::Quat LastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quat DefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Animator> Anim;
    engine::Tween RotateTween;

    // Where the player stands; the default finds the player rig's root by the tag "Player".
    static inline engine::PerRunHook<engine::Transform*()> FindPlayer;

    template <class V>
    void Visit(V& v) {
        v("Anim", Anim);
    }

    void Awake() override { Init(); }
    void OnDestroy() override;

    void Init();
    void Play(const std::string& stateName);
    void RotateToPlayer();
    void RotateToLastRotation() { Turn(LastRotation); }
    void RotateToDefaultRotation() { Turn(DefaultRotation); }
    void RotateTo(engine::Quat Rotation) { Turn(Rotation); }

    // The level rotation that looks from `from` toward `to`; `current` when `to` stands
    // straight above or below (no horizontal direction to face).
    static engine::Quat LevelLookRotation(engine::Vec3 from, engine::Vec3 to, engine::Quat current);

private:
    void Turn(engine::Quat target);
};
