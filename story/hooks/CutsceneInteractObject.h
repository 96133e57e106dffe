#pragma once
// A scene object the player uses to start a mission cutscene: its offer raises
// OnInteractAction. The mission director adds its own listener when it arms the object and
// takes it away again when it arms it anew; listeners of the scene stay.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "state/interaction/IInteractable.h"

namespace Solvane::Gameplay::Cutscenes {

class CutsceneInteractObject : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string Label = "Open";
    engine::Event<> OnInteractAction;

    template <class V>
    void Visit(V& v) {
        v("Label", Label);
    }

    std::string InteractLabel() const override { return Label; }
    void Interact() override { OnInteractAction.Invoke(); }
};

}  // namespace Solvane::Gameplay::Cutscenes
