/*
 * Keeps the list of registered animators and advances them from a frame hook. Add and Remove
 * maintain the list, and Update walks it in the order of adding. It holds plain pointers and owns
 * none of them, so an animator has to be removed before it is destroyed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"

namespace engine {

AnimatorSystem::AnimatorSystem() {
    // The hook captures this, so the destructor has to take it back while a runtime still exists.
    // The delta is read afresh at each call.
    hook_ = Runtime::Current().AddHook(FramePhase::Animate, [this] { Update(Time::deltaTime); });
}

AnimatorSystem::~AnimatorSystem() {
    if (Runtime::HasCurrent()) Runtime::Current().RemoveHook(FramePhase::Animate, hook_);
}

AnimatorSystem& AnimatorSystem::Current() { return Runtime::Current().Get<AnimatorSystem>(); }

// A second entry would advance the animator twice per frame, so repeated adds are ignored.
void AnimatorSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimatorSystem::Update(float dt) {
    // Event handlers may enable or disable animators: walk a copy, skip the removed.
    auto copy = animators_;
    // An animator added by a handler is not in the copy and waits for the next Update. A removed
    // one is only compared by address, never called.
    for (Animator* a : copy)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->Advance(dt);
}

}  // namespace engine
