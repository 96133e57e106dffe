#pragma once
// The chest at the end of the apartment treasure hunt: opening it gives a player skin (once;
// later openings count again but add nothing) and shows what was won.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "state/interaction/IInteractable.h"
#include "world/pickables/StateBinding.h"
#include "world/skins/PlayerSkin.h"

class ApartTreasure : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::content::Asset<PlayerSkin> Reward;
    engine::Ref<engine::GameObject> OpenFx;
    StateBinding UnlockState;

    template <class V>
    void Visit(V& v) {
        v("Reward", Reward);
        v("OpenFx", OpenFx);
        v("UnlockState", UnlockState);
    }

    static constexpr const char* kOpened = "Apart_Treasure_Open";

    engine::Event<bool> OnUnlockState;
    engine::Event<bool> OnUnlockStateInversed;

    void Awake() override;
    void Start() override;
    std::string InteractLabel() const override { return "Buka"; }
    void Interact() override;
};

// Plays every particle effect under `root` (none when null).
void PlayParticles(engine::GameObject* root);
