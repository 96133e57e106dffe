/*
 * Plays named sound clips through a pool of reusable sources. Init must run first, as it registers
 * the service, resolves the clip table and creates the pool. The static Play and Play3D find that
 * service and pass the request to PlayAudio, which applies the repeat interval and an optional
 * delay before Sound configures a source and starts it. Update counts the intervals down, so a
 * clip that was held back becomes playable again.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/audio/AudioClips.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(AudioManager);

namespace {
// Cooldowns end when they reach zero; the margin keeps float steps from leaving a hair of
// time that would cost a whole extra frame.
constexpr float kCooldownEpsilon = 1e-5f;
}  // namespace

void AudioManager::Init() {
    // Only a different, living service makes this one give way. Returning here leaves the copy
    // without clips or pool while it waits to be destroyed.
    if (Instance::Has<AudioManager>()) {
        AudioManager* filed = Instance::Get<AudioManager>();
        if (filed && filed != this) {
            engine::Destroy(&gameObject());
            return;
        }
    }
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());
    Instance::Set<AudioManager>(this);

    clips.clear();
    rates.clear();
    auto& table = engine::audio::AudioClips::Current();
    for (const auto& row : Clips) {
        // Only resolved names are in the map, so a second entry for a name still counts if the
        // first one's clip was not found.
        if (clips.count(row.ClipName)) {
            engine::Log::Error("AudioManager: the clip name \"" + row.ClipName +
                               "\" is listed twice; the first entry is kept");
            continue;
        }
        // An empty clip key falls back to the sound's own name.
        const engine::audio::AudioClip* clip = table.Find(row.Clip.empty() ? row.ClipName : row.Clip);
        if (!clip) {
            engine::Log::Warning("AudioManager: no clip \"" + row.Clip + "\" for the sound \"" + row.ClipName + "\"");
            continue;
        }
        clips.emplace(row.ClipName, clip);
        rates.emplace(row.ClipName, row.Rate);
    }

    // A repeated Init rebuilds the clip maps but keeps the existing pool.
    if (!Pool) {
        auto* pools = engine::NewGameObject("AudioPools", &transform());
        Pool = &pools->transform();
        for (int i = 1; i <= PoolCount; ++i) {
            auto* child = engine::NewGameObject("AudioPool" + std::to_string(i), Pool.get());
            auto& source = child->AddComponent<engine::audio::AudioSource>();
            source.rolloffMode = engine::audio::AudioRolloffMode::Linear;
            source.playOnAwake = false;
            source.loop = false;
            source.dopplerLevel = 0.0f;
        }
    }
    for (auto& m : Musics)
        if (m) m->volume = musicVol;
}

void AudioManager::SetMusicVolume(float volume) {
    musicVol = volume;
    for (auto& m : Musics)
        if (m) m->volume = volume;
    OnMusicVolumeChanged.Invoke(volume);
}

void AudioManager::SetSoundVolume(float volume) {
    soundVol = volume;
    OnSoundVolumeChanged.Invoke(volume);
}

void AudioManager::Play(const std::string& name, float volume, float delay, float rate, bool randomPitch) {
    // The distance of -1 marks the sound as not positional, so the zero position is ignored.
    Play3D(name, engine::Vec3(0.0f), volume, delay, rate, randomPitch, -1.0f);
}

void AudioManager::Play3D(const std::string& name, engine::Vec3 position, float volume, float delay, float rate,
                          bool randomPitch, float distance) {
    AudioManager* service = Instance::Find<AudioManager>();
    if (!service) {
        engine::Log::Warning("AudioManager: \"" + name + "\" asked for before the sound service exists; ignored");
        return;
    }
    service->PlayAudio(name, volume, delay, rate, randomPitch, position, distance);
}

bool AudioManager::IsCoolingDown(std::string_view name) const {
    return std::any_of(cooldowns.begin(), cooldowns.end(), [&](const ClipCooldown& c) { return c.ClipName == name; });
}

void AudioManager::PlayAudio(const std::string& name, float volume, float delay, float rate, bool randomPitch,
                             engine::Vec3 position, float distance) {
    // Clips and rates are filled together in Init, so a name that passes this test also has a
    // rate, and the lookup below adds no entry.
    if (!clips.count(name)) return;
    // The interval starts at request time, before any delay; a request it drops leaves no trace.
    const float r = std::max(rate, rates[name]);
    if (r > 0.0f) {
        if (IsCoolingDown(name)) return;
        // Reached only when the name is not cooling down, so the list holds at most one entry per
        // clip.
        cooldowns.push_back({name, r});
    }
    if (delay > 0.0f) {
        StartCoroutine(PlayRoutine(this, name, volume, delay, randomPitch, position, distance));
        return;
    }
    Sound(name, volume, randomPitch, position, distance);
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle during the wait. The sound volume is read after the wait, so a change made
// meanwhile applies.
engine::Routine AudioManager::PlayRoutine(AudioManager* self, std::string name, float volume, float delay,
                                          bool randomPitch, engine::Vec3 position, float distance) {
    co_yield engine::WaitForSeconds{delay};
    self->Sound(name, volume, randomPitch, position, distance);
}

void AudioManager::Sound(const std::string& name, float volume, bool randomPitch, engine::Vec3 position,
                         float distance) {
    if (!Pool || Pool->childCount() == 0) return;
    // The source used longest ago, whatever it still plays.
    engine::Transform* slot = Pool->GetChild(0);
    // Moving the first child to the end makes the pool a ring: with 25 sources, the 26th sound
    // takes the source of the first and replaces whatever it still plays.
    slot->SetAsLastSibling();
    auto* source = slot->gameObject().GetComponent<engine::audio::AudioSource>();
    if (!source) return;
    // Blend and pitch are set on each play because the source keeps the values of its previous
    // sound. A distance of 0 still counts as positional.
    if (distance < 0.0f) {
        source->spatialBlend = 0.0f;
    } else {
        slot->SetPosition(position);
        source->spatialBlend = 1.0f;
        source->maxDistance = distance;
    }
    source->volume = soundVol * volume;
    source->pitch = randomPitch ? engine::Random::Range(RandomPitchRange.first, RandomPitchRange.second) : 1.0f;
    source->SetClip(clips[name]);
    source->Play();
}

void AudioManager::Update() {
    const float dt = engine::Time::deltaTime;
    // An interval of 0.05 with frames of 0.02 goes to 0.03, 0.01 and -0.01, so the clip is free
    // again after the third frame.
    for (auto& c : cooldowns) c.CoolDown -= dt;
    std::erase_if(cooldowns, [](const ClipCooldown& c) { return c.CoolDown <= kCooldownEpsilon; });
}
