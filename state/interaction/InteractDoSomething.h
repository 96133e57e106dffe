#pragma once
// Makes any object interactable from the scene alone: its offer raises OnInteract.
// Interact withdraws the object's own offer first, so the button moves on or hides.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "state/interaction/IInteractable.h"

namespace Wiskara::Interaction {

class InteractDoSomething : public engine::Behaviour, public IInteractable {
public:
    std::string Lable = "Buka";
    ::Wiskara::Interaction::InteractType Type = ::Wiskara::Interaction::InteractType::InteractObject;
    engine::Event<> OnInteract;
    engine::Event<> OnInteractStartCallback;
    engine::Event<> OnInteractEndCallback;
    // A scene the interaction changes to (empty: none), as scene wiring of OnInteract.
    std::string MapName;

    template <class V>
    void Visit(V& v) {
        v("Lable", Lable);
        v("Type", Type);
        v("MapName", MapName);
    }

    std::string InteractLabel() const override { return Lable; }
    ::Wiskara::Interaction::InteractType InteractType() const override { return Type; }
    void Interact() override;
    void OnInteractStart() override { OnInteractStartCallback.Invoke(); }
    void OnInteractEnd() override { OnInteractEndCallback.Invoke(); }
    void LoadMap(const std::string& Map);
    void OnDestroy() override;
};

}  // namespace Wiskara::Interaction
