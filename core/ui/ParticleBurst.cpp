/*
 * Throws pooled icons across the canvas and animates them by hand. The sound-playing calls and the
 * Show overloads narrow down to one form that caps the count and starts the Burst coroutine, which
 * launches icons one by one through StartOne. StartOne and ShowFade take the first child of their
 * pool, record its flight in Shows or FadeShows and send the child to the end, so child order is
 * the pool's bookkeeping. Update moves, scales and finally hides the recorded icons, then drops
 * the finished records.
 */
#include "core/ui/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::UI {

GRIYA_COMPONENT(ParticleBurst);

namespace {
// A flight lasts one second of frame times; summed in floats, sixty frames of 1/60 s fall a
// hair short of 1, which must not cost a whole extra frame.
constexpr float kFlightEnd = 1.0f - 1e-4f;
}  // namespace

void ParticleBurst::Awake() { Instance::Set<ParticleBurst>(this); }

// Slow at both ends and steep in the middle: 0.25 gives 2^-5 / 2, about 0.016, and 0.75 gives
// about 0.984. The early returns pin the ends, because the formula alone gives about 0.0005 at 0
// and 0.9995 at 1.
float ParticleBurst::EaseInOutExpo(float x) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    return x < 0.5f ? std::pow(2.0f, 20.0f * x - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, 10.0f - 20.0f * x)) / 2.0f;
}

// Fast at first, then settling: 0.5 already gives 1 - 0.125 = 0.875. Update passes raw time, which
// can run past 1 on the last frame, and the clamp holds the result at 1 there.
float ParticleBurst::EaseOutCubic(float x) {
    const float e = 1.0f - std::pow(1.0f - x, 3.0f);
    return std::clamp(e, 0.0f, 1.0f);
}

// A missing rect counts as the zero point, so a burst whose bar is not set still runs and flies
// there.
engine::Vec3 ParticleBurst::PositionOf(const engine::ui::RectTransform* rect) {
    if (!rect) return engine::Vec3(0.0f);
    engine::Vec2 p = rect->position();
    return {p.x, p.y, 0.0f};
}

void ParticleBurst::Place(engine::ui::RectTransform& rect, engine::Vec3 position) {
    rect.SetPosition({position.x, position.y});
}

engine::Vec3 ParticleBurst::CenterPosition() {
    ParticleBurst* burst = Instance::Find<ParticleBurst>();
    if (!burst || !burst->ParticleParent) return engine::Vec3(0.0f);
    return PositionOf(burst->ParticleParent->gameObject().GetComponent<engine::ui::RectTransform>());
}

void ParticleBurst::ShowMoneyBurst(engine::Vec3 position, float radius, int count) {
    AudioManager::Play("MoneyCollect_Multiple");
    Show(position, ParticleType::Money, count, radius, false);
}

void ParticleBurst::ShowGoldBurst(engine::Vec3 position, float radius, int count) {
    AudioManager::Play("GoldCollect_Multiple");
    Show(position, ParticleType::Gold, count, radius, false);
}

void ParticleBurst::ShowStaticMoneyBurst(engine::Vec3 position, float radius, int count) {
    AudioManager::Play("MoneyCollect_Multiple");
    Show(position, ParticleType::Money, count, radius, true);
}

void ParticleBurst::ShowStaticGoldBurst(engine::Vec3 position, float radius, int count) {
    AudioManager::Play("GoldCollect_Multiple");
    Show(position, ParticleType::Gold, count, radius, true);
}

void ParticleBurst::ShowMoneyBurstReversed(engine::Vec3 position, float radius, int count) {
    AudioManager::Play("MoneyCollect_Multiple", 1.0f, 0.8f);
    // The bar is the start here and the given position the target, so the icons scatter around the
    // bar and gather at the position.
    Show(PositionOf(MoneyBar.get()), position, MoneyIcon, count, radius, false);
}

void ParticleBurst::Show(engine::Vec3 position, ParticleType type, int count, float radius, bool stay) {
    const engine::ui::RectTransform* bar = type == ParticleType::Gold ? GoldBar.get() : MoneyBar.get();
    Show(position, PositionOf(bar), type, count, radius, stay);
}

void ParticleBurst::Show(engine::Vec3 position, engine::Vec3 target, ParticleType type, int count, float radius,
                         bool stay) {
    Show(position, target, type == ParticleType::Gold ? GoldIcon : MoneyIcon, count, radius, stay);
}

void ParticleBurst::Show(engine::Vec3 position, engine::Vec3 target, const std::string& icon, int count, float radius,
                         bool stay) {
    const int pool = ParticleParent ? ParticleParent->childCount() : 0;
    // Each launch moves its icon to the end of the pool, so a larger count would come round to
    // icons of the same burst. With 20 asked and 12 in the pool, 12 fly; without ParticleParent
    // none do.
    if (count > pool) {
        engine::Log::Warning("ParticleBurst: " + std::to_string(count) + " icons asked for, the pool holds " +
                             std::to_string(pool));
        count = pool;
    }
    if (count <= 0) return;
    StartCoroutine(Burst(this, position, target, icon, count, radius, stay));
}

void ParticleBurst::StartOne(engine::Vec3 position, engine::Vec3 target, const std::string& icon, float radius,
                             bool stay) {
    if (!ParticleParent || ParticleParent->childCount() == 0) return;
    // The icon used longest ago: taken icons go to the end of the pool.
    engine::Transform* child = ParticleParent->GetChild(0);
    auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        // Moved to the end so that the next launch meets another child; this launch is given up
        // and the burst shows one icon fewer.
        child->SetAsLastSibling();
        return;
    }
    // An icon still flying from an earlier burst starts again instead of being moved by two.
    std::erase_if(Shows, [rect](const ParticleShow& s) { return s.Beam.get() == rect; });
    if (auto* img = child->gameObject().GetComponent<engine::ui::Image>()) img->sprite = icon;
    Place(*rect, position);
    child->SetLocalScale(engine::Vec3(1.0f));
    child->gameObject().SetActive(true);

    const engine::Vec2 circle = engine::Random::InsideUnitCircle() * radius;
    const engine::Vec3 offset{circle.x, circle.y, 0.0f};
    ParticleShow show;
    show.Beam = rect;
    // A staying icon drifts outward from half its random offset to the full one, so an offset of
    // 40 goes from 20 to 40. The other kind starts at the full offset and converges on the target.
    // Update shrinks and hides both after the same second.
    if (stay) {
        show.OriginalPosition = position + offset * 0.5f;
        show.TargetPosition = position + offset;
    } else {
        show.OriginalPosition = position + offset;
        show.TargetPosition = target;
    }
    Place(*rect, show.OriginalPosition);
    Shows.push_back(show);
    child->SetAsLastSibling();
}

engine::Routine ParticleBurst::Burst(ParticleBurst* self, engine::Vec3 position, engine::Vec3 target,
                                     std::string icon, int count, float radius, bool stay) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) co_yield engine::WaitForSeconds{0.02f};
        self->StartOne(position, target, icon, radius, stay);
    }
}

void ParticleBurst::ShowFade(engine::Vec3 position, FadeDirection direction, const std::string& icon, float distance,
                             float scaleFrom, float scaleTo) {
    if (!FadeParticleParent || FadeParticleParent->childCount() == 0) return;
    engine::Transform* child = FadeParticleParent->GetChild(0);
    auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    std::erase_if(FadeShows, [rect](const ParticleFadeShow& s) { return s.Beam.get() == rect; });
    auto* img = child->gameObject().GetComponent<engine::ui::Image>();
    if (img) img->sprite = icon;
    Place(*rect, position);
    child->gameObject().SetActive(true);

    engine::Vec3 dir{0.0f};
    switch (direction) {
        case FadeDirection::Static: break;
        case FadeDirection::Up: dir = {0, 1, 0}; break;
        case FadeDirection::Down: dir = {0, -1, 0}; break;
        case FadeDirection::Left: dir = {-1, 0, 0}; break;
        case FadeDirection::Right: dir = {1, 0, 0}; break;
    }
    ParticleFadeShow show;
    show.Beam = rect;
    show.Img = img;
    show.OriginalPosition = position;
    show.TargetPosition = position + dir * distance;
    show.StartScale = engine::Vec3(1.0f) * scaleFrom;
    show.EndScale = engine::Vec3(1.0f) * scaleTo;
    child->SetLocalScale(show.StartScale);
    FadeShows.push_back(show);
    child->SetAsLastSibling();
}

void ParticleBurst::Update() {
    const float dt = engine::Time::deltaTime;
    for (auto& s : Shows) {
        if (!s.Beam) continue;
        s.Time += dt;
        const float t = std::clamp(s.Time, 0.0f, 1.0f);
        Place(*s.Beam, glm::mix(s.OriginalPosition, s.TargetPosition, EaseInOutExpo(t)));
        // The shrink follows the fifth power of time, so the icon stays nearly full size until
        // late: the scale is about 0.97 at 0.5 s and 0.41 at 0.9 s.
        const float k = std::clamp(std::pow(s.Time, 5.0f), 0.0f, 1.0f);
        s.Beam->transform().SetLocalScale(engine::Vec3(1.0f - k));
        if (s.Time >= kFlightEnd) s.Beam->gameObject().SetActive(false);
    }
    // Uses the same limit as the hiding above, so a record never goes while its icon is still
    // shown. Erasing waits for the end of the loop because it would disturb the iteration.
    std::erase_if(Shows, [](const ParticleShow& s) { return !s.Beam || s.Time >= kFlightEnd; });

    for (auto& f : FadeShows) {
        if (!f.Beam) continue;
        f.Time += dt;
        const float e = EaseOutCubic(f.Time);
        Place(*f.Beam, glm::mix(f.OriginalPosition, f.TargetPosition, e));
        f.Beam->transform().SetLocalScale(glm::mix(f.StartScale, f.EndScale, e));
        if (f.Img) f.Img->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f - e};
        if (f.Time >= kFlightEnd) f.Beam->gameObject().SetActive(false);
    }
    std::erase_if(FadeShows, [](const ParticleFadeShow& f) { return !f.Beam || f.Time >= kFlightEnd; });
}

}  // namespace Solvane::UI
