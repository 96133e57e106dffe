#pragma once
// A sound by key: mono float PCM at sampleRate, and its length in seconds. Clips come from
// the clip table (AudioClips), which renders synthesized descriptions at load; a clip may
// also be silent with only a length (a placeholder the mixer plays as silence).
#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
    static constexpr int kSampleRate = 22050;

    std::string key;
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1..1
    float length = 0.0f;         // seconds

    int frequency() const { return sampleRate; }
    size_t sampleCount() const { return samples.size(); }
};

}  // namespace engine::audio
