#pragma once
// An audio source that follows the music or the sound-effect volume setting. It does not
// read the volume at start: the settings raise both volume events shortly after the scene
// starts.
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/data/Visit.h"

enum class SoundType { Sound = 0, Music = 1 };

template <>
struct engine::data::EnumNames<SoundType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Sound", 0}, {"Music", 1}};
        return n;
    }
};

class GameSound : public engine::Behaviour {
public:
    SoundType Type = SoundType::Sound;
    engine::Ref<engine::audio::AudioSource> Audio;
    float VolumeMultiplier = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Type", Type);
        v("Audio", Audio);
        v("VolumeMultiplier", VolumeMultiplier);
    }

    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerId listener_ = 0;
};
