#pragma once
// The ghost kit: a character with two states on the thief's state base, coming (Datang) and
// fleeing (Kabur), and its animation calls. Nothing in the game drives it yet: designers
// place it for looks, and a state entered by hand keeps the walk blend in step with its
// agent ("Locomotion" 0 standing, 0.5 walking up to 4 units per second, 1 running).
#include <string>

#include "business/thief/NpcPencuri.h"
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/nav/NavMeshAgent.h"

class NpcHantu;

class NpcHantuAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Anim;
    template <class V>
    void Visit(V& v) {
        v("Anim", Anim);
    }

    static constexpr float kFadeSeconds = 0.5f;

    void CallAnimation(const std::string& nameAnimation, int layer);
    void AnimationLocomotion1() { CallAnimation("Locomotion 1", 0); }
    void AnimationLocomotion2() { CallAnimation("Locomotion 2", 0); }
    void AnimationLocomotion3() { CallAnimation("Locomotion 3", 0); }
    void AnimationKenaPukul() { CallAnimation("Kena Pukul", 1); }
    void AnimationIdleNgantri1() { CallAnimation("Idle Ngantri 1", 1); }
    void AnimationEmptyLayer0() { CallAnimation("Empty", 0); }
    void AnimationEmptyLayer1() {
        if (Anim) CallAnimation("Empty", 1);
    }
    float GetBlendLocomotionSpeed() const;
    void SetBlendLocomotionSpeed(float value);
};

class NpcHantuStateDatang : public FsmBaseNpcPencuriOf<NpcHantu> {
public:
    void EnterState(NpcHantu& npc) override;
    void UpdateState(NpcHantu& npc) override;
};

class NpcHantuStateKabur : public FsmBaseNpcPencuriOf<NpcHantu> {
public:
    void EnterState(NpcHantu& npc) override;
    void UpdateState(NpcHantu& npc) override;
};

class NpcHantu : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<NpcHantuAnimation> animation;
    bool isDebugActive = false;

    template <class V>
    void Visit(V& v) {
        v("agent", agent);
        v("animation", animation);
        v("isDebugActive", isDebugActive);
    }

    std::string nameState = "Null";
    FsmBaseNpcPencuriOf<NpcHantu>* currentState = nullptr;
    NpcHantuStateKabur stateKabur;
    NpcHantuStateDatang stateDatang;

    FsmBaseNpcPencuriOf<NpcHantu>* CurrentState() const { return currentState; }
    void SetLocomotionAnimationSpeed();
    // The blend value for an agent speed.
    static float LocomotionFor(float speed);
};
