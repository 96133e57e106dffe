#pragma once
// Money and diamond icons that burst from a point of the screen and fly to the money or
// diamond bar (or away from it), and single icons that fade. The flying icons come from the
// children of ParticleParent, the fading ones from FadeParticleParent (inactive at rest);
// each burst takes the icon used longest ago, so a burst never takes one icon twice. Files
// itself in Instance under "ParticleBurst" when made. Positions are canvas points.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Solvane::UI {

class ParticleBurst : public engine::Behaviour {
public:
    enum class ParticleType { Money = 0, Gold = 1 };
    enum class FadeDirection { Static = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    struct ParticleShow {
        engine::Ref<engine::ui::RectTransform> Beam;
        engine::Vec3 OriginalPosition{0.0f};
        engine::Vec3 TargetPosition{0.0f};
        float Time = 0.0f;
    };
    struct ParticleFadeShow {
        engine::Ref<engine::ui::RectTransform> Beam;
        engine::Ref<engine::ui::Image> Img;
        engine::Vec3 OriginalPosition{0.0f};
        engine::Vec3 TargetPosition{0.0f};
        engine::Vec3 StartScale{1.0f};
        engine::Vec3 EndScale{1.5f};
        float Time = 0.0f;
    };

    engine::Ref<engine::Transform> ParticleParent;
    engine::Ref<engine::Transform> FadeParticleParent;
    std::string MoneyIcon;
    std::string GoldIcon;
    engine::Ref<engine::ui::RectTransform> MoneyBar;
    engine::Ref<engine::ui::RectTransform> GoldBar;

    std::vector<ParticleShow> Shows;
    std::vector<ParticleFadeShow> FadeShows;

    template <class V>
    void Visit(V& v) {
        v("ParticleParent", ParticleParent);
        v("FadeParticleParent", FadeParticleParent);
        v("MoneyIcon", MoneyIcon);
        v("GoldIcon", GoldIcon);
        v("MoneyBar", MoneyBar);
        v("GoldBar", GoldBar);
    }

    // With the collect sounds; icons fly to the bar.
    void ShowMoneyBurst(engine::Vec3 position, float radius, int count);
    void ShowGoldBurst(engine::Vec3 position, float radius, int count);
    // Icons spread in place and stay.
    void ShowStaticMoneyBurst(engine::Vec3 position, float radius, int count);
    void ShowStaticGoldBurst(engine::Vec3 position, float radius, int count);
    // From around the money bar to the position; the sound comes 0.8 s later.
    void ShowMoneyBurstReversed(engine::Vec3 position, float radius, int count);
    // Without sound.
    void Show(engine::Vec3 position, ParticleType type, int count, float radius, bool stay);
    void Show(engine::Vec3 position, engine::Vec3 target, ParticleType type, int count, float radius, bool stay);
    void Show(engine::Vec3 position, engine::Vec3 target, const std::string& icon, int count, float radius, bool stay);
    // Fades one icon while it moves `distance` in the direction and scales from one size to another.
    void ShowFade(engine::Vec3 position, FadeDirection direction, const std::string& icon, float distance,
                  float scaleFrom, float scaleTo);
    // The position of the registered component's ParticleParent.
    static engine::Vec3 CenterPosition();

    static float EaseInOutExpo(float x);
    static float EaseOutCubic(float x);

    void Awake() override;
    void Update() override;

private:
    static engine::Routine Burst(ParticleBurst* self, engine::Vec3 position, engine::Vec3 target, std::string icon,
                                 int count, float radius, bool stay);
    static engine::Vec3 PositionOf(const engine::ui::RectTransform* rect);
    static void Place(engine::ui::RectTransform& rect, engine::Vec3 position);
    void StartOne(engine::Vec3 position, engine::Vec3 target, const std::string& icon, float radius, bool stay);
};

}  // namespace Solvane::UI
