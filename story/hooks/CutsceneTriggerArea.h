#pragma once
// A trigger volume that raises OnTriggerAction each time the player (an object tagged
// "Player") enters it while it is active; other objects are ignored.
#include "engine/base/Component.h"
#include "engine/base/Event.h"

namespace Solvane::Gameplay::Cutscenes {

class CutsceneTriggerArea : public engine::Behaviour {
public:
    engine::Event<> OnTriggerAction;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Solvane::Gameplay::Cutscenes
