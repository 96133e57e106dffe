/*
 * Checks the numbers that drive fog, detail level and render scale, then camera projection and the
 * lookup of the main camera and sun. The settings tests write fields through the reference from
 * RenderSettings::Current() and ask the same object for the derived value. The camera and light
 * tests build objects in a scene and query them. Each test creates its Harness before it touches
 * settings or objects.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(RenderSettings, LinearFogFactorTable) {
    griya::test::Harness h;
    RenderSettings& rs = RenderSettings::Current();
    struct Case {
        bool fog;
        // The factor is the share of the surface colour left: 1 is clear, 0 is full fog. For
        // 50..150 at 125 it is (150 - 125) / (150 - 50) = 0.25.
        float start, end, distance, expected;
    } cases[] = {
        {false, 0, 300, 1000, 1.0f},  // fog off: nothing fades
        {true, 0, 300, 0, 1.0f},      {true, 0, 300, 150, 0.5f}, {true, 0, 300, 300, 0.0f},
        {true, 0, 300, 900, 0.0f},    {true, 50, 150, 20, 1.0f}, {true, 50, 150, 125, 0.25f},
        // start at or past the end: a hard edge instead of a division by zero
        {true, 100, 100, 99, 1.0f},   {true, 100, 100, 100, 0.0f}, {true, 200, 100, 150, 0.0f},
    };
    for (const Case& c : cases) {
        rs.fog = c.fog;
        rs.fogStartDistance = c.start;
        rs.fogEndDistance = c.end;
        EXPECT_FLOAT_EQ(rs.FogFactor(c.distance), c.expected) << c.start << ".." << c.end << " at " << c.distance;
    }
}

TEST(RenderSettings, LodSwitchFollowsBiasAndRenderScaleIsBounded) {
    griya::test::Harness h;
    RenderSettings& rs = RenderSettings::Current();
    rs.lodDistance = 40;
    rs.lodBias = 1;
    EXPECT_EQ(rs.LodLevel(39), 0);
    EXPECT_EQ(rs.LodLevel(41), 1);
    // The switch distance is lodDistance times lodBias, here 40 * 2 = 80, so 79 still gets full
    // detail.
    rs.lodBias = 2;
    EXPECT_EQ(rs.LodLevel(79), 0);
    rs.lodBias = -1;  // a negative bias means "always coarse", not a flipped test
    EXPECT_EQ(rs.LodLevel(1), 1);

    // Results stay within 0.1 to 1. NaN needs its own case, because its comparisons are all false
    // and an ordinary clamp would let it through.
    for (auto [in, out] : {std::pair{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.1f}, {-3.0f, 0.1f}, {4.0f, 1.0f},
                           {std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        rs.renderScale = in;
        EXPECT_FLOAT_EQ(rs.EffectiveRenderScale(), out);
    }
}

TEST(Camera, ProjectionAndViewportPoints) {
    griya::test::Harness h;
    auto* go = NewGameObject("Cam");
    auto& cam = go->AddComponent<Camera>();
    go->transform().SetPosition({0, 1, -10});
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100.0f;

    // x and y run from 0 to 1 across the view with 0.5 at the centre, while z is the distance
    // ahead in world units: from -10 to 0 is 10.
    Vec3 ahead = cam.WorldToViewportPoint({0, 1, 0}, 16.0f / 9.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToViewportPoint({2, 1, 0}, 1.0f).x, 0.5f);  // +X is to the right
    EXPECT_GT(cam.WorldToViewportPoint({0, 3, 0}, 1.0f).y, 0.5f);  // +Y is up

    // Near and far planes land on the ends of the depth range.
    Mat4 p = cam.ProjectionMatrix(1.0f);
    // These points are in view space, where +Z is forward. Dividing by w gives the depth, from -1
    // at the near plane to 1 at the far one.
    Vec4 n = p * Vec4(0, 0, 0.5f, 1), f = p * Vec4(0, 0, 100.0f, 1);
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);

    // Turning the camera 90 degrees right puts +X straight ahead.
    go->transform().SetRotation(math::Euler(0, 90, 0));
    Vec3 right = cam.WorldToViewportPoint({10, 1, -10}, 1.0f);
    EXPECT_NEAR(right.x, 0.5f, 1e-4f);
    EXPECT_GT(right.z, 0.0f);
}

TEST(Camera, MainPrefersTaggedEnabledCameraAndSunIsFirstDirectionalLight) {
    griya::test::Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& a = NewGameObject("A")->AddComponent<Camera>();
    auto* bObj = NewGameObject("B");
    auto& b = bObj->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);
    // Tagging after the component was added must still count.
    bObj->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &b);
    // b keeps its tag, but a disabled camera is passed over in favour of the untagged one.
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &a);

    EXPECT_EQ(Light::Sun(), nullptr);
    auto& point = NewGameObject("Lamp")->AddComponent<Light>();
    point.type = LightType::Point;
    EXPECT_EQ(Light::Sun(), nullptr);
    // No type is set, so this relies on a new Light being directional.
    auto& sun = NewGameObject("Sun")->AddComponent<Light>();
    EXPECT_EQ(Light::Sun(), &sun);
}
