/*
 * Keeps the voices that are sounding or waiting, and a log of the sounds that began. Start adds a
 * voice; Begin marks it started and logs it, either at once or from Advance when its delay has run
 * out. Advance also moves the cursors and drops finished voices, and MixVoices turns the same list
 * into gain and pan for the mixer. Voices hold their source through a Ref, so one whose source is
 * gone is skipped and then erased.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"

namespace engine::audio {

namespace {

AudioListener* ActiveListener() {
    for (auto* l : Runtime::Current().FindObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace

AudioService::AudioService() {
    Runtime::Current().AddHook(FramePhase::Animate, [this] { Advance(Time::unscaledDeltaTime, Time::deltaTime); });
}

AudioService& AudioService::Current() { return Runtime::Current().Get<AudioService>(); }

// A delayed play counts only once its delay has run out, because Begin writes the record.
int AudioService::CountPlays(const std::string& clip) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

// Returns the new voice's id, or 0 when there is no clip; ids are incremented before use, so the
// first is 1. Without a delay the record is written during this call, not on the next frame.
uint64_t AudioService::Start(AudioSource& source, const AudioClip* clip, float volumeScale, float delay, bool oneShot) {
    if (!clip) return 0;
    Voice v{++nextId_, Ref<AudioSource>(&source), clip, volumeScale, delay, 0.0f, oneShot, !oneShot && source.loop};
    if (delay <= 0.0f) Begin(v);
    voices_.push_back(v);
    return v.id;
}

// Needs a live source: Start passes a reference and Advance checks for null before calling.
void AudioService::Begin(Voice& v) {
    v.started = true;
    AudioSource* src = v.source.get();
    PlayRecord r;
    r.clip = v.clip->key;
    r.source = src->transform().Path();
    r.sourceRef = v.source;
    r.time = Time::time;
    r.unscaledTime = Time::unscaledTime;
    r.frame = Time::frameCount;
    r.volume = std::clamp(src->volume, 0.0f, 1.0f) * v.volumeScale;
    r.gain = GainOf(v, nullptr);
    r.pitch = src->pitch;
    r.oneShot = v.oneShot;
    r.loop = !v.oneShot && src->loop;
    r.spatialBlend = src->spatialBlend;
    r.position = src->transform().position();
    records_.push_back(std::move(r));
}

void AudioService::StopSource(const AudioSource& source, bool oneShotsToo) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     return v.source.get() == &source && (oneShotsToo || !v.oneShot);
                                 }),
                  voices_.end());
}

// One-shots are left running. A delayed play that is paused also stops counting down, since
// Advance skips paused voices.
void AudioService::SetPaused(const AudioSource& source, bool p) {
    for (auto& v : voices_)
        if (v.source.get() == &source && !v.oneShot) v.paused = p;
}

// Counts one-shots and plays still waiting for their delay. The service-wide pause is not
// consulted, so a held sound still reports as playing.
bool AudioService::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source && !v.paused; });
}

// PlayDelayed removes the previous main voice before starting another, so the first match is the
// current one. One-shots and plays still in their delay give 0.
float AudioService::TimeOf(const AudioSource& source) const {
    for (auto& v : voices_)
        if (v.source.get() == &source && !v.oneShot && v.started) return v.cursor;
    return 0.0f;
}

void AudioService::Advance(float unscaledDelta, float scaledDelta) {
    // The service-wide pause holds delays as well as cursors.
    if (paused) return;
    // Beginning a delayed voice records it; the list is not changed while walking it.
    for (auto& v : voices_) {
        AudioSource* src = v.source.get();
        if (!src || v.paused) continue;
        float dt = src->useScaledTime ? scaledDelta : unscaledDelta;
        float rate = std::abs(src->pitch);
        if (!v.started) {
            v.delay -= dt;
            if (v.delay > 0.0f) continue;
            // The part of the frame beyond the delay is played already: with 0.05 s left, a 0.08 s
            // frame and pitch 2, the cursor starts at 0.03 * 2 = 0.06 s. The delay itself is not
            // affected by pitch.
            float over = -v.delay;
            Begin(v);
            v.cursor = over * rate;
        } else {
            v.cursor += dt * rate;
        }
        // Re-read each frame, so switching loop off on the source lets the current pass run to its
        // end. One-shots keep the false that Start gave them.
        if (!v.oneShot) v.loop = src->loop;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](Voice& v) {
                                     if (!v.source.get()) return true;
                                     if (!v.started || v.cursor < v.clip->length) return false;
                                     // The wrap keeps the overshoot: cursor 2.5 in a 2 s clip
                                     // becomes 0.5. A clip of zero length is dropped even when
                                     // looping, as fmod by 0 gives NaN.
                                     if (v.loop && v.clip->length > 0.0f) {
                                         v.cursor = std::fmod(v.cursor, v.clip->length);
                                         return false;
                                     }
                                     return true;
                                 }),
                  voices_.end());
}

float AudioService::GainOf(const Voice& v, float* pan) const {
    AudioSource* src = v.source.get();
    if (pan) *pan = 0.0f;
    if (!src || src->mute) return 0.0f;
    float gain = std::clamp(src->volume, 0.0f, 1.0f) * v.volumeScale * listenerVolume;
    float blend = std::clamp(src->spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return gain;
    AudioListener* listener = ActiveListener();
    if (!listener) return gain;
    Vec3 offset = src->transform().position() - listener->transform().position();
    float d = glm::length(offset);
    // Blends flat and positional gain: spatialBlend 0.25 with a roll-off of 0.2 gives 0.75 + 0.05
    // = 0.8.
    gain *= (1.0f - blend) + blend * src->RolloffGain(d);
    // At distance 0 there is no direction to normalise, so pan stays at the 0 set above.
    if (pan && d > 0.0f) *pan = blend * glm::dot(offset / d, listener->transform().right());
    return gain;
}

std::vector<MixVoice> AudioService::MixVoices() const {
    std::vector<MixVoice> out;
    if (paused) return out;
    for (auto& v : voices_) {
        AudioSource* src = v.source.get();
        if (!src || !v.started || v.paused) continue;
        MixVoice m;
        m.id = v.id;
        m.clip = v.clip;
        m.cursor = v.cursor;
        m.gain = GainOf(v, &m.pan);
        m.pitch = src->pitch;
        m.loop = v.loop;
        m.position = src->transform().position();
        out.push_back(m);
    }
    return out;
}

// Builds the whole mix list to count it, so it is 0 during the service-wide pause although the
// voices are kept.
size_t AudioService::ActiveVoiceCount() const { return MixVoices().size(); }

}  // namespace engine::audio
