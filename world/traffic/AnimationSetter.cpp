#include "world/traffic/AnimationSetter.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "world/traffic/Pedestrian.h"

GRIYA_COMPONENT(AnimationSetter);

void AnimationSetter::Awake() {
    if (auto* walker = gameObject().GetComponent<Pedestrian>()) {
        engine::Ref<AnimationSetter> self(this);
        walker->OnMove.Add(this, [self] {
            if (self) self->SetMove(true);
        });
        walker->OnStop.Add(this, [self] {
            if (self) self->SetMove(false);
        });
    }
}

void AnimationSetter::SetMove(bool isTrue) {
    lastMove = isTrue;
    Apply();
}

void AnimationSetter::OnEnable() { Apply(); }

void AnimationSetter::Start() { Apply(); }

// A body whose animator has not loaded its controller yet (it wakes after the pedestrian is
// set up) takes the value at its start instead.
void AnimationSetter::Apply() {
    if (anim && anim->runtimeAnimatorController()) anim->SetBool("isMove", lastMove);
}
