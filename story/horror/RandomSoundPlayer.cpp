/*
 * Counts SoundTime down by frame time, plays a random entry once it falls below zero, then draws
 * the next wait.
 */
#include "story/horror/RandomSoundPlayer.h"

#include "core/audio/AudioManager.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(RandomSoundPlayer);

// Drawing the first wait here keeps a sound from playing on the first frame.
void RandomSoundPlayer::Awake() { SoundTime = engine::Random::Range(RandomSoundRate.x, RandomSoundRate.y); }

void RandomSoundPlayer::Update() {
    SoundTime -= engine::Time::deltaTime;
    if (SoundTime >= 0.0f) return;
    if (!Sounds.empty())
        AudioManager::Play(Sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Sounds.size())))]);
    SoundTime = engine::Random::Range(RandomSoundRate.x, RandomSoundRate.y);
}
