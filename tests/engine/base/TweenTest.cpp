// Tweens: exact endpoints, easing curves, loops, kill, target life and time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Tween.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// One stepped frame is a tenth of a second, so durations read directly as frame counts: a 0.7 s
// tween ends on frame 7.
constexpr float kDt = 0.1f;

// Compares axis by axis, so eps bounds the error on one axis and not the distance between the
// points.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// This list is kept by hand: a new Ease is tested once it is added here too.
const Ease kAllEases[] = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,     Ease::InOutQuart, Ease::InSine,    Ease::OutSine,
    Ease::InOutSine, Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

}  // namespace

TEST(Tween, EveryEaseStartsAtZeroEndsAtOneAndTheSimpleOnesNeverTurnBack) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison on purpose: a tween can only land on its end value if the curve gives
        // exactly 1 there, without a rounding remainder.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        // This compares enum values, so it relies on the order in which Ease is declared, not on
        // the order of kAllEases. A monotonic ease declared after InBack would skip the checks
        // below.
        const bool monotonic = e < Ease::InBack;  // Back, Elastic and Bounce swing on purpose
        float prev = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = EaseValue(e, i / 100.0f);
            if (monotonic) {
                // The small slack absorbs float rounding between neighbouring samples. ASSERT
                // stops at the first bad sample instead of reporting up to a hundred.
                ASSERT_GE(v, prev - 1e-6f) << "at " << i;
                ASSERT_LE(v, 1.0f + 1e-6f);
            }
            prev = v;
        }
    }
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "Back pulls back first";
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "and overshoots at the other end";
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1.0f);
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
    // Out mirrors In: 1 - (1 - 0.5)^2 = 0.75, where InQuad would give 0.25.
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
}

TEST(Tween, TransformTweensLandExactlyOnTheirEndValues) {
    griya::test::Harness h;
    Transform& t = NewGameObject("T")->transform();
    t.SetPosition({0.1f, 0.2f, 0.3f});
    // Values such as 1.7 and -3.3 have no exact float form, so computing start + (end - start) may
    // miss them by a bit. The equality checks below leave no room for that.
    const Vec3 pos{1.7f, -3.3f, 0.9f}, scale{0.3f, 2.1f, 1.0f};
    const Quat rot = math::Euler(10, 200, 30);
    int completes = 0;
    Tweens::Move(t, pos, 0.7f).SetEase(Ease::OutBack).OnComplete([&] { ++completes; });
    Tweens::Scale(t, scale, 0.3f).SetEase(Ease::InOutSine).OnComplete([&] { ++completes; });
    Tweens::Rotate(t, rot, 0.5f).SetEase(Ease::OutElastic).OnComplete([&] { ++completes; });
    // Seven frames cover the longest of the three; the scale is done after 3 frames and the
    // rotation after 5, and both must hold their end values until the check.
    h.Step(7, kDt);
    EXPECT_EQ(t.position(), pos);
    EXPECT_EQ(t.localScale(), scale);
    EXPECT_EQ(t.rotation(), rot);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, ProgressFollowsTheFramesAndTheEase) {
    griya::test::Harness h;
    Transform& t = NewGameObject("T")->transform();
    Tween tw = Tweens::MoveLocal(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    std::vector<float> xs;
    // The callback runs after the new value has been written, so the first entry is the position
    // after one step and not the start.
    tw.OnUpdate([&] { xs.push_back(t.localPosition().x); });
    h.Step(1, kDt);  // made before frame 1: moves from frame 1 on
    EXPECT_NEAR(xs.at(0), 1.0f, 1e-4f);
    h.Step(9, kDt);
    ASSERT_EQ(xs.size(), 10u);
    // The fifth frame is at 0.5 s of 1 s, so a linear move over 10 units stands at 5.
    EXPECT_NEAR(xs[4], 5.0f, 1e-4f);
    EXPECT_EQ(xs[9], 10.0f);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(tw.IsActive());

    float v = 2.0f;
    // The getter supplies the start value and the setter receives the eased one, so a plain
    // variable can be animated without a Transform.
    Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f).SetEase(Ease::InQuad);
    h.Step(5, kDt);
    // Halfway through, InQuad gives 0.5 * 0.5 = 0.25, and a quarter of the way from 2 to 4 is 2.5.
    EXPECT_NEAR(v, 2.0f + 2.0f * 0.25f, 1e-4f);
    h.Step(5, kDt);
    EXPECT_EQ(v, 4.0f);
}

TEST(Tween, DelayHoldsTheStartAndReadsStartValuesLate) {
    griya::test::Harness h;
    Transform& t = NewGameObject("T")->transform();
    int completes = 0;
    // Frames 1 to 3 are the delay and frames 4 to 7 the move. Had the start been read when the
    // tween was made, the halfway point would be 2 instead of 3.
    Tweens::MoveLocal(t, {4, 0, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(0.3f).OnComplete([&] { ++completes; });
    t.SetLocalPosition({2, 0, 0});  // moved after the tween was made, before it starts
    h.Step(3, kDt);
    EXPECT_EQ(t.localPosition().x, 2.0f);
    h.Step(2, kDt);
    EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-4f) << "halfway from where it was at the start";
    h.Step(2, kDt);
    EXPECT_EQ(t.localPosition().x, 4.0f);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, LoopsRestartAndYoyo) {
    // A pass takes 4 frames and is sampled on even ones, so a sample shows either its middle or
    // its end. A finished pass shows its end value for that frame before the next one starts:
    // Restart gives 10 on frame 4, not 0. Yoyo ends at 0 after an even number of passes and at 10
    // after an odd one; the endless case stops at 20 frames, which is 5 passes.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        int frames;                 // frames stepped
        std::vector<float> sample;  // x after frames 2, 4, 6, ... (duration 0.4 s, 4 frames)
        float final;
        bool completed;
    } cases[] = {
        {"restart twice", 2, LoopType::Restart, 8, {5, 10, 5, 10}, 10, true},
        {"yoyo twice", 2, LoopType::Yoyo, 8, {5, 10, 5, 0}, 0, true},
        {"yoyo three times", 3, LoopType::Yoyo, 12, {5, 10, 5, 0, 5, 10}, 10, true},
        {"yoyo forever", -1, LoopType::Yoyo, 20, {5, 10, 5, 0, 5, 10, 5, 0, 5, 10}, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness per case keeps the endless tween of the last row from running on beside
        // another case.
        griya::test::Harness h;
        Transform& t = NewGameObject("T")->transform();
        int completes = 0;
        Tween tw = Tweens::MoveLocal(t, {10, 0, 0}, 0.4f)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int f = 1; f <= c.frames; ++f) {
            h.Step(1, kDt);
            // Rounding to thousandths lets the whole vector be compared with ==; the final
            // position is checked unrounded below.
            if (f % 2 == 0) seen.push_back(std::round(t.localPosition().x * 1000.0f) / 1000.0f);
        }
        EXPECT_EQ(seen, c.sample);
        EXPECT_EQ(t.localPosition().x, c.final);
        EXPECT_EQ(completes, c.completed ? 1 : 0);
        EXPECT_EQ(tw.IsActive(), !c.completed);
    }
}

TEST(Tween, KillWithOrWithoutCompleting) {
    griya::test::Harness h;
    Transform& a = NewGameObject("A")->transform();
    Transform& b = NewGameObject("B")->transform();
    int completes = 0;
    Tween ta = Tweens::MoveLocal(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Tween tb = Tweens::MoveLocal(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    h.Step(3, kDt);
    // A plain Kill leaves the object where it is and calls nothing, while Kill(true) jumps to the
    // end value and fires OnComplete. That is why only one completion is counted.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a.localPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(b.localPosition().x, 10.0f);
    EXPECT_EQ(completes, 1);
    // Ten frames are more than the 0.7 s that were left, so a tween still running would have
    // reached 10 by now.
    h.Step(10, kDt);
    EXPECT_NEAR(a.localPosition().x, 3.0f, 1e-4f) << "a killed tween moves no more";
    EXPECT_EQ(completes, 1);
    tb.Kill(true);  // twice: nothing more
    EXPECT_EQ(completes, 1);

    // By target, from inside a callback of the same tween.
    Tween again = Tweens::MoveLocal(a, {0, 0, 0}, 1.0f).SetLoops(-1);
    // The tween loops endlessly, so nothing but this call can end it. The target is the same
    // Transform pointer the tween was made with, and the kill arrives while that tween is being
    // updated.
    again.OnUpdate([&] { Tweens::Kill(&a); });
    h.Step(2, kDt);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, DestroyedTargetStopsTheTweenSilently) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("T");
    GameObject* owner = NewGameObject("Owner");
    int completes = 0, updates = 0;
    Tween move = Tweens::Move(o->transform(), {5, 5, 5}, 1.0f).OnComplete([&] { ++completes; }).OnUpdate([&] {
        ++updates;
    });
    float v = 0.0f;
    // A Float tween works through two lambdas and has no target object to watch, so SetLink ties
    // its life to the owner.
    Tween linked = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetLink(owner).OnComplete([&] {
        ++completes;
    });
    h.Step(3, kDt);
    Destroy(o);
    Destroy(owner);
    h.Step(1, kDt);  // the frame of Destroy still animates
    // Three frames before Destroy and the one in which it takes effect make four updates.
    EXPECT_EQ(updates, 4);
    float vAtDestroy = v;
    // Twenty frames are well past the 0.6 s left, so a surviving tween would have changed v and
    // completed.
    h.Step(20, kDt);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(v, vAtDestroy);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    move.Kill(true);  // on a dead target: no callback, no crash
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(h.LogContains("Exception"));
}

TEST(Tween, ScaledTimeStopsWithTimeScaleUnlessUnscaled) {
    griya::test::Harness h;
    Transform& a = NewGameObject("A")->transform();
    Transform& b = NewGameObject("B")->transform();
    Tweens::MoveLocal(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween follow unscaled time, so it finishes its 0.5 s in five
    // frames while the scale is zero.
    Tweens::MoveLocal(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0.0f;
    h.Step(5, kDt);
    EXPECT_EQ(a.localPosition().x, 0.0f);
    EXPECT_EQ(b.localPosition().x, 1.0f);
    Time::timeScale = 2.0f;
    h.Step(1, kDt);
    // One frame at double scale is 0.2 s, which is 0.4 of the 0.5 s duration. The frames at scale
    // zero added nothing.
    EXPECT_NEAR(a.localPosition().x, 0.4f, 1e-4f);
}

TEST(Tween, PathRunsThroughEveryPointAndClosesTheLoop) {
    griya::test::Harness h;
    Transform& t = NewGameObject("T")->transform();
    const std::vector<Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // The object already stands on the first point, so the loop has four sides of 10 units, each
    // taking 1 s or 10 frames.
    Tween tw = Tweens::Path(t, square, 4.0f).SetLookAhead(0.01f);
    std::vector<Vec3> seen;
    tw.OnUpdate([&] { seen.push_back(t.position()); });
    h.Step(40, kDt);
    ASSERT_EQ(seen.size(), 40u);
    // Even speed on a symmetric loop: a quarter of the time reaches each corner.
    ExpectNear(seen[9], square[1], 0.3f);
    ExpectNear(seen[19], square[2], 0.3f);
    ExpectNear(seen[29], square[3], 0.3f);
    EXPECT_EQ(seen[39], square[0]) << "closed: back where it began, exactly";
    float maxStep = 0.0f;
    for (size_t i = 1; i < seen.size(); ++i) maxStep = std::max(maxStep, glm::length(seen[i] - seen[i - 1]));
    // Even speed means about 40 units in 40 frames, or 1 per frame; 1.5 leaves room for a curved
    // route but not for a skipped stretch.
    EXPECT_LT(maxStep, 1.5f) << "no jumps";

    // Starting away from the first point: the path begins where the object is.
    Transform& u = NewGameObject("U")->transform();
    u.SetPosition({-5, 0, 0});
    float farthest = 0.0f;
    // Positions are sampled once a frame and can step over the point at z = 5, so the check asks
    // for more than 4.
    Tweens::Path(u, {{0, 0, 0}, {0, 0, 5}}, 1.0f).OnUpdate([&] { farthest = std::max(farthest, u.position().z); });
    h.Step(10, kDt);
    EXPECT_EQ(u.position(), Vec3(-5, 0, 0));
    EXPECT_GT(farthest, 4.0f) << "went through the last point on the way";
}

TEST(Tween, PathFacesAlongItsWay) {
    griya::test::Harness h;
    Transform& t = NewGameObject("T")->transform();
    Tweens::Path(t, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 4.0f).SetLookAhead(0.02f);
    h.Step(5, kDt);  // midway along the first side, heading +X
    // A dot product above 0.9 means the heading is within about 26 degrees of the side's
    // direction.
    EXPECT_GT(glm::dot(t.forward(), Vec3(1, 0, 0)), 0.9f);
    h.Step(10, kDt);  // midway along the second side, heading +Z
    EXPECT_GT(glm::dot(t.forward(), Vec3(0, 0, 1)), 0.9f);
}

// A tween stores its callback and the callback stores a handle to the tween, a ring that could
// keep both alive. The shared token inside the callbacks shows whether they were destroyed.
TEST(Tween, ACallbackHoldingItsOwnHandleDoesNotKeepTheTweenForEver) {
    std::weak_ptr<int> watch;
    {
        griya::test::Harness h;
        Transform& t = NewGameObject("T")->transform();
        auto token = std::make_shared<int>(1);
        watch = token;
        Tween done = Tweens::MoveLocal(t, {1, 0, 0}, 0.2f);
        done.OnComplete([done, token] { (void)done; });
        // At 10 s this one is still running when the harness goes, whereas the first ends after 2
        // of the 5 frames. Both ways of dropping a callback are covered.
        Tween running = Tweens::MoveLocal(t, {2, 0, 0}, 10.0f);
        running.OnUpdate([running, token] { (void)running; });
        h.Step(5, kDt);
        EXPECT_TRUE(done.IsComplete());
    }
    // The local token is gone with the block and watch does not own it, so only a leftover
    // callback could still keep it alive.
    EXPECT_TRUE(watch.expired()) << "finished and left-over tweens drop their callbacks";
}
