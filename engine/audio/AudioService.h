#pragma once
// The sound service of a run: the voices that sound now, advanced every frame (Animate
// phase), a record of every sound started (for tests and the developer log), and the mix
// data the window build's SDL2 mixer reads (MixVoices). Headless nothing is heard.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine::audio {

class AudioSource;

// One sound that started.
struct PlayRecord {
    std::string clip;        // clip key
    std::string source;      // the source's object path
    Ref<AudioSource> sourceRef;
    double time = 0.0;       // Time::time when it started
    double unscaledTime = 0.0;
    int frame = 0;
    float volume = 1.0f;     // source volume x one-shot scale (before distance and listener)
    float gain = 1.0f;       // as heard when it started (distance, listener, mute applied)
    float pitch = 1.0f;
    bool oneShot = false;
    bool loop = false;
    float spatialBlend = 0.0f;
    Vec3 position{0.0f};
};

// One voice for the mixer.
struct MixVoice {
    uint64_t id = 0;
    const AudioClip* clip = nullptr;
    float cursor = 0.0f;   // seconds into the clip
    float gain = 1.0f;     // 0..1, everything applied
    float pan = 0.0f;      // -1 left .. 1 right
    float pitch = 1.0f;    // playback rate
    bool loop = false;
    Vec3 position{0.0f};
};

class AudioService : public RuntimeService {
public:
    AudioService();
    static AudioService& Current();

    float listenerVolume = 1.0f;
    bool paused = false;

    const std::vector<PlayRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    // Plays of a clip key recorded so far.
    int CountPlays(const std::string& clip) const;

    // Voices that sound now (started, not paused), with their gain and pan.
    std::vector<MixVoice> MixVoices() const;
    size_t ActiveVoiceCount() const;

    // The source side (AudioSource calls these).
    uint64_t Start(AudioSource& source, const AudioClip* clip, float volumeScale, float delay, bool oneShot);
    void StopSource(const AudioSource& source, bool oneShotsToo);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float TimeOf(const AudioSource& source) const;
    // Advances every voice (the frame hook; tests may call it).
    void Advance(float unscaledDelta, float scaledDelta);

private:
    struct Voice {
        uint64_t id;
        Ref<AudioSource> source;
        const AudioClip* clip;
        float volumeScale;
        float delay;
        float cursor = 0.0f;
        bool oneShot;
        bool loop;
        bool paused = false;
        bool started = false;
    };
    void Begin(Voice& v);
    float GainOf(const Voice& v, float* pan) const;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> records_;
    uint64_t nextId_ = 0;
};

}  // namespace engine::audio
