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
    if (anim) anim->SetBool("isMove", isTrue);
}

void AnimationSetter::OnEnable() {
    if (anim) anim->SetBool("isMove", lastMove);
}
