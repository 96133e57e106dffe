#pragma once
// The markers of a leak and of a short: the interact button offers "Benerin" and opens the
// pipe game (leak) or the wire game (short); winning it tells the line, which destroys the
// marker. The game's callback holds the marker weakly, so a marker gone meanwhile is skipped.
#include <string>

#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"

class SaluranMeteranAir;
class SaluranListrik;

class Interactable_Bocor : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<SaluranMeteranAir> saluranMeteran;

    template <class V>
    void Visit(V&) {}

    std::string InteractLabel() const override { return "Benerin"; }
    void Interact() override;
    void OnFixed();
    void Spawned(SaluranMeteranAir* line);
    void OnDestroy() override;
};

class Interactable_Konslet : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<SaluranListrik> saluranListrik;

    template <class V>
    void Visit(V&) {}

    std::string InteractLabel() const override { return "Benerin"; }
    void Interact() override;
    void OnFixed();
    void Spawned(SaluranListrik* line);
    void OnDestroy() override;
};
