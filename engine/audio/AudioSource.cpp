/*
 * Turns the calls on a source into voices of the AudioService, which holds the playback state; the
 * source itself keeps only settings and its clip. A source has one main play, replaced by each
 * Play or PlayDelayed, with any number of one-shots beside it. Disabling, destroying or stopping
 * the source removes both kinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioService.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::audio {

namespace {
// Null when no runtime is current, so stopping does nothing and queries answer false or 0 instead
// of failing.
AudioService* ServiceIfAny() { return Runtime::HasCurrent() ? Runtime::Current().Find<AudioService>() : nullptr; }
}  // namespace

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    if (auto* s = ServiceIfAny()) s->StopSource(*this, true);
}

void AudioSource::OnDestroy() {
    if (auto* s = ServiceIfAny()) s->StopSource(*this, true);
}

// A clip set by pointer wins; otherwise the key is looked up on each call.
const AudioClip* AudioSource::clip() const {
    if (clip_) return clip_;
    if (clipKey_.empty()) return nullptr;
    return AudioClips::Current().Find(clipKey_);
}

void AudioSource::SetClip(const AudioClip* c) {
    clip_ = c;
    clipKey_ = c ? c->key : std::string();
}

void AudioSource::SetClip(std::string_view key) {
    clipKey_ = std::string(key);
    // Must be cleared, or clip() would go on returning the earlier pointer instead of looking up
    // the new key.
    clip_ = nullptr;
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a disabled audio source on '" + transform().Path() + "'");
        return;
    }
    auto& service = AudioService::Current();
    // Runs before the clip check, so playing with no clip still cuts off the previous main play.
    // One-shots carry on.
    service.StopSource(*this, false);
    if (const AudioClip* c = clip()) service.Start(*this, c, 1.0f, std::max(seconds, 0.0f), false);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!c) {
        Log::Warning("Audio: PlayOneShot without a clip on '" + transform().Path() + "'");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a disabled audio source on '" + transform().Path() + "'");
        return;
    }
    AudioService::Current().Start(*this, c, volumeScale, 0.0f, true);
}

void AudioSource::Stop() {
    if (auto* s = ServiceIfAny()) s->StopSource(*this, true);
}

void AudioSource::Pause() { AudioService::Current().SetPaused(*this, true); }

void AudioSource::UnPause() { AudioService::Current().SetPaused(*this, false); }

bool AudioSource::isPlaying() const {
    auto* s = ServiceIfAny();
    return s && s->IsPlaying(*this);
}

float AudioSource::time() const {
    auto* s = ServiceIfAny();
    return s ? s->TimeOf(*this) : 0.0f;
}

// With minDistance 2 and maxDistance 10, a distance of 6 gives 1 - 4/8 = 0.5 in Linear and 2/6 =
// 0.33 in Logarithmic, which stays at 2/10 = 0.2 from 10 outwards. A maxDistance below minDistance
// is raised to it.
float AudioSource::RolloffGain(float d) const {
    float lo = std::max(minDistance, 0.0f), hi = std::max(maxDistance, lo);
    if (d <= lo) return 1.0f;
    if (rolloffMode == AudioRolloffMode::Linear) {
        if (d >= hi || hi <= lo) return 0.0f;
        return 1.0f - (d - lo) / (hi - lo);
    }
    // Also avoids 0/0 when both distances are 0.
    if (lo <= 0.0f) return 0.0f;
    return lo / std::min(d, hi);
}

GRIYA_COMPONENT(AudioSource);

}  // namespace engine::audio
