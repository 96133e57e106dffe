#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/AudioOutput.h"

using namespace engine;

namespace {

audio::AudioClip Ramp(int samples, int rate) {
    audio::AudioClip c;
    c.key = "ramp";
    c.sampleRate = rate;
    for (int i = 0; i < samples; ++i) c.samples.push_back(0.5f);
    c.length = static_cast<float>(samples) / static_cast<float>(rate);
    return c;
}

AudioOutput::Voice VoiceOf(const audio::AudioClip& clip, float gain, float pan, float pitch, bool loop) {
    AudioOutput::Voice v;
    v.mix.clip = &clip;
    v.mix.gain = gain;
    v.mix.pan = pan;
    v.mix.pitch = pitch;
    v.mix.loop = loop;
    return v;
}

}  // namespace

TEST(AudioMix, PanGainPitchLoopAndEnd) {
    audio::AudioClip clip = Ramp(100, 100);  // one second of 0.5
    std::vector<float> out(2 * 100);

    // Hard left: all in the left channel; centre: equal power on both.
    std::vector<AudioOutput::Voice> left{VoiceOf(clip, 1.0f, -1.0f, 1.0f, false)};
    AudioOutput::Mix(left, out.data(), 10, 100);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
    EXPECT_NEAR(out[1], 0.0f, 1e-4f);
    std::vector<AudioOutput::Voice> centre{VoiceOf(clip, 0.5f, 0.0f, 1.0f, false)};
    AudioOutput::Mix(centre, out.data(), 10, 100);
    EXPECT_NEAR(out[0], out[1], 1e-5f);
    EXPECT_NEAR(out[0], 0.25f * std::sqrt(0.5f), 1e-4f);

    // Double pitch runs through the clip twice as fast; a one-shot then falls silent.
    std::vector<AudioOutput::Voice> fast{VoiceOf(clip, 1.0f, 0.0f, 2.0f, false)};
    AudioOutput::Mix(fast, out.data(), 60, 100);
    EXPECT_GT(out[2 * 49], 0.0f);
    EXPECT_EQ(out[2 * 51], 0.0f);
    EXPECT_GE(fast[0].cursor, 1.0);

    // A loop keeps sounding past the end.
    std::vector<AudioOutput::Voice> loop{VoiceOf(clip, 1.0f, 0.0f, 1.0f, true)};
    loop[0].cursor = 0.95;
    AudioOutput::Mix(loop, out.data(), 20, 100);
    EXPECT_GT(out[2 * 15], 0.0f);
    EXPECT_LT(loop[0].cursor, 1.0);

    // Many loud voices are clamped instead of wrapping around.
    std::vector<AudioOutput::Voice> crowd(8, VoiceOf(clip, 1.0f, 0.0f, 1.0f, false));
    AudioOutput::Mix(crowd, out.data(), 10, 100);
    EXPECT_FLOAT_EQ(out[0], 1.0f);

    // A voice without samples (a placeholder clip) adds silence.
    audio::AudioClip silent;
    silent.length = 1.0f;
    std::vector<AudioOutput::Voice> quiet{VoiceOf(silent, 1.0f, 0.0f, 1.0f, true)};
    AudioOutput::Mix(quiet, out.data(), 10, 100);
    EXPECT_EQ(out[0], 0.0f);
}
