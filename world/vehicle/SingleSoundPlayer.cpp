/*
 * Turns animation events into sounds, with every route passing through Ridden, so a parked vehicle
 * stays silent. OnAnimationEvent picks the form by function name and hands over the event's text
 * as the sound to play.
 */
#include "world/vehicle/SingleSoundPlayer.h"

#include "core/audio/AudioManager.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "world/vehicle/CarProfile.h"

GRIYA_COMPONENT(SingleSoundPlayer);

void SingleSoundPlayer::Awake() {
    if (!car) car = GetComponentInParent<CarProfile>();
}

// With no vehicle set or found in the parents, this counts as not ridden and nothing plays.
bool SingleSoundPlayer::Ridden() const { return car && car->Active; }

void SingleSoundPlayer::Play(const std::string& clip) {
    if (Ridden()) AudioManager::Play(clip);
}

void SingleSoundPlayer::PlayByAnim(const engine::AnimationEvent& e, const std::string& clip) {
    // The comparison is strict, so two states blended at exactly 0.5 each both stay silent.
    if (Ridden() && e.weight > 0.5f) AudioManager::Play(clip);
}

void SingleSoundPlayer::PlayRandom(const std::string& clip) {
    if (Ridden() && engine::Random::Value() > 0.5f) AudioManager::Play(clip);
}

void SingleSoundPlayer::PlayRandomByAnim(const engine::AnimationEvent& e, const std::string& clip) {
    if (Ridden() && e.weight > 0.5f && engine::Random::Value() > 0.5f) AudioManager::Play(clip);
}

void SingleSoundPlayer::OnAnimationEvent(const engine::AnimationEvent& e) {
    const std::string& clip = e.stringParameter;
    // Names must match exactly, including case; other events are ignored.
    if (e.functionName == "Play") Play(clip);
    else if (e.functionName == "PlayByAnim") PlayByAnim(e, clip);
    else if (e.functionName == "PlayRandom") PlayRandom(clip);
    else if (e.functionName == "PlayRandomByAnim") PlayRandomByAnim(e, clip);
}
