#pragma once
// Advances every enabled Animator of the run once per frame, in FramePhase::Animate, in the
// order they were enabled.
#include <vector>

#include "engine/base/Frame.h"

namespace engine {

class Animator;

class AnimatorSystem : public RuntimeService {
public:
    AnimatorSystem();
    ~AnimatorSystem() override;
    static AnimatorSystem& Current();
    void Add(Animator* a);
    void Remove(Animator* a);
    void Update(float dt);

private:
    std::vector<Animator*> animators_;
    ListenerId hook_ = 0;
};

}  // namespace engine
