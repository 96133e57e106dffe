/*
 * Checks JSON sound descriptions and renders them to mono float samples in -1..1. Parse turns each
 * object into a SynthSegment, starting from the struct's defaults and stopping at the first error.
 * Render then writes the segments back to back, shaping each sample with Envelope. It does no
 * checking of its own and relies on Parse for finite, non-negative durations and known wave names.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace engine::audio {

namespace {

constexpr float kTwoPi = 6.283185307179586f;
const char* const kWaves[] = {"tone", "square", "triangle", "saw", "chirp", "noise", "silence"};

// A missing member is no error and leaves out at its default; out is written only after the value
// has passed the checks.
bool ReadNumber(const nlohmann::json& j, const char* name, float& out, bool nonNegative, std::string& error) {
    if (!j.contains(name)) return true;
    if (!j[name].is_number()) {
        error = std::string("'") + name + "' is not a number";
        return false;
    }
    float v = j[name].get<float>();
    if (!std::isfinite(v) || (nonNegative && v < 0.0f)) {
        error = std::string("'") + name + "' must be a finite number" + (nonNegative ? " of 0 or more" : "");
        return false;
    }
    out = v;
    return true;
}

bool ParseOne(const nlohmann::json& j, SynthSegment& s, std::string& error) {
    if (!j.is_object()) {
        error = "a synth segment must be an object";
        return false;
    }
    // Designer data: a misspelt member is an error, not a silent default.
    static const char* const kMembers[] = {"wave",   "frequency", "endFrequency", "duration", "volume",
                                           "attack", "decay",     "sustain",      "release"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Names with a leading underscore are ignored, which leaves room for notes such as
        // "_comment".
        if (key.starts_with('_')) continue;
        if (std::none_of(std::begin(kMembers), std::end(kMembers), [&](const char* m) { return key == m; })) {
            error = "unknown field '" + key + "'";
            return false;
        }
    }
    if (j.contains("wave")) {
        if (!j["wave"].is_string()) {
            error = "'wave' is not a text";
            return false;
        }
        s.wave = j["wave"].get<std::string>();
        if (std::find(std::begin(kWaves), std::end(kWaves), s.wave) == std::end(kWaves)) {
            error = "unknown wave '" + s.wave + "'";
            return false;
        }
    }
    // endFrequency alone may be negative, since Render takes a value below 0 as no sweep. The
    // chain stops at the first failure, so error names that member.
    if (!ReadNumber(j, "frequency", s.frequency, true, error) ||
        !ReadNumber(j, "endFrequency", s.endFrequency, false, error) ||
        !ReadNumber(j, "duration", s.duration, true, error) || !ReadNumber(j, "volume", s.volume, true, error) ||
        !ReadNumber(j, "attack", s.attack, true, error) || !ReadNumber(j, "decay", s.decay, true, error) ||
        !ReadNumber(j, "sustain", s.sustain, true, error) || !ReadNumber(j, "release", s.release, true, error))
        return false;
    // Bounds the memory Render needs: 60 s at 48000 Hz is 2,880,000 samples. The limit holds per
    // segment, not for the whole list.
    if (s.duration > 60.0f) {
        error = "'duration' longer than 60 s";
        return false;
    }
    return true;
}

}  // namespace

// An empty list succeeds with no segments. On failure inside a list, out still holds the segments
// read before the bad one.
bool ClipSynth::Parse(const nlohmann::json& desc, std::vector<SynthSegment>& out, std::string& error) {
    out.clear();
    if (desc.is_array()) {
        for (auto& seg : desc) {
            SynthSegment s;
            if (!ParseOne(seg, s, error)) return false;
            out.push_back(s);
        }
        return true;
    }
    SynthSegment s;
    if (!ParseOne(desc, s, error)) return false;
    out.push_back(s);
    return true;
}

// With attack 0.01, decay 0.04, sustain 0.5, release 0.05 and duration 0.2, t = 0.03 is halfway
// down the decay and gives 0.75; t = 0.175 is halfway through the release and gives 0.5 * 0.5 =
// 0.25. The release multiplies the level, so it still fades to 0 when it overlaps attack or decay
// in a short segment.
float ClipSynth::Envelope(const SynthSegment& s, float t) {
    if (t < 0.0f || t > s.duration) return 0.0f;
    float level = s.sustain;
    if (s.attack > 0.0f && t < s.attack) level = t / s.attack;
    else if (s.decay > 0.0f && t < s.attack + s.decay) level = 1.0f + (s.sustain - 1.0f) * ((t - s.attack) / s.decay);
    float untilEnd = s.duration - t;
    if (s.release > 0.0f && untilEnd < s.release) level *= untilEnd / s.release;
    return std::clamp(level, 0.0f, 1.0f);
}

std::vector<float> ClipSynth::Render(const std::vector<SynthSegment>& segments, int sampleRate) {
    std::vector<float> out;
    // Must not be 0, because xorshift would then stay at 0. Declared outside the loop, so a second
    // noise segment continues the sequence instead of repeating it.
    uint32_t noise = 0x2545F491u;
    for (const auto& s : segments) {
        size_t n = static_cast<size_t>(std::lround(s.duration * static_cast<float>(sampleRate)));
        float phase = 0.0f;  // in cycles
        float f1 = s.wave == "chirp" && s.endFrequency >= 0.0f ? s.endFrequency : s.frequency;
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            // Linear sweep: from 200 to 600 Hz over 0.2 s, t = 0.1 gives 400 Hz. For other waves
            // f1 equals the frequency, so f is constant.
            float f = s.frequency + (f1 - s.frequency) * (s.duration > 0.0f ? t / s.duration : 0.0f);
            float frac = phase - std::floor(phase);
            float v = 0.0f;
            // Each shape is a function of the position in the cycle: the triangle, for one, goes
            // from -1 at 0 to 1 at 0.5 and back. "silence" matches no branch and keeps v at 0, yet
            // still adds its samples and so takes up time.
            if (s.wave == "tone" || s.wave == "chirp") v = std::sin(kTwoPi * frac);
            else if (s.wave == "square") v = frac < 0.5f ? 1.0f : -1.0f;
            else if (s.wave == "triangle") v = 1.0f - 4.0f * std::abs(frac - 0.5f);
            else if (s.wave == "saw") v = 2.0f * frac - 1.0f;
            else if (s.wave == "noise") {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Dividing by 2^31 maps the 32-bit range to 0..2, then the shift centres it on 0.
                v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            }
            out.push_back(std::clamp(v * s.volume * Envelope(s, t), -1.0f, 1.0f));
            // Adding up the phase sample by sample keeps the wave continuous while the frequency
            // changes.
            phase += f / static_cast<float>(sampleRate);
        }
    }
    return out;
}

}  // namespace engine::audio
