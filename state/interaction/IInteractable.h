#pragma once
// What every object the player can use in the world offers to the interact button.
// Implementers are scene components; the interaction manager drops the offer of one that is
// destroyed.
#include <string>

#include "state/interaction/InteractType.h"

namespace Wiskara::Interaction {

class IInteractable {
public:
    virtual ~IInteractable() = default;

    // Whether the object may be offered now.
    virtual bool Interactable() const { return true; }
    virtual std::string InteractLabel() const = 0;
    // Picks the button's icon.
    virtual ::Wiskara::Interaction::InteractType InteractType() const {
        return ::Wiskara::Interaction::InteractType::InteractObject;
    }
    // An icon (sprite key) of its own, used instead of the type's; empty for none.
    virtual std::string InteractIcon() const { return {}; }
    virtual void Interact() = 0;
    // The object became the button's current offer.
    virtual void OnInteractStart() {}
    // The object's offer is being withdrawn.
    virtual void OnInteractEnd() {}
};

}  // namespace Wiskara::Interaction
