#pragma once
// Walks or stands a pedestrian's body: SetMove sets the body animator's "isMove" and keeps the
// value, so a body that is swapped in or re-enabled picks up what the pedestrian is doing. A
// pedestrian on the same object drives it (OnMove walks, OnStop stands).
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"

class AnimationSetter : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    bool lastMove = false;

    template <class V>
    void Visit(V& v) {
        v("anim", anim);
    }

    void SetMove(bool isTrue);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void Apply();
};
