#pragma once
// The game's one sound service: plays short clips by name from a designer clip table
// through a fixed pool of sources used in turn, keeps a minimum interval per clip between
// two plays, and holds the music and sound-effect volumes (both 0 until the settings apply
// the player's values). The game places it through an empty subclass whose creation step
// calls Init; the first one made survives scene loads, later copies destroy themselves.
//
//   AudioManager::Play("Notif_Normal");
//   AudioManager::Play3D("Door_Open", door->transform().position(), 1.0f, 0.0f, -1.0f, false, 12.0f);
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Transform.h"
#include "engine/base/PerRun.h"

class AudioManager : public engine::Behaviour {
public:
    struct ClipInfo {
        std::string ClipName;
        std::string Clip;   // key of the clip in the engine's clip table
        float Rate = 0.0f;  // least seconds between two plays; 0 or less for none
        template <class V>
        void Visit(V& v) {
            v("ClipName", ClipName);
            v("Clip", Clip);
            v("Rate", Rate);
        }
    };
    struct ClipCooldown {
        std::string ClipName;
        float CoolDown = 0.0f;
    };

    // Designer values.
    std::vector<ClipInfo> Clips;
    std::vector<engine::Ref<engine::audio::AudioSource>> Musics;

    static constexpr int PoolCount = 25;
    static constexpr std::pair<float, float> RandomPitchRange{0.8f, 1.0f};

    std::map<std::string, const engine::audio::AudioClip*, std::less<>> clips;
    std::map<std::string, float, std::less<>> rates;
    engine::Ref<engine::Transform> Pool;
    std::vector<ClipCooldown> cooldowns;
    float musicVol = 0.0f;
    float soundVol = 0.0f;

    static inline engine::PerRunEvent<float> OnMusicVolumeChanged;
    static inline engine::PerRunEvent<float> OnSoundVolumeChanged;

    template <class V>
    void Visit(V& v) {
        v("Clips", Clips);
        v("Musics", Musics);
    }

    // Files the first service (surviving scene loads), builds the clip maps and the pool of
    // sources; a later copy destroys itself. A clip name listed twice is logged and the
    // first entry kept.
    void Init();

    void SetMusicVolume(float volume);
    // Multiplies every later play; sounds already playing keep their volume.
    void SetSoundVolume(float volume);

    // Not positional. A rate of the caller's own larger than the table's wins.
    static void Play(const std::string& name, float volume = 1.0f, float delay = 0.0f, float rate = -1.0f,
                     bool randomPitch = false);
    // Positional only with a distance of 0 or more (heard up to that distance); without one
    // the position is not used.
    static void Play3D(const std::string& name, engine::Vec3 position, float volume = 1.0f, float delay = 0.0f,
                       float rate = -1.0f, bool randomPitch = false, float distance = -1.0f);
    // The common step of every form. An unknown name is ignored.
    void PlayAudio(const std::string& name, float volume, float delay, float rate, bool randomPitch,
                   engine::Vec3 position, float distance);

    // Counts the cooldowns down.
    void Update() override;

    bool IsCoolingDown(std::string_view name) const;

private:
    static engine::Routine PlayRoutine(AudioManager* self, std::string name, float volume, float delay,
                                       bool randomPitch, engine::Vec3 position, float distance);
    void Sound(const std::string& name, float volume, bool randomPitch, engine::Vec3 position, float distance);
};
