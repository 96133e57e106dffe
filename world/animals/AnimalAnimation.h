#pragma once
// Drives an animal's animator from its walking: SetMove sets the bool named by `moving`.
// With `ai` set it follows that AnimalAI's OnMove by itself.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

class AnimalAI;

class AnimalAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    std::string moving = "isMove";
    engine::Ref<AnimalAI> ai;

    template <class V>
    void Visit(V& v) {
        v("anim", anim);
        v("moving", moving);
        v("ai", ai);
    }

    void Start() override;
    void SetMove(bool isMove);
};
