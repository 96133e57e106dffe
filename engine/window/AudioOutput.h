#pragma once
// SDL2 sound output for the engine's audio service. Each frame (Sync, on the main thread)
// the service's voices are handed to the device: voices keep their own playback position
// on the device side so a frame's jitter does not click, new voices start where the
// service says, and voices the service dropped stop. The device thread only mixes.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioService.h"

namespace engine {

class Runtime;

class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False (and silence) when no audio device opens; the game runs on.
    bool Open(Runtime& runtime);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // Takes the service's current voices (call once a frame, after the frame's step).
    void Sync();

    // Mixes `frames` stereo frames into `out` (interleaved L R) at `sampleRate`, advancing
    // the voices; what the device callback runs, public for tests.
    struct Voice {
        audio::MixVoice mix;
        double cursor = 0.0;  // seconds into the clip
    };
    static void Mix(std::vector<Voice>& voices, float* out, int frames, int sampleRate);

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    unsigned device_ = 0;
    bool ownsAudio_ = false;
    Runtime* runtime_ = nullptr;
    std::mutex mutex_;
    std::vector<Voice> voices_;  // guarded by mutex_
};

}  // namespace engine
