/*
 * Plays timelines through recording clips and mixers and compares the journal of their callbacks,
 * which pins the order of those calls as well as their presence. The fixture registers a plain and
 * a blending track kind; assets parsed from JSON name a kind, and the player gets its clips and
 * mixers from it. Harness steps move time forward, except where a test sets the time and evaluates
 * directly. The recorders write through two file-level pointers that the fixture aims at its own
 * vectors for the length of a test. Further tests cover weights, bindings and the faults reported
 * for bad assets.
 */
#include <gtest/gtest.h>

#include "engine/base/Frame.h"
#include "engine/timeline/TimelinePlayer.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Null outside a running test. The recorders check both pointers before writing, because the
// player owns their lifetime and may call them late.
std::vector<std::string>* gJournal = nullptr;
std::vector<std::pair<std::string, float>>* gWeights = nullptr;

void Note(const std::string& s) {
    if (gJournal) gJournal->push_back(s);
}

// Journals its callbacks as "label.event", the label being the clip's name in the asset, so clips
// on one track can be told apart.
class RecordingClip : public ClipBehaviour {
public:
    explicit RecordingClip(std::string label) : label_(std::move(label)) {}
    void OnBehaviourPlay() override { Note(label_ + ".play"); }
    void ProcessFrame(const ClipFrame& f, Object* bound) override {
        if (gWeights) gWeights->push_back({label_, f.weight});
        lastTime = f.time;
        lastBound = bound;
    }
    void OnBehaviourPause() override { Note(label_ + ".pause"); }
    void OnGraphStop() override { Note(label_ + ".stop"); }
    void OnPlayableDestroy() override { Note(label_ + ".destroy"); }
    double lastTime = -1;
    Object* lastBound = nullptr;

private:
    std::string label_;
};

// Has no play callback, so the journal of a blending track shows "a.play" with no mixer entry
// beside it, while pause, stop and destroy do appear.
class RecordingMixer : public TrackMixer {
public:
    void ProcessFrame(const std::vector<MixerInput>& inputs, Object*) override {
        // The sum of the input weights is recorded under "mix", which lets a test check that a
        // cross-fade adds up to one.
        float sum = 0;
        for (auto& i : inputs) sum += i.frame.weight;
        if (gWeights) gWeights->push_back({"mix", sum});
    }
    void OnBehaviourPause() override { Note("mix.pause"); }
    void OnGraphStop() override { Note("mix.stop"); }
    void OnPlayableDestroy() override { Note("mix.destroy"); }
};

class RecordingKind : public TrackKind {
public:
    explicit RecordingKind(bool blend) : blend_(blend) {}
    std::unique_ptr<ClipBehaviour> CreateClip(const TimelineClip& clip) override {
        // A clip with "refuse" set in its data makes creation throw, which stands for a kind that
        // cannot build a clip. An absent key reads as false.
        if (clip.data.value("refuse", false)) throw std::runtime_error("refused");
        return std::make_unique<RecordingClip>(clip.name);
    }
    bool SupportsBlending() const override { return blend_; }
    std::unique_ptr<TrackMixer> CreateTrackMixer(int) override {
        // A kind that does not blend hands back a null mixer, and its clips run without one.
        return blend_ ? std::make_unique<RecordingMixer>() : nullptr;
    }

private:
    bool blend_;
};

struct TimelineFixture : ::testing::Test {
    griya::test::Harness h;
    std::vector<std::string> journal;
    std::vector<std::pair<std::string, float>> weights;
    GameObject* go = nullptr;
    TimelinePlayer* player = nullptr;

    void SetUp() override {
        // Registered anew for each test, because a test may put its own kind under "TestTrack",
        // and that must not leak into the next one.
        TrackKinds::Register("TestTrack", [] { return std::make_unique<RecordingKind>(false); });
        TrackKinds::Register("TestBlendTrack", [] { return std::make_unique<RecordingKind>(true); });
        gJournal = &journal;
        gWeights = &weights;
        go = NewGameObject("Director");
        player = &go->AddComponent<TimelinePlayer>();
    }
    void TearDown() override {
        // The harness is declared before the vectors, so it is destroyed after them. Clips still
        // alive at that point would write into dead vectors if these pointers were not cleared
        // first.
        gJournal = nullptr;
        gWeights = nullptr;
    }
    std::shared_ptr<TimelineAsset> Asset(const char* json) {
        return std::make_shared<TimelineAsset>(TimelineAsset::FromJson(nlohmann::json::parse(json)));
    }
};

TEST_F(TimelineFixture, PlaysClipsInTimeAndStopsAtTheEnd) {
    auto asset = Asset(R"({"key": "t", "tracks": [{"kind": "TestTrack", "binding": "Target", "clips": [
        {"name": "a", "start": 0, "duration": 0.5}, {"name": "b", "start": 0.5, "duration": 0.5}]}]})");
    GameObject* target = NewGameObject("Target");
    int played = 0, stopped = 0;
    player->played.Add([&] { ++played; });
    player->stopped.Add([&] { ++stopped; journal.push_back("stopped"); });
    player->Play(asset);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(played, 1);
    EXPECT_DOUBLE_EQ(player->duration(), 1.0);

    h.Step();  // first frame evaluates at time 0
    EXPECT_EQ(journal, (std::vector<std::string>{"a.play"}));
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    // The first step evaluated time 0, so 30 steps move the playhead by 29 frames. With a step of
    // 1/60 s that is 0.483, still inside clip a. Two more steps give 31/60 = 0.517, past the
    // boundary at 0.5 without landing exactly on it.
    h.Step(29);
    EXPECT_EQ(journal.back(), "a.play");
    h.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.play", "a.pause", "b.play"}));
    ASSERT_TRUE(h.RunUntil([&] { return !player->isPlaying(); }, 60));
    // At the end the running clip is paused, then both clips are stopped, then both destroyed, and
    // the stopped event comes last, when the graph is already down. Clip a gets no second pause,
    // since it was left earlier.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.play", "a.pause", "b.play", "b.pause", "a.stop", "b.stop",
                                                 "a.destroy", "b.destroy", "stopped"}));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(player->state(), PlayState::Stopped);
    (void)target;
}

TEST_F(TimelineFixture, BindsByKeyNameOrOwnObject) {
    auto asset = Asset(R"({"tracks": [
        {"kind": "TestTrack", "binding": "Given", "clips": [{"name": "given", "duration": 2}]},
        {"kind": "TestTrack", "binding": "Named", "clips": [{"name": "named", "duration": 2}]},
        {"kind": "TestTrack", "clips": [{"name": "own", "duration": 2}]}]})");
    // The object's name differs from the key "Given", so the first track can find it through
    // SetBinding alone. The second track matches by object name, and the third, with no binding,
    // falls back to the player's own object.
    GameObject* given = NewGameObject("Other");
    GameObject* named = NewGameObject("Named");
    player->SetBinding("Given", given);
    // Observe through a kind whose clips remember what they were bound to.
    static std::vector<Object*> seen;
    // The vector is static because a local class cannot use the function's automatic variables. It
    // outlives the test, so a repeated run has to empty it.
    seen.clear();
    struct SeenClip : ClipBehaviour {
        void ProcessFrame(const ClipFrame&, Object* bound) override { seen.push_back(bound); }
    };
    struct SeenKind : TrackKind {
        std::unique_ptr<ClipBehaviour> CreateClip(const TimelineClip&) override { return std::make_unique<SeenClip>(); }
    };
    // Replaces the fixture's recording kind, and has to happen before Play so that the timeline's
    // clips come from this one.
    TrackKinds::Register("TestTrack", [] { return std::make_unique<SeenKind>(); });
    player->Play(asset);
    h.Step();
    // One step adds one entry per track, in track order.
    EXPECT_EQ(seen, (std::vector<Object*>{given, named, go}));
    engine::Destroy(given);
    h.Step(2);
    ASSERT_GE(seen.size(), 3u);
    // With three entries per frame, the third from the end belongs to the first track in the
    // latest frame.
    EXPECT_EQ(seen[seen.size() - 3], nullptr);  // a destroyed binding reads null
}

TEST_F(TimelineFixture, OverlappingClipsCrossFadeOnBlendingTracks) {
    auto asset = Asset(R"({"tracks": [{"kind": "TestBlendTrack", "clips": [
        {"name": "a", "start": 0, "duration": 2}, {"name": "b", "start": 1, "duration": 2}]}]})");
    const auto& track = asset->tracks[0];
    const std::tuple<double, float, float> table[] = {
        {0.5, 1.0f, 0.0f}, {1.0, 1.0f, 0.0f}, {1.5, 0.5f, 0.5f}, {1.75, 0.25f, 0.75f}, {2.5, 0.0f, 1.0f}, {3.0, 0.0f, 1.0f}};
    // Clip a spans 0 to 2 and b spans 1 to 3, so they overlap from 1 to 2. At 1.75 b has risen to
    // (1.75 - 1) / 1 = 0.75 and a has dropped to 0.25. At 3.0, exactly the end, b still has full
    // weight.
    for (auto [t, wa, wb] : table) {
        EXPECT_NEAR(TimelinePlayer::ClipWeight(track, 0, t, true, 3.0), wa, 1e-6) << t;
        EXPECT_NEAR(TimelinePlayer::ClipWeight(track, 1, t, true, 3.0), wb, 1e-6) << t;
    }
    // Without blending both are at full weight inside their clip.
    EXPECT_FLOAT_EQ(TimelinePlayer::ClipWeight(track, 0, 1.5, false, 3.0), 1.0f);
    TimelineClip eased;
    eased.duration = 2;
    eased.easeIn = 1;
    TimelineTrack single{"TestTrack", "", "", false, {eased}};
    // An authored ease-in applies without blending too: 0.25 into a ramp of length 1 gives 0.25.
    EXPECT_FLOAT_EQ(TimelinePlayer::ClipWeight(single, 0, 0.25, false, 2.0), 0.25f);

    player->Play(asset);
    // Setting the time and evaluating needs no harness step. 1.5 is the middle of the overlap,
    // where the mixer receives 0.5 + 0.5.
    player->SetTime(1.5);
    player->Evaluate();
    ASSERT_FALSE(weights.empty());
    // The mixer's entry is the last one, so it runs after the clips it mixes.
    EXPECT_EQ(weights.back().first, "mix");
    EXPECT_NEAR(weights.back().second, 1.0f, 1e-6);  // weights of the overlap sum to one
}

TEST_F(TimelineFixture, PauseResumeAndStopNotify) {
    // Five seconds is far longer than the steps below, so the timeline cannot end by itself and
    // add its own entries.
    auto asset = Asset(R"({"duration": 5, "tracks": [{"kind": "TestBlendTrack", "clips": [{"name": "a", "duration": 5}]}]})");
    player->Play(asset);
    h.Step(3);
    journal.clear();
    player->Pause();
    EXPECT_FALSE(player->isPlaying());
    // Pause reaches the clip before the mixer and destroys nothing, so Resume can carry on with
    // the same graph.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "mix.pause"}));
    double t = player->time();
    h.Step(10);
    EXPECT_DOUBLE_EQ(player->time(), t);  // paused time stands still
    journal.clear();
    player->Resume();
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.play"}));
    journal.clear();
    player->Stop();
    // Teardown runs the other way round: the mixer is stopped and destroyed ahead of its clip. The
    // clip is paused first, but the mixer gets no pause entry here, unlike in Pause().
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "mix.stop", "a.stop", "mix.destroy", "a.destroy"}));
    journal.clear();
    player->Stop();  // nothing plays: nothing happens
    EXPECT_TRUE(journal.empty());

    // Playing again while playing tears the first graph down before the new one starts.
    player->Play(asset);
    h.Step();
    journal.clear();
    player->Play(asset);
    // There is no "a.play" at the end, because the new graph has not evaluated a frame yet; a
    // clip's play callback comes with the first evaluation.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "mix.stop", "a.stop", "mix.destroy", "a.destroy"}));
}

TEST_F(TimelineFixture, BadAssetsAndUnknownKindsAreReported) {
    // Three faults of structure: a track without a kind, a negative start, and tracks given as an
    // object instead of an array.
    EXPECT_THROW(TimelineAsset::FromJson(nlohmann::json::parse(R"({"tracks": [{"clips": []}]})")), std::runtime_error);
    EXPECT_THROW(TimelineAsset::FromJson(nlohmann::json::parse(R"({"tracks": [{"kind": "X", "clips": [{"start": -1}]}]})")),
                 std::runtime_error);
    EXPECT_THROW(TimelineAsset::FromJson(nlohmann::json::parse(R"({"tracks": {}})")), std::runtime_error);
    struct Case {
        const char* doc;
        const char* fault;
    };
    // The texts are compared whole. Each begins with the path from the root to the faulty field,
    // indices included, and a misspelt key is an error, not something to skip.
    for (const Case& c : {Case{R"({"duration": 6, "trakcs": []})", "timeline.trakcs: unknown field 'trakcs'"},
                          Case{R"({"tracks": [{"kind": "X", "clips": [{"strat": 1}]}]})",
                               "timeline.tracks[0].clips[0].strat: unknown field 'strat'"},
                          Case{R"({"tracks": [{"kind": "X", "clips": [{"data": 3}]}]})",
                               "timeline.tracks[0].clips[0].data: expected an object"},
                          Case{R"({"duration": -2})", "timeline.duration: expected a time of 0 or more"}}) {
        try {
            TimelineAsset::FromJson(nlohmann::json::parse(c.doc));
            ADD_FAILURE() << c.doc << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.fault);
        }
    }
    // An authored length is kept; without one the last clip's end is the length.
    auto authored = TimelineAsset::FromJson(nlohmann::json::parse(
        R"({"key": "k", "duration": 6, "tracks": [{"kind": "X", "clips": [{"start": 2, "duration": 1}, {"start": 0}]}]})"));
    EXPECT_EQ(authored.key, "k");
    EXPECT_DOUBLE_EQ(authored.duration(), 6.0);
    EXPECT_DOUBLE_EQ(authored.tracks[0].clips[0].start, 0.0) << "clips sorted by start";
    // The clip that starts at 2 and lasts 1 ends last, so the length falls back to 2 + 1 = 3.
    authored.authoredDuration.reset();
    EXPECT_DOUBLE_EQ(authored.duration(), 3.0);
    // A missing timeline gives a null result and a log line, whereas malformed JSON content
    // throws.
    EXPECT_FALSE(TimelineAsset::Load(GRIYA_CONTENT_DIR, "no_such_timeline"));
    EXPECT_TRUE(h.LogContains("Timeline not found"));

    auto asset = Asset(R"({"tracks": [{"kind": "Nope", "clips": [{"duration": 1}]},
        {"kind": "TestTrack", "clips": [{"name": "bad", "duration": 1, "data": {"refuse": true}}, {"name": "ok", "duration": 1}]}]})");
    // Neither the unknown kind nor the refused clip stops playback: both are logged, and the
    // remaining clip "ok" still plays.
    player->Play(asset);
    h.Step();
    EXPECT_TRUE(h.LogContains("unknown track kind Nope"));
    EXPECT_TRUE(h.LogContains("clip left out"));
    EXPECT_EQ(journal, (std::vector<std::string>{"ok.play"}));
}

TEST_F(TimelineFixture, ShippedTimelinesLoad) {
    // Reads the real content directory, so renaming or breaking this timeline fails here.
    auto asset = TimelineAsset::Load(GRIYA_CONTENT_DIR, "sample_intro");
    ASSERT_TRUE(asset);
    EXPECT_GT(asset->duration(), 0.0);
    EXPECT_FALSE(asset->tracks.empty());
}

}  // namespace
