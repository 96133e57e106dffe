#pragma once
// Random rain: a dry spell (RainDelay seconds, drawn from RandomRainDelay) then a rain
// (RainTime seconds, from RandomRainTime), the sound fading in and out over 1 s. The rain
// object follows its Pivot (the player). Rain only falls when no dry time is left: enabling
// the object or restoring the values carried from the last scene ("Rain" on the Session
// board: x the delay, y the rain time) starts it only then.
#include "engine/audio/AudioSource.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Transform.h"
#include "state/settings/IRainSwitch.h"
#include "world/fx/ParticleEffect.h"

namespace Solvane::Data {
class OtherData;
}

class Rain : public engine::Behaviour, public IRainSwitch {
public:
    engine::Vec2 RandomRainDelay{120.0f, 300.0f};
    engine::Vec2 RandomRainTime{60.0f, 300.0f};
    float RainTime = 100.0f;
    float RainDelay = 100.0f;
    engine::Ref<ParticleEffect> RainFX;
    engine::Ref<engine::audio::AudioSource> RainSound;
    engine::Ref<engine::Transform> Pivot;

    template <class V>
    void Visit(V& v) {
        v("RandomRainDelay", RandomRainDelay);
        v("RandomRainTime", RandomRainTime);
        v("RainTime", RainTime);
        v("RainDelay", RainDelay);
        v("RainFX", RainFX);
        v("RainSound", RainSound);
        v("Pivot", Pivot);
    }

    Solvane::Data::OtherData* data = nullptr;

    void TurnOn() override { RandomizeDelay(); }
    void TurnOff() override { RandomizeDelay(); }
    void CheckTurnOn() override;
    void RandomizeDelay();
    void RandomizeTime();
    void PlayRain();
    bool IsRaining() const { return RainDelay <= 0.0f && RainTime > 0.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FadeIn();
};
