#pragma once
// Short sounds described in JSON and rendered to PCM, so the game needs no sound files.
// A description is one segment or a list of segments played one after another:
//   { "wave": "tone", "frequency": 880, "duration": 0.12, "volume": 0.6,
//     "attack": 0.005, "decay": 0.03, "sustain": 0.7, "release": 0.05 }
// wave: "tone" (sine), "square", "triangle", "saw", "chirp" (a sine sweeping from
// "frequency" to "endFrequency"), "noise" (white, from a fixed seed: the same every load)
// or "silence". Envelope (seconds / level): rise to full over attack, fall to the sustain
// level over decay, fade to nothing over the last release seconds; defaults attack 0.005,
// decay 0, sustain 1, release 0.02, volume 0.8.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::audio {

struct SynthSegment {
    std::string wave = "tone";
    float frequency = 440.0f;
    float endFrequency = -1.0f;  // chirp only; below 0: the same as frequency
    float duration = 0.1f;
    float volume = 0.8f;
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

class ClipSynth {
public:
    // Reads a description; false with `error` for an unknown wave or a bad number.
    static bool Parse(const nlohmann::json& desc, std::vector<SynthSegment>& out, std::string& error);
    static std::vector<float> Render(const std::vector<SynthSegment>& segments, int sampleRate);
    // Envelope level at time t of a segment.
    static float Envelope(const SynthSegment& s, float t);
};

}  // namespace engine::audio
