/*
 * Puts the stored name on the board at the start and again through the callback that Interact
 * hands to the rename menu.
 */
#include "site/upkeep/KosNameInteractable.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/upkeep/KosNameMenu.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(KosNameInteractable);

void KosNameInteractable::Start() { SetKosName(); }

void KosNameInteractable::SetKosName() {
    using Solvane::Data::OtherData;
    if (!textKosName || !Instance::Has<OtherData>()) return;
    if (auto* data = Instance::Get<OtherData>()) textKosName->SetText(data->kosName);
}

void KosNameInteractable::Interact() {
    // A menu set on the board wins over the scene-wide one; with neither, interacting does
    // nothing.
    KosNameMenu* menu = kosNameMenu ? kosNameMenu.get() : KosNameMenu::Main();
    if (!menu) return;
    // The menu keeps this callback until it closes, so it holds a Ref and checks that the board
    // still exists.
    menu->Show([self = engine::Ref<KosNameInteractable>(this)] {
        if (self) self->SetKosName();
    });
}
