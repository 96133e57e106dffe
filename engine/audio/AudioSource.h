#pragma once
// A sound player on an object. Play starts its clip (cutting off what it played before);
// PlayDelayed starts it after a delay; PlayOneShot plays a clip on top without cutting
// anything. isPlaying holds from the play call until the clip has run out (its length
// divided by the pitch), or for ever while looping; a delayed play counts as playing.
// Playback runs in unscaled (real) time like real sound, or in game time with
// useScaledTime (it then stops with timeScale 0).
//
// 3D: spatialBlend 0 is flat, 1 fully positional. The positional gain falls with the
// distance to the active AudioListener: Logarithmic gives minDistance / distance beyond
// minDistance (held at its value at maxDistance further out); Linear falls from 1 at
// minDistance to 0 at maxDistance. Sounds sounding when the source is disabled or destroyed
// stop.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/data/Visit.h"

namespace engine::audio {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Behaviour {
public:
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    bool useScaledTime = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("clip", clipKey_);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("useScaledTime", useScaledTime);
        v("spatialBlend", spatialBlend);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("rolloffMode", rolloffMode);
        v("dopplerLevel", dopplerLevel);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The clip (from the clip table by key, or set directly); null when none or unknown.
    const AudioClip* clip() const;
    void SetClip(const AudioClip* clip);
    void SetClip(std::string_view key);
    const std::string& clipKey() const { return clipKey_; }

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip of the main play (0 when not playing).
    float time() const;

    // Gain of positional sound at a distance, for this source's roll-off settings.
    float RolloffGain(float distance) const;

private:
    std::string clipKey_;
    const AudioClip* clip_ = nullptr;
    bool playedOnAwake_ = false;
};

}  // namespace engine::audio

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::audio::AudioRolloffMode> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Logarithmic", 0}, {"Linear", 1}};
        return n;
    }
};
