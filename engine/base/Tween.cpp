/*
 * Runs tweens from maker to removal. A maker fills a shared TweenState and hands it to the
 * service's list, and the returned handle points at that same state, so setters on the handle take
 * effect in the running tween. Once per frame Update walks the list: it drops tweens whose objects
 * are gone, counts down the delay, calls Begin once for the start values, then Advance turns
 * elapsed time into loop progress and Apply writes the eased value. Finishing or killing only sets
 * a flag, and Update erases flagged tweens after its walk, so callbacks may kill or add tweens at
 * any moment.
 */
#include "engine/base/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/LogEvents.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"

namespace engine {

// ---- easing ------------------------------------------------------------------------------------

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at height 1, the floor the ball hits. At t = 1/2.75 the first gives
// 7.5625 / 7.5625 = 1 and the second gives 0.25 + 0.75 = 1. The added constants 0.75, 0.9375 and
// 0.984375 are the lowest points of the later bounces, so changing one alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (t <= 0.0f) return 0.0f;
    // The formulas alone would miss the ends: InExpo at 0 gives 2^-10, about 0.001, and OutExpo at
    // 1 gives about 0.999. LerpExact and Apply compare with exactly 0 and 1, so they rely on these
    // two returns.
    if (t >= 1.0f) return 1.0f;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f, c5 = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The InOut curves join two halves at t = 0.5, the second being the first turned half
        // round: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        // Goes past 1 before settling: t = 0.5 gives 1 - 0.338 + 0.425, about 1.088. Whatever uses
        // the result must accept values outside [0, 1].
        case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
        // The In form is the Out form run backwards and upside down, and InOutBounce squeezes one
        // of each into half the time and half the height.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which is then treated as linear.
    return t;
}

// ---- state ---------------------------------------------------------------------------------------

struct TweenState {
    // Selects which of the fields below are in use: Begin reads the start for the kind and Apply
    // writes the value for it.
    enum class Kind { Position, LocalPosition, Rotation, LocalRotation, Scale, Float, Path };
    Kind kind = Kind::Float;
    Transform* target = nullptr;  // read only while targetLife says it is there
    LifeGuard targetLife;
    // The pointer is only compared, to find the tween by its link object; the guard tells whether
    // that object still lives.
    std::vector<std::pair<const Object*, LifeGuard>> links;

    float duration = 0.0f;
    // Seconds still to wait, counted down by Update on the same clock as the tween itself.
    double delayLeft = 0.0;
    // Seconds played over all loops together, not within the current one. A double, so that long
    // or endless tweens add up small frame steps with little error.
    double elapsed = 0.0;
    // At least 1, or -1 for endless; SetLoops keeps it so.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    Vec3 startV{0.0f}, endV{0.0f};
    Quat startQ = math::Identity(), endQ = math::Identity();
    float startF = 0.0f, endF = 0.0f;
    std::function<float()> getter;
    std::function<void(float)> setter;

    // Path: the points, and cumulative lengths of the sampled curve for even speed.
    std::vector<Vec3> points;
    // Entry j is the length from the start to sample j, so the values never decrease and the last
    // is the whole length. Empty until BuildPath runs.
    std::vector<float> lengths;
    float lookAhead = 0.0f;

    // Set by TweenService::Add; Update leaves the tween alone until a later frame.
    int createdFrame = 0;
    bool started = false;
    bool finished = false;  // completed or killed: the list drops it
    bool completed = false;
    bool paused = false;  // held where it is until played again

    // Drops the callbacks: one that holds a handle to its own tween would otherwise keep
    // the tween alive for ever.
    void Release() {
        onComplete = nullptr;
        onUpdate = nullptr;
        getter = nullptr;
        setter = nullptr;
    }

    // The target and every link must be alive; one dead link is enough to stop the tween.
    bool Bound() const {
        if (!targetLife.Alive()) return false;
        for (auto& l : links)
            if (!l.second.Alive()) return false;
        return true;
    }
};

namespace {

constexpr int kPathSamplesPerSegment = 16;
// Seconds of slack for sums of frame steps that land a hair beside a delay's end or a loop
// boundary.
constexpr double kTimeEpsilon = 1e-6;

// Keeps an exception from leaving Update halfway through the list, which would hold up the tweens
// after it. False means fn threw: for the getter and setter that ends the tween, while for
// OnUpdate and OnComplete the result is ignored. Callers test for an empty function first, as
// calling one throws.
bool Guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& ex) {
        LogEvents::Exception(std::string("Exception in tween ") + what + ": " + ex.what());
    } catch (...) {
        LogEvents::Exception(std::string("Exception in tween ") + what);
    }
    return false;
}

// a + (b - a) * 1 can differ from b by rounding, so the ends are returned as they are. Other
// values of e are not clamped, which lets Back and Elastic overshoot.
Vec3 LerpExact(Vec3 a, Vec3 b, float e) {
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    return a + (b - a) * e;
}

// The piece of curve from p1 (t = 0) to p2 (t = 1). p0 and p3 only shape the slopes, (p2 - p0) / 2
// at p1, so neighbouring pieces join smoothly.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// A point of the closed curve; u runs over [0, n) for n points, one unit per segment.
Vec3 PathCurve(const std::vector<Vec3>& p, float u) {
    const int n = static_cast<int>(p.size());
    if (n == 1) return p[0];
    // The clamp serves u = n, the closing end. With 4 points, u = 4 gives i = 3 and t = 1, which
    // is the end of the last segment and so p[0] again.
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 1);
    float t = u - static_cast<float>(i);
    // Wraps indexes both ways round the loop; % keeps the sign in C++, hence the added n: with 4
    // points, -1 becomes (-1 + 4) % 4 = 3.
    auto at = [&](int k) { return p[static_cast<size_t>(((k % n) + n) % n)]; };
    return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
}

// Measures the curve by straight chords between samples, 16 to a segment. Two points make 32
// samples and 33 entries, the first being 0. The points must be final by now, since a later change
// would leave the table out of step.
void BuildPath(TweenState& s) {
    const int n = static_cast<int>(s.points.size());
    const int samples = n * kPathSamplesPerSegment;
    s.lengths.assign(static_cast<size_t>(samples) + 1, 0.0f);
    Vec3 prev = PathCurve(s.points, 0.0f);
    for (int j = 1; j <= samples; ++j) {
        Vec3 cur = PathCurve(s.points, static_cast<float>(j) / kPathSamplesPerSegment);
        s.lengths[static_cast<size_t>(j)] = s.lengths[static_cast<size_t>(j - 1)] + glm::length(cur - prev);
        prev = cur;
    }
}

// The point a fraction f of the way along the closed path (by length), wrapping around.
Vec3 PathAt(const TweenState& s, float f) {
    const float total = s.lengths.back();
    // A total of 0 means that the points coincide, and there is no length to divide up.
    if (s.points.size() == 1 || total <= 0.0f) return s.points[0];
    // Keeps only the fraction, so an overshoot of 1.05 reads as 0.05 and -0.1 as 0.9. Exactly 1
    // becomes 0, the first point, which is also where the closed path ends.
    f -= std::floor(f);
    if (f <= 0.0f) return s.points[0];
    float len = f * total;
    // Finds the sample interval that holds len, then the share of it covered. With lengths 0, 1,
    // 3, 6 and len 2, the first entry beyond is index 2, so j = 1 and local = (2 - 1) / 2 = 0.5.
    auto it = std::upper_bound(s.lengths.begin(), s.lengths.end(), len);
    size_t j = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - s.lengths.begin())) - 1;
    // When rounding makes len equal to the total, upper_bound returns the end; this keeps j + 1
    // inside the table.
    j = std::min(j, s.lengths.size() - 2);
    float seg = s.lengths[j + 1] - s.lengths[j];
    float local = seg > 0.0f ? (len - s.lengths[j]) / seg : 0.0f;
    return PathCurve(s.points, (static_cast<float>(j) + local) / kPathSamplesPerSegment);
}

// Reads the start values (at the start, after the delay).
bool Begin(TweenState& s) {
    // From here on SetDelay has no effect, and Update and Kill will not call Begin again.
    s.started = true;
    Transform* t = s.target;
    switch (s.kind) {
        case TweenState::Kind::Position: s.startV = t->position(); break;
        case TweenState::Kind::LocalPosition: s.startV = t->localPosition(); break;
        case TweenState::Kind::Scale: s.startV = t->localScale(); break;
        case TweenState::Kind::Rotation: s.startQ = t->rotation(); break;
        case TweenState::Kind::LocalRotation: s.startQ = t->localRotation(); break;
        case TweenState::Kind::Float:
            // Without a getter the tween starts from 0. A getter that throws makes Begin return
            // false, and the callers then end the tween.
            return Guarded("getter", [&] { s.startF = s.getter ? s.getter() : 0.0f; });
        case TweenState::Kind::Path: {
            Vec3 here = t->position();
            // The target's own place becomes the first point, so the path begins without a jump. A
            // first point within 0.0001 units counts as the same place, as a near duplicate would
            // add a tiny segment.
            if (s.points.empty() || glm::length(s.points.front() - here) > 1e-4f) s.points.insert(s.points.begin(), here);
            // Must come before any Apply, because PathAt reads the last entry of the table.
            BuildPath(s);
            break;
        }
    }
    return true;
}

// Sets the value for progress t in [0, 1] of one loop.
bool Apply(TweenState& s, float t) {
    // May lie outside [0, 1] for Back and Elastic. The function returns false only when the setter
    // throws.
    const float e = EaseValue(s.ease, t);
    Transform* tr = s.target;
    switch (s.kind) {
        case TweenState::Kind::Position: tr->SetPosition(LerpExact(s.startV, s.endV, e)); break;
        case TweenState::Kind::LocalPosition: tr->SetLocalPosition(LerpExact(s.startV, s.endV, e)); break;
        case TweenState::Kind::Scale: tr->SetLocalScale(LerpExact(s.startV, s.endV, e)); break;
        case TweenState::Kind::Rotation:
        case TweenState::Kind::LocalRotation: {
            // Unclamped slerp, so Back and Elastic overshoot in rotation too.
            Quat q = e == 1.0f ? s.endQ : e == 0.0f ? s.startQ : glm::normalize(glm::slerp(s.startQ, s.endQ, e));
            if (s.kind == TweenState::Kind::Rotation) tr->SetRotation(q);
            else tr->SetLocalRotation(q);
            break;
        }
        case TweenState::Kind::Float: {
            float v = e == 1.0f ? s.endF : e == 0.0f ? s.startF : s.startF + (s.endF - s.startF) * e;
            return Guarded("setter", [&] {
                if (s.setter) s.setter(v);
            });
        }
        case TweenState::Kind::Path: {
            Vec3 p = PathAt(s, e);
            tr->SetPosition(p);
            if (s.lookAhead > 0.0f) {
                // Near the end e + lookAhead passes 1 and PathAt wraps it, so the target already
                // turns toward the start of the next round.
                Vec3 dir = PathAt(s, e + s.lookAhead) - p;
                // Two points this close give no usable direction, so the rotation stays as it was.
                if (glm::length(dir) > 1e-6f) tr->SetRotation(math::LookRotation(dir));
            }
            break;
        }
    }
    return true;
}

// Ends the tween on its final value: the end, or the start for an even number of yoyo loops.
void Finish(TweenState& s) {
    // Two yoyo loops go there and back and end on 0, three end on 1. An endless yoyo that is
    // killed with complete ends on 1.
    float last = (s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0) ? 0.0f : 1.0f;
    // Set before any callback runs, so a Kill from inside one returns at once instead of finishing
    // the tween a second time.
    s.finished = true;
    s.completed = true;
    if (!Apply(s, last)) return;
    if (s.onUpdate) Guarded("OnUpdate", s.onUpdate);
    // Asked again because the setter or OnUpdate may have destroyed the target or a link, and then
    // OnComplete must stay silent.
    if (s.onComplete && s.Bound()) Guarded("OnComplete", s.onComplete);
}

// Advances a started tween to its elapsed time.
void Advance(TweenState& s) {
    const double d = s.duration;
    // A zero duration finishes at once, even with endless loops, and keeps the divisions below
    // from dividing by 0. The slack matters because ten steps of 0.1 add up to slightly less than
    // 1, which would cost one more frame.
    if (d <= 0.0 || (s.loops > 0 && s.elapsed + kTimeEpsilon >= d * s.loops)) {
        Finish(s);
        return;
    }
    double cycles = s.elapsed / d;
    // k is the number of whole loops done. The slack is turned from seconds into loops, and where
    // it rounds k up, the clamp below lifts the slightly negative remainder to 0.
    double k = std::floor(cycles + kTimeEpsilon / d);
    double t = std::clamp((s.elapsed - k * d) / d, 0.0, 1.0);
    // With d = 0.5, three yoyo loops and 1.0 s elapsed, k = 2 and t = 0 become k = 1 and t = 1.
    // Loop 1 runs backwards, so the value shown is the start, where the second loop ends.
    if (k > 0.0 && t * d <= kTimeEpsilon) {
        // Exactly on a loop boundary: show the end of the loop just done.
        k -= 1.0;
        t = 1.0;
    }
    // Odd loops run backwards, counting from 0; this needs k after the correction above.
    bool back = s.loopType == LoopType::Yoyo && std::fmod(k, 2.0) == 1.0;
    // A setter that throws ends the tween here, without OnUpdate or OnComplete.
    if (!Apply(s, static_cast<float>(back ? 1.0 - t : t))) {
        s.finished = true;
        return;
    }
    if (s.onUpdate) Guarded("OnUpdate", s.onUpdate);
}

std::shared_ptr<TweenState> Make(TweenState::Kind kind, Transform* target, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target = target;
    s->targetLife = LifeGuard(target);
    // A negative duration counts as 0, so the tween finishes on its first step.
    s->duration = std::max(0.0f, duration);
    return s;
}

// Call only while a runtime is current; HasCurrent is not asked here.
Tween AddToRuntime(std::shared_ptr<TweenState> s) { return Runtime::Current().Get<TweenService>().Add(std::move(s)); }

}  // namespace

// ---- handle --------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Replaces whatever delay is left, but only before the start, since Update would otherwise
    // hold a tween already in motion.
    if (state_ && !state_->started) state_->delayLeft = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (state_) {
        // Any negative count becomes -1, endless, and 0 becomes 1.
        state_->loops = count < 0 ? -1 : std::max(1, count);
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    // Holds one callback: a second call replaces the first.
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (state_) state_->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetLink(const Object* owner) {
    // Links add up, and the death of any one of them stops the tween. A null owner adds none.
    if (state_ && owner) state_->links.emplace_back(owner, LifeGuard(owner));
    return *this;
}
Tween& Tween::SetLookAhead(float fraction) {
    if (state_) state_->lookAhead = std::max(0.0f, fraction);
    return *this;
}

void Tween::Pause() {
    if (state_) state_->paused = true;
}

void Tween::Play() {
    if (state_) state_->paused = false;
}

bool Tween::IsPaused() const { return state_ && state_->paused; }

void Tween::Kill(bool complete) {
    if (!state_ || state_->finished) return;
    // Completing writes through the target, so a tween whose target or link is gone takes the
    // plain stop below.
    if (complete && state_->Bound()) {
        // A tween still in its delay has no start values yet. They are needed even to jump to the
        // end: a path needs its table, and an even number of yoyo loops ends on the start.
        if (!state_->started && !Begin(*state_)) {
            state_->finished = true;
            return;
        }
        Finish(*state_);
        return;
    }
    // Only marks the tween; the service drops it and its callbacks in an Update, which keeps this
    // usable while the list is being walked.
    state_->finished = true;
}

// Paused and delayed tweens count as active.
bool Tween::IsActive() const { return state_ && !state_->finished && state_->Bound(); }
bool Tween::IsComplete() const { return state_ && state_->completed; }
// Covers all loops and is not cut to the duration, so the last frame step may carry it past the
// end.
float Tween::Elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0.0f; }
// The length of one loop, whatever the loop count.
float Tween::Duration() const { return state_ ? state_->duration : 0.0f; }

// ---- makers --------------------------------------------------------------------------------------

Tween Tweens::Move(Transform& target, Vec3 worldPosition, float duration) {
    auto s = Make(TweenState::Kind::Position, &target, duration);
    s->endV = worldPosition;
    return AddToRuntime(std::move(s));
}
Tween Tweens::MoveLocal(Transform& target, Vec3 localPosition, float duration) {
    auto s = Make(TweenState::Kind::LocalPosition, &target, duration);
    s->endV = localPosition;
    return AddToRuntime(std::move(s));
}
Tween Tweens::Rotate(Transform& target, Quat worldRotation, float duration) {
    auto s = Make(TweenState::Kind::Rotation, &target, duration);
    s->endQ = glm::normalize(worldRotation);
    return AddToRuntime(std::move(s));
}
Tween Tweens::Rotate(Transform& target, Vec3 worldEulerDegrees, float duration) {
    // A quaternion holds a pose, not a number of turns, so asking for 360 degrees gives the same
    // end as 0.
    return Rotate(target, math::Euler(worldEulerDegrees), duration);
}
Tween Tweens::RotateLocal(Transform& target, Quat localRotation, float duration) {
    auto s = Make(TweenState::Kind::LocalRotation, &target, duration);
    s->endQ = glm::normalize(localRotation);
    return AddToRuntime(std::move(s));
}
Tween Tweens::Scale(Transform& target, Vec3 localScale, float duration) {
    auto s = Make(TweenState::Kind::Scale, &target, duration);
    s->endV = localScale;
    return AddToRuntime(std::move(s));
}
Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // There is no target, so KillTarget can find this tween only through an object given to
    // SetLink.
    auto s = Make(TweenState::Kind::Float, nullptr, duration);
    s->getter = std::move(getter);
    s->setter = std::move(setter);
    s->endF = end;
    return AddToRuntime(std::move(s));
}
Tween Tweens::Path(Transform& target, std::vector<Vec3> points, float duration) {
    if (points.empty()) {
        Log::Error("Tweens::Path needs at least one point");
        // The empty handle lets a chain of setters after this call run without effect.
        return {};
    }
    auto s = Make(TweenState::Kind::Path, &target, duration);
    s->points = std::move(points);
    s->ease = Ease::Linear;  // a path usually runs at even speed
    return AddToRuntime(std::move(s));
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!Runtime::HasCurrent()) return 0;
    auto* service = Runtime::Current().Find<TweenService>();
    // No service means no tweens, so nothing was killed.
    return service ? service->KillTarget(target, complete) : 0;
}

int Tweens::ActiveCount() {
    if (!Runtime::HasCurrent()) return 0;
    auto* service = Runtime::Current().Find<TweenService>();
    return service ? service->ActiveCount() : 0;
}

// ---- service -------------------------------------------------------------------------------------

TweenService::TweenService() {
    // The hook captures this, so the destructor has to remove it while the runtime is still there.
    hook_ = Runtime::Current().AddHook(FramePhase::Animate, [this] { Update(); });
}

TweenService::~TweenService() {
    if (Runtime::HasCurrent()) Runtime::Current().RemoveHook(FramePhase::Animate, hook_);
    for (auto& s : tweens_) {
        // Handles may outlive the service. Marked as finished, their tweens read as inactive and
        // Kill does nothing.
        s->finished = true;
        s->Release();
    }
}

Tween TweenService::Add(std::shared_ptr<TweenState> state) {
    state->createdFrame = Time::frameCount;
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenService::Update() {
    const int frame = Time::frameCount;
    const double scaled = Time::deltaTime;
    const double real = Time::unscaledDeltaTime;
    updating_ = true;
    bool anyDone = false;
    // By index: callbacks may add tweens, which first move next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Refers to the state itself, not to the list's slot, so it stays valid when a callback
        // adds a tween and the vector moves its storage.
        TweenState& s = *tweens_[i];
        if (s.finished) {
            anyDone = true;
            continue;
        }
        if (!s.Bound()) {
            s.finished = true;  // its target is gone: stop without a word
            anyDone = true;
            continue;
        }
        // A tween made in frame 10 first moves in frame 11. One added by a callback during this
        // walk is reached by the same loop and skipped here. Paused tweens stop at this point too,
        // but only after the check that their objects live.
        if (s.createdFrame >= frame || s.paused) continue;
        auto keep = tweens_[i];  // a callback may kill and drop the list's copy
        double dt = s.unscaled ? real : scaled;
        if (s.delayLeft > 0.0) {
            s.delayLeft -= dt;
            if (s.delayLeft > kTimeEpsilon) continue;
            // With 0.010 s of delay left and a step of 0.016 s, delayLeft becomes -0.006 and the
            // tween plays 0.006 s in this same frame, so a delay does not round up to whole
            // frames.
            dt = std::max(0.0, -s.delayLeft);  // what is left of this frame after the delay
            s.delayLeft = 0.0;
        }
        if (!s.started && !Begin(s)) {
            s.finished = true;
            anyDone = true;
            continue;
        }
        s.elapsed += dt;
        Advance(s);
        if (s.finished) anyDone = true;
    }
    updating_ = false;
    // Erasing waits until the walk is over, because removing an entry earlier would shift the
    // indexes still to come.
    if (anyDone)
        std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) {
            if (!s->finished) return false;
            // Handles can keep the state alive after it leaves the list, so the callbacks are
            // cleared explicitly rather than left to the destructor.
            s->Release();
            return true;
        });
}

int TweenService::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // A copy: completing runs callbacks, which may add tweens.
    auto list = tweens_;
    for (auto& s : list) {
        // The callback of a tween completed earlier in this loop may have finished this one
        // already; it is then not counted.
        if (s->finished) continue;
        // A dead target's address may belong to a new object by now, so the address alone does not
        // make a match.
        bool match = static_cast<const Object*>(s->target) == target && s->targetLife.Alive();
        for (auto& l : s->links) match = match || l.first == target;
        if (!match) continue;
        // Goes through a temporary handle, so completing follows the same rules as Tween::Kill.
        // Tweens added by its callbacks are not in the copy and keep running.
        Tween(s).Kill(complete);
        ++n;
    }
    return n;
}

int TweenService::ActiveCount() const {
    int n = 0;
    // The list may still hold finished or unbound tweens that the next Update will drop, so its
    // size would count too many.
    for (auto& s : tweens_)
        if (!s->finished && s->Bound()) ++n;
    return n;
}

}  // namespace engine
