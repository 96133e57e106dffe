/*
 * Looks for an Animator among the children when none is set, and ignores moves if there is still
 * none.
 */
#include "world/animals/AnimalAnimation.h"

#include "engine/content/ComponentRegistry.h"
#include "world/animals/AnimalAI.h"

GRIYA_COMPONENT(AnimalAnimation);

void AnimalAnimation::Start() {
    if (!anim) anim = GetComponentInChildren<engine::Animator>();
    if (ai) ai->OnMove.Add(this, [this](bool isMove) { SetMove(isMove); });
}

void AnimalAnimation::SetMove(bool isMove) {
    if (anim) anim->SetBool(moving, isMove);
}
