/*
 * Opens the treasure chest and hands out its skin. Awake ties the scene objects to the two state
 * events, so it has to run before either event is raised. Start replays the opened state when the
 * opening is already registered; Interact raises the same events, registers the opening, adds the
 * skin's key to the user data and shows a popup.
 */
#include "world/pickables/ApartTreasure.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/GameEvent.h"
#include "state/data/UserData.h"
#include "world/fx/ParticleEffect.h"

GRIYA_COMPONENT(ApartTreasure);

using Solvane::Data::GameEvent;

void PlayParticles(engine::GameObject* root) {
    if (!root) return;
    for (ParticleEffect* p : root->GetComponentsInChildren<ParticleEffect>(true)) p->Play();
}

void ApartTreasure::Awake() { UnlockState.Bind(this, OnUnlockState, OnUnlockStateInversed); }

// Replays only the state events: the particles, sound and popup stay with Interact.
void ApartTreasure::Start() {
    if (GameEvent::HasEvent(kOpened)) {
        OnUnlockState.Invoke(true);
        OnUnlockStateInversed.Invoke(false);
    }
}

void ApartTreasure::Interact() {
    OnUnlockState.Invoke(true);
    OnUnlockStateInversed.Invoke(false);
    PlayParticles(OpenFx.get());
    AudioManager::Play("Terpal_Upgrade");
    GameEvent::Register(kOpened);
    const PlayerSkin* reward = Reward.get();
    if (!reward) {
        engine::Log::Error("ApartTreasure: reward skin " + Reward.key() + " not found");
        return;
    }
    if (auto* user = Instance::Find<Solvane::Data::UserData>()) {
        auto& owned = user->OwnedSkins;
        // The key is added and saved only when absent; the popup below appears either way.
        if (std::find(owned.begin(), owned.end(), reward->Key) == owned.end()) {
            owned.push_back(reward->Key);
            user->Save();
        }
    }
    Solvane::UI::PopupDef d;
    d.type = Solvane::UI::PopupMenuType::IconButton;
    d.title = "Peti Hadiah";
    d.text = "Kamu mendapatkan skin " + reward->Name + "!!";
    d.icon = reward->Icon;
    d.confirmText = "Ambil";
    d.cancelText = "Batal";
    d.onConfirm = [] {};
    d.onCancel = [] {};
    Solvane::UI::MenuManager::Popup(d);
}
