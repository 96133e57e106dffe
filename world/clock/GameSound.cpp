/*
 * Subscribes an audio source to one of two volume events, chosen by Type, and scales each value by
 * VolumeMultiplier.
 */
#include "world/clock/GameSound.h"

#include "core/audio/AudioManager.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(GameSound);

void GameSound::Start() {
    engine::Ref<GameSound> self(this);
    auto apply = [self](float volume) {
        if (self && self->Audio) self->Audio->volume = self->VolumeMultiplier * volume;
    };
    listener_ = Type == SoundType::Music ? AudioManager::OnMusicVolumeChanged.Add(this, apply)
                                         : AudioManager::OnSoundVolumeChanged.Add(this, apply);
}

// Type must still be what it was in Start, or the listener would be looked up on the other event.
void GameSound::OnDestroy() {
    if (Type == SoundType::Music) AudioManager::OnMusicVolumeChanged.Remove(listener_);
    else AudioManager::OnSoundVolumeChanged.Remove(listener_);
}
