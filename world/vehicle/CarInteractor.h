#pragma once
// The get-on offer of a vehicle: "Naik". While the vehicle is ridden the manager offers
// "Turun" on the same object instead.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "state/interaction/IInteractable.h"

class CarInteractor : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    template <class V>
    void Visit(V&) {}

    engine::Event<> OnInteracted;
    // False while ridden: the probe must not offer "Naik" to the rider.
    bool Offered = true;

    bool Interactable() const override { return Offered; }
    std::string InteractLabel() const override { return "Naik"; }
    void Interact() override { OnInteracted.Invoke(); }
};
