#pragma once
// Tweens: a value animated from where it is to a target over a duration, with easing, delay
// and loops, advanced once per frame in the Animate step (after routines and tasks).
//
//   engine::Tweens::Move(transform, target, 0.5f).SetEase(engine::Ease::OutQuad).OnComplete(fn);
//   engine::Tweens::Float([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3f);
//
// Timing follows the waits: a tween made during frame N first moves in frame N+1, by that
// frame's scaled delta (SetUpdate(true): unscaled). Start values are read when the tween
// starts, after its delay. The last step sets the end value exactly. The default ease is
// OutQuad (Linear for paths). Rotations take the shorter way round.
//
// A tween is bound to its target's life: when the target transform (or the object given to
// SetLink) is destroyed, the tween stops silently, without OnComplete. Callbacks that throw are
// logged; the tween goes on.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

class Transform;

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased fraction for t in [0, 1]: 0 at 0 and exactly 1 at 1 for every curve (Back and
// Elastic overshoot in between).
float EaseValue(Ease ease, float t);

// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

struct TweenState;

// A handle to a running tween; the fluent setters return the same handle. Copies name the
// same tween. A default handle names nothing and its calls do nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count loops in all (1: play once; -1: forever). A yoyo loop counts each way as one.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // True: advance in real time, whatever Time::timeScale is.
    Tween& SetUpdate(bool unscaledTime);
    // Also stop silently when this object is destroyed.
    Tween& SetLink(const Object* owner);
    // Path tweens only: face the point this far ahead on the path (a fraction of the whole
    // path, e.g. 0.01); 0 leaves the rotation alone.
    Tween& SetLookAhead(float fraction);

    // Stops the tween. With complete, the end value is set and OnComplete runs first.
    void Kill(bool complete = false);
    // Holds the tween where it is (its delay too) until Play.
    void Pause();
    void Play();
    bool IsPaused() const;

    bool IsActive() const;     // neither finished nor killed nor unbound
    bool IsComplete() const;   // ran to its end (or was killed with complete)
    float Elapsed() const;     // seconds played, delay excluded
    float Duration() const;

private:
    friend class Tweens;
    friend class TweenService;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    std::shared_ptr<TweenState> state_;
};

// Makers of tweens on the current runtime.
class Tweens {
public:
    static Tween Move(Transform& target, Vec3 worldPosition, float duration);
    static Tween MoveLocal(Transform& target, Vec3 localPosition, float duration);
    static Tween Rotate(Transform& target, Quat worldRotation, float duration);
    static Tween Rotate(Transform& target, Vec3 worldEulerDegrees, float duration);
    static Tween RotateLocal(Transform& target, Quat localRotation, float duration);
    static Tween Scale(Transform& target, Vec3 localScale, float duration);
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    // Moves through the points along a closed Catmull-Rom curve at even speed, back to where
    // it began. The target's position at the start becomes the first point unless it is the
    // first point already. Needs at least one point.
    static Tween Path(Transform& target, std::vector<Vec3> points, float duration);

    // Kills every tween of this target transform or link object.
    static int Kill(const Object* target, bool complete = false);
    static int ActiveCount();
};

// The per-run tween list, advanced by the frame loop's Animate step.
class TweenService : public RuntimeService {
public:
    TweenService();
    ~TweenService() override;
    Tween Add(std::shared_ptr<TweenState> state);
    void Update();
    int KillTarget(const Object* target, bool complete);
    int ActiveCount() const;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    ListenerId hook_ = 0;
    bool updating_ = false;
};

}  // namespace engine
