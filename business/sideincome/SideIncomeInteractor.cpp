/*
 * Plays one visit as two chains of timed moves. SetSideIncomeInteracting dresses the figure and
 * starts a coroutine, which starts the walk; the walk's completion callbacks turn the figure and
 * report its arrival to the object. Nothing more happens until FinishInteracting starts the second
 * chain, which ends with the object releasing its customer. The object and the NPC are looked up
 * again at each later stage, as either may be gone by then.
 */
#include "business/sideincome/SideIncomeInteractor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "business/sideincome/CustomerAI_AdditionForSideIncome.h"
#include "business/sideincome/SideIncomeObject.h"
#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/base/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/CharacterModel.h"

GRIYA_COMPONENT(SideIncomeInteractor);

void SideIncomeInteractor::SetSpeed(float speed) {
    if (anim) {
        anim->SetFloat("Speed", speed);
        return;
    }
    // A stand-in body without an animator takes its pose directly.
    for (auto* body : gameObject().GetComponentsInChildren<engine::CharacterModel>(true))
        body->Pose = speed > 0.0f ? engine::CharacterPose::Walk : engine::CharacterPose::Idle;
}

void SideIncomeInteractor::FaceAlongGround(engine::Vec3 target, float seconds) {
    engine::Vec3 d = target - transform().position();
    d.y = 0.0f;
    if (glm::length(d) < 1e-4f) return;
    engine::Tweens::Rotate(transform(), engine::math::LookRotation(glm::normalize(d)), seconds).SetLink(this);
}

void SideIncomeInteractor::SetSideIncomeInteracting(engine::Vec3 position, engine::Quat rotation,
                                                    engine::GameObject* copiedBody, SideIncomeObject& object,
                                                    CustomerAI_AdditionForSideIncome& npc) {
    // A tween left from an earlier visit would pull the figure away from its new start.
    engine::Tweens::Kill(&transform());
    transform().SetPositionAndRotation(position, rotation);
    gameObject().SetActive(true);
    engine::Transform& holder = parentModel ? *parentModel : transform();
    // Counting down keeps the remaining indices valid even if a child leaves the list as it is
    // destroyed. Without parentModel the holder is this transform itself, so everything beneath it
    // is cleared.
    for (int i = holder.childCount() - 1; i >= 0; --i) engine::Destroy(&holder.GetChild(i)->gameObject());
    if (copiedBody) {
        copiedBody->transform().SetParent(&holder, false);
        copiedBody->transform().SetLocalPosition(engine::Vec3(0.0f));
        copiedBody->transform().SetLocalRotation(engine::math::Identity());
    }
    // The rebind has to follow the parenting above, because the body under the holder has just
    // been swapped.
    if (anim) {
        anim->Rebind();
        anim->SetEnabled(false);
        anim->SetEnabled(true);
    }
    // Both references must be set before the coroutine starts, since it and the later callbacks
    // read them from here.
    sideIncomeObject = &object;
    realCustomer = &npc;
    atObject = false;
    DebugLagiNgapain("Setup");
    StartCoroutine(WaitOneFrameToMove());
}

// Holds the figure still for 0.1 + 0.3 + 0.1 = 0.5 s, with the animator off during the middle
// wait, before the walk begins.
engine::Routine SideIncomeInteractor::WaitOneFrameToMove() {
    co_yield engine::WaitSeconds(0.1f);
    if (anim) anim->SetEnabled(false);
    co_yield engine::WaitSeconds(0.3f);
    if (anim) {
        anim->SetEnabled(true);
        anim->Rebind();
    }
    co_yield engine::WaitSeconds(0.1f);
    DebugLagiNgapain("Move to Machine");
    SideIncomeObject* object = sideIncomeObject.get();
    if (!object) co_return;
    // An object without an interaction point is approached at its own pivot.
    engine::Transform& point = object->interactionPoint ? *object->interactionPoint : object->transform();
    FaceAlongGround(point.position(), 1.0f);
    SetSpeed(2.0f);
    // Deriving the time from the distance keeps the speed constant: 6 units at walkSpeed 3 take 2
    // s. The 0.01 floor avoids dividing by zero.
    const float seconds = glm::length(point.position() - transform().position()) / std::max(walkSpeed, 0.01f);
    // The callback runs seconds later, so it holds a Ref it can test instead of a plain reference.
    engine::Ref<engine::Transform> target = &point;
    engine::Tweens::Move(transform(), point.position(), seconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(this)
        .OnComplete([this, target] {
            if (!target) return;
            engine::Tweens::Rotate(transform(), target->rotation(), 0.3f).SetLink(this).OnComplete([this] {
                OnArrivedAtSideIncome();
            });
        });
}

void SideIncomeInteractor::OnArrivedAtSideIncome() {
    SideIncomeObject* object = sideIncomeObject.get();
    if (!object) return;
    engine::Vec3 d = object->transform().position() - transform().position();
    d.y = 0.0f;
    // A figure standing on the object's pivot has no direction to face and keeps its rotation.
    if (glm::length(d) > 1e-3f) FaceAlongGround(object->transform().position(), 0.5f);
    SetSpeed(0.0f);
    DebugLagiNgapain("Arrived Side Income Obj");
    // Set before StartInteracting, so listeners to the start of use already see the figure as
    // arrived.
    atObject = true;
    object->StartInteracting();
    DebugLagiNgapain("Arrived at Machine");
}

void SideIncomeInteractor::FinishInteracting() {
    atObject = false;
    CustomerAI_AdditionForSideIncome* npc = realCustomer.get();
    // If the NPC is gone, the figure's own pose serves as the target and the walk back has no
    // length.
    engine::Vec3 target = transform().position();
    engine::Quat back = transform().rotation();
    if (npc) {
        // Mirrors the offset applied to the start position: a pivot at height 1 with groundOffset
        // 1 puts the figure at height 0.
        target = npc->transform().position() - engine::Vec3(0.0f, groundOffset, 0.0f);
        back = npc->transform().rotation();
    }
    // The turn begun on arrival may still be running. The kill comes before the new tweens, which
    // it would otherwise stop as well.
    engine::Tweens::Kill(&transform());
    FaceAlongGround(target, 1.0f);
    const float seconds = glm::length(target - transform().position()) / std::max(walkSpeed, 0.01f);
    engine::Tweens::Move(transform(), target, seconds)
        .SetEase(engine::Ease::InSine)
        .SetLink(this)
        .OnComplete([this, back] {
            engine::Tweens::Rotate(transform(), back, 0.3f).SetLink(this).OnComplete([this] {
                OnArrivedAtOriginalPosition();
            });
        });
    SetSpeed(2.0f);
}

void SideIncomeInteractor::OnArrivedAtOriginalPosition() {
    DebugLagiNgapain("ARRIVED To Origin Obj_A");
    SetSpeed(0.0f);
    // The NPC is given back before the figure is switched off, in the same call, so the two swap
    // places without a gap.
    if (SideIncomeObject* object = sideIncomeObject.get()) object->ReleaseInteractorCustomer(*this);
    DebugLagiNgapain("ARRIVED To Origin Obj_B");
    gameObject().SetActive(false);
}
