#include "site/leaks/MeteranAir.h"

#include "engine/content/ComponentRegistry.h"
#include "world/fx/ParticleEffect.h"

GRIYA_COMPONENT(MeteranAir);

void MeteranAir::PlayEffects(bool on) {
    for (const auto& visual : Visuals) {
        if (!visual || !visual->activeSelf()) continue;
        for (ParticleEffect* fx : visual->GetComponentsInChildren<ParticleEffect>(true)) {
            if (on) fx->Play();
            else fx->Stop();
        }
        return;
    }
}

void MeteranAir::SetBroken() {
    PlayEffects(true);
    IsBroken = true;
    OnStatusChanged.Invoke(true);
}

void MeteranAir::Fix() {
    PlayEffects(false);
    IsBroken = false;
    OnStatusChanged.Invoke(false);
}
