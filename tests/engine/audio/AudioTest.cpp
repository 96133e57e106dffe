// Sources: start, delay, one-shots, finishing, loop, pause; roll-off; the clip table and
// its synthesized clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/base/Transform.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace engine::audio;

namespace {

// A harness with two clips of known length and a source that does not play on its own.
struct AudioFixture : ::testing::Test {
    // Built before SetUp runs, which needs the runtime that the harness provides.
    griya::test::Harness h;
    AudioSource* source = nullptr;
    const AudioClip* half = nullptr;   // 0.5 s
    const AudioClip* short_ = nullptr; // 0.1 s

    void SetUp() override {
        auto& clips = Runtime::Current().Get<AudioClips>();
        // The sample lists are empty: timing goes by the stated length, so these tests need no
        // sound data.
        clips.Add(AudioClip{"Half", AudioClip::kSampleRate, {}, 0.5f});
        clips.Add(AudioClip{"Short", AudioClip::kSampleRate, {}, 0.1f});
        // Looked up after both clips are added, so no change to the table comes between a lookup
        // and its use.
        half = clips.Find("Half");
        short_ = clips.Find("Short");
        auto* go = NewGameObject("Speaker");
        source = &go->AddComponent<AudioSource>();
    }
    AudioService& service() { return AudioService::Current(); }
};

}  // namespace

TEST_F(AudioFixture, PlayRunsForTheClipLengthAndIsRecorded) {
    source->volume = 0.4f;
    source->SetClip(half);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(service().Records().size(), 1u);
    EXPECT_EQ(service().Records()[0].clip, "Half");
    EXPECT_EQ(service().Records()[0].source, "Speaker");
    // The record keeps the volume of the source at the time of the play, along with the names of
    // clip and object.
    EXPECT_FLOAT_EQ(service().Records()[0].volume, 0.4f);

    // Checks both sides of the end: 0.45 s is just inside the 0.5 s clip, and 0.55 s is past it.
    h.RunSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 0.02f);
    h.RunSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());

    // Pitch 2 plays the clip in half the time.
    source->pitch = 2.0f;
    source->Play();
    // The clip now lasts 0.25 s, so it still plays at 0.2 s and is over at 0.3 s.
    h.RunSeconds(0.2f);
    EXPECT_TRUE(source->isPlaying());
    h.RunSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, TimeBaseDelayOneShotsAndStop) {
    // Real sound ignores timeScale unless the source follows game time.
    Time::timeScale = 0.0f;
    source->SetClip(short_);
    source->Play();
    h.RunSeconds(0.0f);
    // Ten frames are about 0.17 s, longer than the 0.1 s clip, so it ends although game time
    // stands still.
    h.Step(10);
    EXPECT_FALSE(source->isPlaying());
    source->useScaledTime = true;
    source->Play();
    // The same ten frames, but the source now follows the stopped game clock, so the clip gets
    // nowhere.
    h.Step(10);
    EXPECT_TRUE(source->isPlaying());
    // The time scale is global, so it is put back before the parts below rely on game time.
    Time::timeScale = 1.0f;
    source->Stop();
    source->useScaledTime = false;

    // A delayed play counts as playing and is recorded when it starts.
    service().ClearRecords();
    source->PlayDelayed(0.2f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(service().Records().empty());
    // Just past the delay of 0.2 s; the record carries the time of the actual start, not of the
    // call.
    h.RunSeconds(0.21f);
    ASSERT_EQ(service().Records().size(), 1u);
    EXPECT_NEAR(service().Records()[0].time, 0.2f, 0.02f);

    // Play cuts off the last play; one-shots pile up on top; Stop ends them all.
    source->SetClip(half);
    source->Play();
    source->PlayOneShot(short_, 0.5f);
    source->PlayOneShot(short_, 0.5f);
    source->Play();
    // The two one-shots and the second Play; the first Play was cut off and no longer counts.
    EXPECT_EQ(service().ActiveVoiceCount(), 3u);
    h.RunSeconds(0.15f);
    // The 0.1 s one-shots have ended by now, and only the 0.5 s clip is left.
    EXPECT_EQ(service().ActiveVoiceCount(), 1u);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, LoopPauseDisableAndDestroy) {
    source->SetClip(short_);
    source->loop = true;
    source->Play();
    h.RunSeconds(1.0f);
    EXPECT_TRUE(source->isPlaying());
    // After ten rounds of the clip the play position has wrapped instead of growing to 1 s.
    EXPECT_LT(source->time(), 0.1f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A paused source gives the mixer nothing, yet its play is kept, so UnPause can carry on with
    // it.
    EXPECT_TRUE(service().MixVoices().empty());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());

    // Disabling stops it; a disabled source refuses to play.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(h.LogContains("cannot play a disabled audio source"));

    // playOnAwake starts the clip when enabled; destroying the object silences it.
    source->playOnAwake = true;
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    Destroy(&source->gameObject());
    // The voice count is checked after a step, which lets the destruction take effect.
    h.Step();
    EXPECT_EQ(service().ActiveVoiceCount(), 0u);
}

TEST_F(AudioFixture, PositionalGainFollowsTheRolloff) {
    // The listener stays at the origin and the source moves along x, so the x coordinate is also
    // the distance.
    auto* ear = NewGameObject("Ear");
    ear->AddComponent<AudioListener>();
    source->spatialBlend = 1.0f;
    source->minDistance = 2.0f;
    source->maxDistance = 10.0f;
    struct Case {
        AudioRolloffMode mode;
        float distance, gain;
    };
    // Linear falls from 1 at the minimum distance to 0 at the maximum: at 6 it is (10 - 6) / (10 -
    // 2) = 0.5. Logarithmic is minimum over distance: at 4 it is 2 / 4 = 0.5. Beyond the maximum
    // it stops falling, so 40 gives 2 / 10 = 0.2. Closer than the minimum the gain stays at 1.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1, 1},   {AudioRolloffMode::Linear, 6, 0.5f},
        {AudioRolloffMode::Linear, 12, 0},  {AudioRolloffMode::Logarithmic, 2, 1},
        {AudioRolloffMode::Logarithmic, 4, 0.5f}, {AudioRolloffMode::Logarithmic, 40, 0.2f},
    };
    source->SetClip(half);
    source->loop = true;
    for (const auto& c : cases) {
        source->rolloffMode = c.mode;
        source->transform().SetPosition({c.distance, 0, 0});
        // Playing again replaces the previous play, which is why the mix holds one voice in each
        // round.
        source->Play();
        auto mix = service().MixVoices();
        ASSERT_EQ(mix.size(), 1u);
        EXPECT_NEAR(mix[0].gain, c.gain, 1e-5) << static_cast<int>(c.mode) << " at " << c.distance;
        EXPECT_NEAR(mix[0].pan, 1.0f, 1e-5);  // to the listener's right
    }
    // Half positional: halfway between flat and the roll-off; the listener volume scales all.
    source->spatialBlend = 0.5f;
    AudioListener::SetVolume(0.5f);
    // The 0.2 is left over from the last case in the table, so reordering the cases changes this
    // number. The result is 0.5 * (0.5 + 0.1) = 0.3.
    EXPECT_NEAR(service().MixVoices()[0].gain, 0.5f * (0.5f + 0.5f * 0.2f), 1e-5);
    source->mute = true;
    // Muting differs from pausing: the voice stays in the mix, with a gain of 0.
    EXPECT_FLOAT_EQ(service().MixVoices()[0].gain, 0.0f);
}

TEST(ClipSynth, RendersSegmentsWithTheirEnvelope) {
    std::vector<SynthSegment> segs;
    std::string error;
    ASSERT_TRUE(ClipSynth::Parse(nlohmann::json::parse(R"([{"wave": "tone", "frequency": 441, "duration": 0.1},
                                                            {"wave": "noise", "duration": 0.05, "volume": 0.3}])"),
                                 segs, error));
    auto pcm = ClipSynth::Render(segs, 22050);
    // Each segment is rounded to whole samples by itself: 0.1 s is 2205, and 0.05 s is 1102.5,
    // rounded up to 1103.
    EXPECT_EQ(pcm.size(), 2205u + 1103u);
    float peak = 0.0f;
    for (float s : pcm) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 0.8f + 1e-5f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_FLOAT_EQ(pcm.front(), 0.0f);  // the attack starts from silence
    EXPECT_EQ(pcm, ClipSynth::Render(segs, 22050));  // noise is the same every time

    SynthSegment adsr;
    adsr.duration = 1.0f;
    adsr.attack = 0.1f;
    adsr.decay = 0.1f;
    adsr.sustain = 0.5f;
    adsr.release = 0.2f;
    // Halfway through the attack the level is 0.5, and halfway through the decay from 1 to 0.5 it
    // is 0.75. It then holds 0.5 until the release begins at 1.0 - 0.2 = 0.8 s, so 0.9 s is
    // halfway down to 0, at 0.25.
    EXPECT_FLOAT_EQ(ClipSynth::Envelope(adsr, 0.05f), 0.5f);
    EXPECT_FLOAT_EQ(ClipSynth::Envelope(adsr, 0.15f), 0.75f);
    EXPECT_FLOAT_EQ(ClipSynth::Envelope(adsr, 0.5f), 0.5f);
    EXPECT_NEAR(ClipSynth::Envelope(adsr, 0.9f), 0.25f, 1e-5);

    // A single object is read as one segment, without an array around it; the error is about the
    // wave, not about the shape of the JSON.
    EXPECT_FALSE(ClipSynth::Parse(nlohmann::json::parse(R"({"wave": "organ"})"), segs, error));
    EXPECT_EQ(error, "unknown wave 'organ'");
    EXPECT_FALSE(ClipSynth::Parse(nlohmann::json::parse(R"({"duration": -1})"), segs, error));
}

TEST(AudioClips, ShippedTableLoadsAndBadEntriesAreReported) {
    griya::test::Harness h;
    auto& shipped = AudioClips::Current();
    const AudioClip* notif = shipped.Find("Notif_Normal");
    ASSERT_NE(notif, nullptr);
    EXPECT_GT(notif->length, 0.1f);
    // A shipped clip carries real samples, and their number must agree with its length and rate.
    EXPECT_EQ(notif->samples.size(), static_cast<size_t>(std::lround(notif->length * notif->sampleRate)));
    EXPECT_FALSE(h.LogContains("Audio:"));

    auto dir = std::filesystem::temp_directory_path() / "griya-audio-table";
    std::filesystem::create_directories(dir);
    // Beep and Wait are usable; each other entry has one fault of its own, matched by a log check
    // below. The stream is a temporary, so the file is closed before the table is loaded.
    std::ofstream(dir / "a.json") << R"({"clips": [
        {"key": "Beep", "synth": {"duration": 0.2}},
        {"key": "Beep", "length": 3},
        {"key": "Wait", "length": 1.5},
        {"key": "Bad", "synth": {"wave": "organ"}},
        {"synth": {}},
        {"key": "Nothing"},
        {"key": "Typo", "lenght": 2},
        {"key": "TypoSynth", "synth": {"frequncy": 500}}]})";
    std::ofstream(dir / "b.json") << "[1, 2]";
    // A table of its own, so the bad entries do not end up in the shared one.
    AudioClips table;
    // False means that something was wrong, not that nothing was loaded: the good entries are
    // still there afterwards.
    EXPECT_FALSE(table.LoadDirectory(dir));
    std::filesystem::remove_all(dir);
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"Beep", "Wait"}));
    EXPECT_FLOAT_EQ(table.Find("Beep")->length, 0.2f);  // the first of the two stays
    // An entry with only a length becomes a clip that lasts that long but has no samples.
    EXPECT_TRUE(table.Find("Wait")->samples.empty());
    EXPECT_TRUE(h.LogContains("clip 'Beep': listed twice"));
    EXPECT_TRUE(h.LogContains("clip 'Bad': unknown wave 'organ'"));
    EXPECT_TRUE(h.LogContains("clip '': no key"));
    EXPECT_TRUE(h.LogContains("clip 'Nothing': needs"));
    EXPECT_TRUE(h.LogContains("clip 'Typo': unknown field 'lenght'"));
    EXPECT_TRUE(h.LogContains("clip 'TypoSynth': unknown field 'frequncy'"));
    EXPECT_TRUE(h.LogContains("is not a clip table"));
}

TEST(AudioRegistration, SourceAndListenerAreRegistered) {
    auto& registry = content::ComponentRegistry::Instance();
    EXPECT_NE(registry.Find("AudioSource"), nullptr);
    EXPECT_NE(registry.Find("AudioListener"), nullptr);
    // Pins the position of the name as well as its spelling, so reordering the modes fails here.
    EXPECT_EQ(data::EnumNames<AudioRolloffMode>::Get()[1].name, "Linear");
}
