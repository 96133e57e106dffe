/*
 * Checks how sound requests become plays: set-up of the pool, a single service, cooldowns, delays,
 * volumes and music. Each test fills a table that maps names to clips, runs Init and sends
 * requests through the static Play calls, which find the manager through Instance. Stepping the
 * harness moves the time on which delays and cooldowns depend, and the outcome is read from the
 * play records kept by AudioService. A new manager starts at volume 0, so tests that count plays
 * set the sound volume first.
 */
#include "core/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/core/Instance.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "tests/support/Harness.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioClips;
using engine::audio::AudioService;

// The harness is a member and so is built before SetUp runs, which then adds the test clips to the
// current clip table.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {"beep", "coin", "long"}) {
            AudioClip c;
            c.key = key;
            // The long clip outlasts the pool test, so its voices are all still sounding when they
            // are counted.
            c.length = std::string(key) == "long" ? 30.0f : 0.2f;
            AudioClips::Current().Add(c);
        }
    }

    // The table must be in place before Init, which builds the name lookups from it. The returned
    // reference is valid even for a refused second manager, but only until the next step destroys
    // it.
    AudioManager& Make(std::vector<AudioManager::ClipInfo> table, const char* name = "Sound") {
        auto& m = engine::NewGameObject(name)->AddComponent<AudioManager>();
        m.Clips = std::move(table);
        m.Init();
        return m;
    }
    int Plays(const std::string& clip) const { return AudioService::Current().CountPlays(clip); }
    // Valid only once something has played, as back() on an empty list is undefined.
    const engine::audio::PlayRecord& Last() const { return AudioService::Current().Records().back(); }

    griya::test::Harness h;
};

// The manager starts under a parent on purpose: Init must detach it and move it to the persistent
// scene, or it would go away together with its parent's scene.
TEST_F(AudioManagerTest, InitFilesBuildsThePoolAndSurvivesSceneLoads) {
    auto* parent = engine::NewGameObject("Managers");
    auto& m = engine::NewGameObject("Sound", &parent->transform())->AddComponent<AudioManager>();
    m.Clips = {{"Beep", "beep", 0.0f}};
    m.Init();
    EXPECT_EQ(Instance::Get<AudioManager>(), &m);
    EXPECT_EQ(m.transform().parent(), nullptr);
    EXPECT_EQ(m.gameObject().scene(), &h.runtime().Scenes().PersistentScene());
    ASSERT_TRUE(m.Pool);
    EXPECT_EQ(m.Pool->gameObject().name, "AudioPools");
    ASSERT_EQ(m.Pool->childCount(), 25);
    // Names count from 1 and children from 0, so child 24 is AudioPool25.
    EXPECT_EQ(m.Pool->GetChild(0)->gameObject().name, "AudioPool1");
    EXPECT_EQ(m.Pool->GetChild(24)->gameObject().name, "AudioPool25");
    auto* s = m.Pool->GetChild(3)->gameObject().GetComponent<engine::audio::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rolloffMode, engine::audio::AudioRolloffMode::Linear);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(s->dopplerLevel, 0.0f);
    EXPECT_EQ(m.soundVol, 0.0f);  // silent until the settings apply the volumes
}

// Init of the second manager finds one already filed and gives way. The first keeps its volume and
// its table, and the newcomer's clips are not merged into it.
TEST_F(AudioManagerTest, SecondServiceDestroysItselfAndTheFirstKeepsItsState) {
    auto& first = Make({{"Beep", "beep", 0.0f}});
    first.SetSoundVolume(0.7f);
    auto& second = Make({{"Coin", "coin", 0.0f}}, "Sound2");
    engine::Ref<AudioManager> secondRef(&second);
    h.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Instance::Get<AudioManager>(), &first);
    EXPECT_EQ(first.soundVol, 0.7f);
    EXPECT_EQ(first.clips.count("Beep"), 1u);
    EXPECT_EQ(first.clips.count("Coin"), 0u);
}

// A repeated name keeps both the clip and the rate of its first entry. Init carries on after
// logging it, so Coin, listed later, can still be played.
TEST_F(AudioManagerTest, DuplicateNameIsLoggedAndTheFirstKept) {
    auto& m = Make({{"Beep", "beep", 0.5f}, {"Beep", "coin", 2.0f}, {"Coin", "coin", 0.0f}});
    EXPECT_TRUE(h.LogContains("listed twice"));
    EXPECT_EQ(m.clips["Beep"]->key, "beep");
    EXPECT_EQ(m.rates["Beep"], 0.5f);
    EXPECT_EQ(m.Pool->childCount(), 25);  // the pool is still built
    m.SetSoundVolume(1.0f);
    AudioManager::Play("Coin");
    EXPECT_EQ(Plays("coin"), 1);
}

TEST_F(AudioManagerTest, PlayBeforeTheServiceExistsIsIgnoredWithALogLine) {
    AudioManager::Play("Beep");
    EXPECT_TRUE(h.LogContains("before the sound service exists"));
    EXPECT_TRUE(AudioService::Current().Records().empty());
    auto& m = Make({{"Beep", "beep", 0.0f}});
    engine::Destroy(&m.gameObject());
    h.Step();
    AudioManager::Play("Beep");  // filed, but gone
    // One line for each ignored request: the first before any manager was made, the second after
    // it was destroyed.
    EXPECT_EQ(h.LogCount("before the sound service exists"), 2u);
}

// The interval in force is the larger of the table's rate and the caller's, where -1 means the
// caller gives none. With 0.5 and 0.1 it stays 0.5, so a request 10 frames later, about 0.17 s, is
// dropped although it is past the caller's 0.1. A request exactly at the end of the interval
// plays.
TEST_F(AudioManagerTest, CooldownsTable) {
    struct Case {
        const char* what;
        float tableRate, callerRate;
        int framesBetween;  // between the first and the second request
        int expectPlays;
    };
    // At 60 frames a second: 30 frames are 0.5 s.
    const Case cases[] = {
        {"no interval", 0.0f, -1.0f, 0, 2},
        {"table rate, same frame", 0.5f, -1.0f, 0, 1},
        {"table rate, just before the end", 0.5f, -1.0f, 29, 1},
        {"table rate, 0.5 s later", 0.5f, -1.0f, 30, 2},
        {"caller's larger rate wins", 0.5f, 1.0f, 30, 1},
        {"caller's smaller rate leaves the table's", 0.5f, 0.1f, 10, 1},
        {"caller's own rate without a table rate", 0.0f, 0.2f, 6, 1},
    };
    for (const auto& c : cases) {
        // Without this the next manager could be taken for a second service, and old records would
        // be added to the count.
        Instance::Clear();
        AudioService::Current().ClearRecords();
        auto& m = Make({{"Beep", "beep", c.tableRate}});
        m.SetSoundVolume(1.0f);
        AudioManager::Play("Beep", 1.0f, 0.0f, c.callerRate);
        h.Step(c.framesBetween);
        AudioManager::Play("Beep", 1.0f, 0.0f, c.callerRate);
        EXPECT_EQ(Plays("beep"), c.expectPlays) << c.what;
        engine::Destroy(&m.gameObject());
        h.Step();
    }
}

// The third request comes 30 frames after the first but only 10 after the dropped one. It plays
// only if the dropped request left the start of the cooldown alone.
TEST_F(AudioManagerTest, DroppedRequestDoesNotRestartTheCooldown) {
    auto& m = Make({{"Beep", "beep", 0.5f}});
    m.SetSoundVolume(1.0f);
    AudioManager::Play("Beep");
    h.Step(20);
    AudioManager::Play("Beep");  // dropped
    h.Step(10);                  // 0.5 s after the first
    AudioManager::Play("Beep");
    EXPECT_EQ(Plays("beep"), 2);
}

// The delay of 0.25 s is 15 frames, so the sound is silent at frame 14 and plays at 15. The
// cooldown ends at frame 30, counted from the request; counted from the sound it would last until
// frame 45.
TEST_F(AudioManagerTest, CooldownStartsAtRequestTimeBeforeTheDelay) {
    auto& m = Make({{"Beep", "beep", 0.5f}});
    m.SetSoundVolume(1.0f);
    AudioManager::Play("Beep", 1.0f, 0.25f);
    EXPECT_TRUE(m.IsCoolingDown("Beep"));
    EXPECT_EQ(Plays("beep"), 0);
    h.Step(14);
    EXPECT_EQ(Plays("beep"), 0);
    h.Step(1);
    EXPECT_EQ(Plays("beep"), 1);
    h.Step(15);  // 0.5 s after the request, not after the sound
    EXPECT_FALSE(m.IsCoolingDown("Beep"));
}

// No step runs between the requests, so no voice ends and each must take a source not yet used.
TEST_F(AudioManagerTest, PoolOfTwentyFiveIsUsedInTurn) {
    auto& m = Make({{"Long", "long", 0.0f}});
    m.SetSoundVolume(1.0f);
    std::set<std::string> used;
    for (int i = 0; i < 25; ++i) {
        AudioManager::Play("Long");
        used.insert(Last().source);
    }
    EXPECT_EQ(used.size(), 25u);
    EXPECT_EQ(AudioService::Current().ActiveVoiceCount(), 25u);
    // Copied, because the next play adds a record and may move the stored ones.
    const std::string oldest = AudioService::Current().Records().front().source;
    AudioManager::Play("Long");  // the 26th cuts off the oldest
    EXPECT_EQ(Last().source, oldest);
    EXPECT_EQ(AudioService::Current().ActiveVoiceCount(), 25u);
}

TEST_F(AudioManagerTest, VolumesPitchAndPosition) {
    auto& m = Make({{"Beep", "beep", 0.0f}});
    float heard = -1.0f;
    AudioManager::OnSoundVolumeChanged.Add(&m, [&](float v) { heard = v; });
    m.SetSoundVolume(0.5f);
    EXPECT_EQ(heard, 0.5f);
    AudioManager::Play("Beep", 0.8f);
    // The request's volume is multiplied by the sound volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Last().volume, 0.4f);
    EXPECT_EQ(Last().pitch, 1.0f);
    EXPECT_EQ(Last().spatialBlend, 0.0f);

    AudioManager::Play3D("Beep", {100, 0, 0});  // no distance: not positional
    EXPECT_EQ(Last().spatialBlend, 0.0f);
    AudioManager::Play3D("Beep", {5, 0, 0}, 1.0f, 0.0f, -1.0f, true, 20.0f);
    EXPECT_EQ(Last().spatialBlend, 1.0f);
    EXPECT_EQ(Last().position, engine::Vec3(5, 0, 0));
    // This call varies the pitch, so only its range can be checked, whereas the plain request
    // above gave exactly 1.
    EXPECT_GE(Last().pitch, 0.8f);
    EXPECT_LE(Last().pitch, 1.0f);

    AudioManager::Play("Nothing");  // unknown names are ignored
    // One Play and two Play3D calls were recorded; the unknown name added nothing.
    EXPECT_EQ(AudioService::Current().Records().size(), 3u);
}

TEST_F(AudioManagerTest, MusicFollowsTheMusicVolume) {
    auto* musicObj = engine::NewGameObject("Music");
    auto& music = musicObj->AddComponent<engine::audio::AudioSource>();
    auto& m = engine::NewGameObject("Sound")->AddComponent<AudioManager>();
    m.Musics = {&music};
    // Set to full beforehand, so the 0 after Init shows that the manager applied its own silent
    // starting volume to the music source.
    music.volume = 1.0f;
    m.Init();
    EXPECT_EQ(music.volume, 0.0f);
    float heard = -1.0f;
    AudioManager::OnMusicVolumeChanged.Add(&m, [&](float v) { heard = v; });
    m.SetMusicVolume(0.6f);
    EXPECT_EQ(music.volume, 0.6f);
    EXPECT_EQ(heard, 0.6f);
}

// Uses its own harness instead of the fixture, so the clips added in SetUp are not there and the
// names must come from the loaded content. Each needs a length and actual samples, since an entry
// without them would play nothing.
TEST(AudioContentTest, ContentTableHasEveryCoreSound) {
    griya::test::Harness h;
    auto& table = AudioClips::Current();
    for (const char* name : {"Notif_Normal", "Notif_Warning", "Notif_Error", "MoneyCollect_Multiple",
                             "GoldCollect_Multiple", "Mission_Completed", "Mission_New"}) {
        const AudioClip* c = table.Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length, 0.0f) << name;
        EXPECT_FALSE(c->samples.empty()) << name;
    }
}

}  // namespace
