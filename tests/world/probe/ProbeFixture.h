/*
 * Extends the player rig with an interaction manager and its button, so tests can put boxes before
 * the player and see which one is offered. The probe comes from the rig itself; the manager is
 * built here and records the offer, which Shown reads back. Boxes are added after construction, so
 * a test must run some physics time before it looks at the result.
 */
#pragma once
// The rig with the interact button, and interactable boxes to put in front of it.
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/interaction/InteractionManager.h"
#include "tests/world/RigFixture.h"
#include "world/probe/PlayerInteractionController.h"

namespace griya::test {

class Thing : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string InteractLabel() const override { return "Pakai"; }
    void Interact() override { ++used; }
    int used = 0;
};

class ProbeFixture : public RigFixture {
public:
    ProbeFixture() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("Interaction");
        auto* buttonObj = engine::NewGameObject("Button", &root->transform());
        auto& button = buttonObj->AddComponent<engine::ui::Button>();
        engine::NewGameObject("Icon", &buttonObj->transform())->AddComponent<engine::ui::Image>();
        engine::NewGameObject("Label", &buttonObj->transform())->AddComponent<engine::ui::Text>();
        im = &root->AddComponent<Wiskara::Interaction::InteractionManager>();
        // Assigned before the batch ends, so the manager has its button by then.
        im->InteractButton = &button;
        rt.EndBatch();
        probe = player->GetComponent<PlayerInteractionController>();
        player->Snap({0, 0, 0}, engine::math::Identity());
        f.h.Step(2);
    }
    // A 0.5 m box at `pos`; with `interactable` it offers itself.
    engine::GameObject& Box(const std::string& name, engine::Vec3 pos, bool interactable, const char* layer = "Default") {
        auto* go = engine::NewGameObject(name);
        go->layer = engine::LayerMask::NameToLayer(layer);
        go->transform().SetPosition(pos);
        // The position is the box's centre, so a box placed 0.8 m ahead has its near face at 0.55
        // m.
        go->AddComponent<engine::BoxCollider>().size = engine::Vec3(0.5f);
        if (interactable) go->AddComponent<Thing>();
        return *go;
    }
    // Null when nothing is offered.
    Wiskara::Interaction::IInteractable* Shown() const { return im->lastInteractObject; }

    Wiskara::Interaction::InteractionManager* im = nullptr;
    PlayerInteractionController* probe = nullptr;
};

}  // namespace griya::test
