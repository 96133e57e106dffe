/*
 * Connects each marker to its repair game: Interact starts the game, its callback reaches OnFixed,
 * and the line then unlists and destroys the marker.
 */
#include "site/leaks/RepairMarkers.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "site/leaks/SaluranListrik.h"
#include "site/leaks/SaluranMeteranAir.h"
#include "site/repair/PipeGameManager.h"
#include "site/repair/WireMatchManager.h"
#include "state/interaction/InteractionManager.h"

GRIYA_COMPONENT(Interactable_Bocor);
GRIYA_COMPONENT(Interactable_Konslet);

namespace {
// The manager is handed a raw pointer, so a marker is withdrawn as it is destroyed.
void Withdraw(Wiskara::Interaction::IInteractable* self) {
    if (auto* interaction = Wiskara::Interaction::InteractionManager::Main()) interaction->RemoveInteraction(self);
}
}  // namespace

void Interactable_Bocor::Interact() {
    PipeGameManager* game = PipeGameManager::instance();
    if (!game) return;
    game->StartGame([self = engine::Ref<Interactable_Bocor>(this)] {
        if (self) self->OnFixed();
    });
}

void Interactable_Bocor::OnFixed() {
    // BocorFixed asks for this marker's object to be destroyed, so nothing after it may rely on
    // the marker.
    if (saluranMeteran) saluranMeteran->BocorFixed(this);
    engine::Log::Info("FIXED");
}

// Sets the same link that SpawnBocor writes directly into a marker it makes.
void Interactable_Bocor::Spawned(SaluranMeteranAir* line) { saluranMeteran = engine::Ref<SaluranMeteranAir>(line); }

void Interactable_Bocor::OnDestroy() { Withdraw(this); }

void Interactable_Konslet::Interact() {
    WireMatchManager* game = WireMatchManager::instance();
    if (!game) return;
    game->StartGame([self = engine::Ref<Interactable_Konslet>(this)] {
        if (self) self->OnFixed();
    });
}

void Interactable_Konslet::OnFixed() {
    // Without a line the win is only logged and the marker stays.
    if (saluranListrik) saluranListrik->KonsletFixed(this);
    engine::Log::Info("FIXED");
}

void Interactable_Konslet::Spawned(SaluranListrik* line) { saluranListrik = engine::Ref<SaluranListrik>(line); }

void Interactable_Konslet::OnDestroy() { Withdraw(this); }
