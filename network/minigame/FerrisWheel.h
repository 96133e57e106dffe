#pragma once
// The co-op scene's ferris wheel: a minigame whose interaction does nothing yet; its chairs
// (FerrisWheelChair) hang upright while it turns. Bombocar (bumper cars) is an empty stub.
#include <string>

#include "network/minigame/NetworkMinigame.h"
#include "state/interaction/IInteractable.h"

class FerrisWheel : public NetworkMinigame, public Wiskara::Interaction::IInteractable {
public:
    template <class V>
    void Visit(V& v) {
        NetworkMinigame::Visit(v);
    }
    std::string InteractLabel() const override { return "Bianglala"; }
    void Interact() override {}
};

class FerrisWheelChair : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
    void Update() override;
};

class Bombocar : public engine::Behaviour {
public:
    template <class V>
    void Visit(V&) {}
};
