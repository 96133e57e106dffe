#pragma once
// A standing cashier: talking shows his conversation; its end action "SHOW" (exactly) raises
// OnDialogConfirmed, which opens the shop named in ShopMenu (state/menus/NamedMenus.h) and runs its scene
// bindings; every other end action is ignored. A second after the talk he turns back.
#include <string>

#include "engine/base/Event.h"
#include "state/interaction/IInteractable.h"
#include "state/npc/NPC.h"
#include "story/missions/SceneBinding.h"

class CashierNPC : public NPC, public Wiskara::Interaction::IInteractable {
public:
    std::string Name;
    std::string Dialogue;  // conversation key (content/dialogue)
    std::string ShopMenu;  // a menu registered by name, opened on "SHOW"; empty for none
    griya::story::SceneBinding OnDialogConfirmed;

    template <class V>
    void Visit(V& v) {
        NPC::Visit(v);
        v("Name", Name);
        v("Dialogue", Dialogue);
        v("ShopMenu", ShopMenu);
        v("OnDialogConfirmed", OnDialogConfirmed);
    }

    static constexpr float kTurnBackDelay = 1.0f;

    void Start() override { Init(); }
    std::string InteractLabel() const override { return Name; }
    Wiskara::Interaction::InteractType InteractType() const override {
        return Wiskara::Interaction::InteractType::Dialogue;
    }
    void Interact() override;
    void OnAction(const std::string& action);
};
