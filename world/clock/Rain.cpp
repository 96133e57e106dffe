/*
 * Alternates two countdowns in Update: while RainDelay is above 0 it is dry, otherwise RainTime
 * runs down, and whichever reaches 0 draws the other anew. CheckTurnOn fetches the save data and
 * takes over timers from the last scene; OnDisable sends them on, which needs the data CheckTurnOn
 * fetched. Sound fades are tweens linked to this object's transform, so they can be stopped
 * together.
 */
#include "world/clock/Rain.h"

#include "core/core/Instance.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"
#include "state/session/Session.h"

GRIYA_COMPONENT(Rain);

namespace {
Session* Board() { return Instance::Has<Session>() ? Instance::Get<Session>() : nullptr; }
}  // namespace

void Rain::RandomizeDelay() { RainDelay = engine::Random::Range(RandomRainDelay.x, RandomRainDelay.y); }
void Rain::RandomizeTime() { RainTime = engine::Random::Range(RandomRainTime.x, RandomRainTime.y); }

void Rain::FadeIn() {
    if (RainSound) {
        RainSound->volume = 0.0f;
        RainSound->Play();
        engine::Ref<engine::audio::AudioSource> sound = RainSound;
        engine::Tweens::Float([sound] { return sound ? sound->volume : 0.0f; },
                              [sound](float v) {
                                  if (sound) sound->volume = v;
                              },
                              1.0f, 1.0f)
            .SetEase(engine::Ease::Linear)
            .SetLink(&transform());
    }
}

void Rain::PlayRain() {
    FadeIn();
    if (RainFX) RainFX->Play();
}

void Rain::OnEnable() {
    // Needs more than 3 s of rain left, so a shower with 2 s to go is not started again here;
    // CheckTurnOn accepts anything above 0.
    if (RainDelay <= 0.0f && RainTime > 3.0f) PlayRain();
}

void Rain::OnDisable() {
    if (!data || !data->Rain) return;
    if (auto* board = Board()) board->Send<engine::Vec2>("Rain", engine::Vec2(RainDelay, RainTime));
}

void Rain::CheckTurnOn() {
    data = Instance::Has<Solvane::Data::OtherData>() ? Instance::Get<Solvane::Data::OtherData>() : nullptr;
    Session* board = Board();
    std::optional<engine::Vec2> carried;
    if (board) carried = board->GetMessageAs<engine::Vec2>("Rain");
    if (!carried) {
        RandomizeDelay();
        return;
    }
    RainDelay = carried->x;
    RainTime = carried->y;
    // Removed after reading, so the same timers are not restored twice.
    board->TryRemove("Rain");
    if (RainDelay <= 0.0f && RainTime > 0.0f) {
        if (RainFX) RainFX->Play();
        FadeIn();
    }
}

void Rain::Update() {
    if (Pivot) transform().SetPositionAndRotation(Pivot->position(), Pivot->rotation());
    const float dt = engine::Time::deltaTime;
    if (RainDelay > 0.0f) {
        RainDelay -= dt;
        // True only in the frame that crosses 0: with 0.01 left and a 0.016 s frame the delay
        // becomes -0.006, rain starts, and its time counts from the next frame.
        if (RainDelay <= 0.0f) {
            PlayRain();
            RandomizeTime();
        }
    } else if (RainTime > 0.0f) {
        RainTime -= dt;
        if (RainTime <= 0.0f) {
            // Ends a fade-in still running, which would otherwise pull the volume up against the
            // fade-out.
            engine::Tweens::Kill(&transform());
            if (RainSound) {
                engine::Ref<engine::audio::AudioSource> sound = RainSound;
                engine::Tweens::Float([sound] { return sound ? sound->volume : 0.0f; },
                                      [sound](float v) {
                                          if (sound) sound->volume = v;
                                      },
                                      0.0f, 1.0f)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(&transform())
                    .OnComplete([sound] {
                        if (sound) sound->Stop();
                    });
            }
            if (RainFX) RainFX->Stop();
            // A delay above 0 sends the next Update back to the dry branch.
            RandomizeDelay();
        }
    }
}
