/*
 * Swaps the body under SkinParent for a randomly chosen one and connects it to the walking
 * animation. Randomize picks the list and index, and ChangeSkin does the replacement, so it can
 * also be called directly with a known body.
 */
#include "world/traffic/PedestrianRandomizer.h"

#include "engine/anim/Animator.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "world/traffic/AnimationSetter.h"

GRIYA_COMPONENT(PedestrianRandomizer);

void PedestrianRandomizer::Randomize() {
    const bool isMale = engine::Random::Range(0.0f, 1.0f) > 0.5f;
    const auto& list = isMale ? MaleSkins : FemaleSkins;
    if (list.empty()) {
        engine::Log::Warning("PedestrianRandomizer: " + gameObject().name + " has no " + (isMale ? "male" : "female") +
                             " bodies");
        return;
    }
    ChangeSkin(isMale, engine::Random::Range(0, static_cast<int>(list.size())));
}

void PedestrianRandomizer::ChangeSkin(bool isMale, int skinIdx) {
    const auto& list = isMale ? MaleSkins : FemaleSkins;
    // Checked before anything is destroyed, so a bad index leaves the present body in place.
    if (skinIdx < 0 || static_cast<size_t>(skinIdx) >= list.size() || !SkinParent) {
        engine::Log::Warning("PedestrianRandomizer: no body " + std::to_string(skinIdx) + " for " + gameObject().name);
        return;
    }
    // Running from the last child down keeps the remaining indices valid even if a child leaves
    // the list at once.
    for (int i = SkinParent->childCount() - 1; i >= 0; --i) engine::Destroy(&SkinParent->GetChild(i)->gameObject());
    engine::GameObject* body = engine::content::Instantiate(list[static_cast<size_t>(skinIdx)], SkinParent.get());
    if (!body) return;
    engine::Animator* anim = body->GetComponent<engine::Animator>();
    if (!anim) anim = &body->AddComponent<engine::Animator>();
    if (!AnimController.empty()) {
        if (auto controller = engine::AnimatorController::Load(AnimController)) anim->SetController(controller);
        else engine::Log::Warning("PedestrianRandomizer: no animator controller \"" + AnimController + "\"");
    }
    anim->Rebind();
    // The path tween moves the pedestrian, so motion stored in the clips must not carry the body
    // away from it.
    anim->applyRootMotion = false;
    if (auto* setter = gameObject().GetComponent<AnimationSetter>()) {
        setter->anim = anim;
        // Sends the kept value to the new animator, so a body swapped in mid-walk walks too.
        setter->SetMove(setter->lastMove);
    }
}
