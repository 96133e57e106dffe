/*
 * Maps the static volume and pause calls onto fields of the current AudioService, so the state
 * belongs to the run and not to a listener; volume is clamped to 0..1.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::audio {

float AudioListener::volume() { return AudioService::Current().listenerVolume; }
void AudioListener::SetVolume(float v) { AudioService::Current().listenerVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return AudioService::Current().paused; }
void AudioListener::SetPause(bool p) { AudioService::Current().paused = p; }

GRIYA_COMPONENT(AudioListener);

}  // namespace engine::audio
