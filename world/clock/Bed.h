#pragma once
// A bed: sleeping skips to the start of a later day period and moves the day on by one.
// The player's rig hides behind the sleep camera and screen while the doll lies in the bed
// wearing the player's skin (and taking the rain) until he gets up;
// at 6 s the sleep effect plays, at 12 s the clock jumps to the target period (its next
// period check blends the new look in) and the day steps on once, at 18 s the player gets
// up at the spawn point. The clock stands still while the bed sleeps, so a sleep late in
// the evening cannot also cross midnight on its own.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "state/interaction/IInteractable.h"
#include "world/clock/TimeOfDay.h"
#include "world/fx/ParticleEffect.h"

class DayNightSystem;
class PlayerController;
class PlayerDoll;

class Bed : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    static constexpr float kStepSeconds = 6.0f;

    engine::Ref<PlayerDoll> Doll;
    engine::Ref<engine::Animator> Anim;
    engine::Ref<ParticleEffect> SleepFX;
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::Transform> PlayerSpawnPoint;
    engine::Ref<engine::GameObject> Menu;

    template <class V>
    void Visit(V& v) {
        v("Doll", Doll);
        v("Anim", Anim);
        v("SleepFX", SleepFX);
        v("Camera", Camera);
        v("PlayerSpawnPoint", PlayerSpawnPoint);
        v("Menu", Menu);
    }

    bool Sleeping = false;
    TimeOfDay TargetTime = TimeOfDay::Morning;

    // The period a sleep begun in `current` wakes up in.
    static TimeOfDay TargetFor(TimeOfDay current);
    // The period just before `target` (the clock is set there so its next check blends in).
    static TimeOfDay PeriodBefore(TimeOfDay target);

    bool Interactable() const override { return !Sleeping; }
    std::string InteractLabel() const override { return "Tidur"; }
    Wiskara::Interaction::InteractType InteractType() const override {
        return Wiskara::Interaction::InteractType::Sleep;
    }
    void Interact() override;

private:
    engine::Routine Sleep();
    void WakeUp();
    engine::Ref<DayNightSystem> DNS;
    engine::Ref<PlayerController> Player;
};
