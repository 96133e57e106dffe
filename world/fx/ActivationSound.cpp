/*
 * Subscribes once, in Awake, to the TimeActivation on its own object and plays a clip for each of
 * its two events; without that component it stays silent.
 */
#include "world/fx/ActivationSound.h"

#include "core/audio/AudioManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "world/traffic/TimeActivation.h"

GRIYA_COMPONENT(ActivationSound);

void ActivationSound::Awake() {
    auto* trigger = gameObject().GetComponent<TimeActivation>();
    if (!trigger) return;
    engine::Ref<ActivationSound> self(this);
    auto play = [self](bool warning) {
        if (!self) return;
        // The key, place and volume are read when the event fires, so later changes to them count.
        const std::string& clip = warning ? self->PreClip : self->Clip;
        if (!clip.empty())
            AudioManager::Play3D(clip, self->transform().position(), self->Volume, 0.0f, -1.0f, false, self->Distance);
    };
    trigger->OnActionEvent.Add(this, [play] { play(false); });
    trigger->OnPreActionEvent.Add(this, [play] { play(true); });
}
