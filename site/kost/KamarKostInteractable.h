#pragma once
// The interaction on a room that opens the room menu; offered while the site manager lets
// room menus open.
#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"

class KamarKost;

class KamarKostInteractable : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<KamarKost> Kost;

    template <class V>
    void Visit(V& v) {
        v("Kost", Kost);
    }

    bool Interactable() const override;
    std::string InteractLabel() const override { return "Kost"; }
    void Interact() override;
};
