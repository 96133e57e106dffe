/*
 * Ties the meter's broken state to its parent water line: a leak starts the particle effects and
 * the repair of the last one stops them, each change raising OnStatusChanged.
 */
#include "site/leaks/MeteranAir.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "site/leaks/SaluranMeteranAir.h"
#include "world/fx/ParticleEffect.h"

GRIYA_COMPONENT(MeteranAir);

void MeteranAir::Awake() {
    auto* line = GetComponentInParent<SaluranMeteranAir>();
    if (!line) return;
    engine::Ref<MeteranAir> self(this);
    line->OnAnyBocor.Add(this, [self] {
        // The line raises this event for every new leak; the IsBroken check keeps a second one
        // from breaking the meter again.
        if (self && !self->IsBroken) self->SetBroken();
    });
    line->OnFixedAllBocor.Add(this, [self] {
        if (self && self->IsBroken) self->Fix();
    });
}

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
