/*
 * Runs a cashier's talk from greeting to shop. Interact loads the conversation, shows it and hooks
 * callbacks to the returned handle; those play his animations, pass end actions to OnAction and
 * turn him back after closing.
 */
#include "story/npc/CashierNPC.h"

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "state/menus/NamedMenus.h"

GRIYA_COMPONENT(CashierNPC);

using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Dialogue::DialogueManager;

void CashierNPC::Interact() {
    RotateToPlayer();
    auto* dm = Instance::Find<DialogueManager>();
    if (!dm) return;
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), Dialogue);
    if (!conversation || conversation->Dialogues.empty()) {
        engine::Log::Error("CashierNPC " + Name + ": conversation \"" + Dialogue + "\" has nothing to show");
        return;
    }
    auto handle = dm->Show(this, conversation);
    if (!handle) return;
    // The callbacks run after Interact has returned, so they hold a Ref instead of `this` and do
    // nothing once the cashier is gone. The delayed turn back checks again for the same reason.
    engine::Ref<CashierNPC> self(this);
    handle
        ->OnAnimation([self](const std::string& state) {
            if (auto* c = self.get()) c->Play(state);
        })
        .OnEndAnimation([self] {
            if (auto* c = self.get()) c->Play("Idle");
        })
        .OnAction([self](const std::string& action) {
            if (auto* c = self.get()) c->OnAction(action);
        })
        .OnClosed([self] {
            Delay::Wait(
                [self] {
                    if (auto* c = self.get()) c->RotateToDefaultRotation();
                },
                kTurnBackDelay);
        });
}

void CashierNPC::OnAction(const std::string& action) {
    if (action != "SHOW") return;
    // The menu is requested before the scene binding runs; with ShopMenu empty the binding still
    // runs.
    if (!ShopMenu.empty()) griya::state::ShowNamedMenu(ShopMenu);
    OnDialogConfirmed.Invoke("CashierNPC " + Name);
}
