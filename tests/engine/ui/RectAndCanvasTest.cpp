// Rectangles from anchors, pivots and scales, and canvas scaling to the screen.
#include <gtest/gtest.h>

#include "engine/base/Transform.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiTestTree.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace engine::ui;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

}  // namespace

TEST(RectTransform, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    griya::test::Harness h;
    auto* canvas = griya::test::MakeCanvas();
    ExpectRect(RectTransform::WorldRectOf(*canvas), 0, 0, 1920, 1080);

    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    const Case cases[] = {
        // Centred 200x100 box.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        // Top-right corner, pivot at its own top-right, 10 units in.
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 50}, {1610, 1020, 300, 50}},
        // Stretched with a 20-unit margin all round.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
        // Stretched horizontally along the bottom, 80 high.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1920, 80}},
    };
    for (const auto& c : cases) {
        auto* go = NewGameObject("Box", &canvas->transform());
        auto& rt = go->AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        ExpectRect(rt.WorldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(RectTransform, ChildrenFollowTheParentRectAndScale) {
    griya::test::Harness h;
    auto* canvas = griya::test::MakeCanvas();
    auto* panel = griya::test::MakeRect("Panel", canvas, 100, 100, 400, 200);
    auto* child = NewGameObject("Child", &panel->transform());
    auto& rt = child->AddComponent<RectTransform>();
    rt.Stretch();
    rt.SetOffsetMin({10, 10});
    rt.SetOffsetMax({-10, -10});
    ExpectRect(rt.WorldRect(), 110, 110, 380, 180);

    // A panel scaled by half about its pivot (its lower-left corner) shrinks its children too.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(rt.WorldRect(), 105, 105, 190, 90);

    // SetPosition moves the pivot to a canvas point through the parent's scale.
    panel->transform().SetLocalScale({1, 1, 1});
    auto* dot = griya::test::MakeRect("Dot", panel, 0, 0, 10, 10);
    dot->GetComponent<RectTransform>()->SetPosition({300, 250});
    ExpectRect(RectTransform::WorldRectOf(*dot), 300, 250, 10, 10);
    EXPECT_EQ(dot->GetComponent<RectTransform>()->anchoredPosition, Vec2(200, 150));

    // An object without a RectTransform fills its parent.
    auto* fill = NewGameObject("Fill", &panel->transform());
    ExpectRect(RectTransform::WorldRectOf(*fill), 100, 100, 400, 200);
}

TEST(Canvas, ScalesToTheScreenByMatchingWidthOrHeight) {
    griya::test::Harness h;
    auto* go = griya::test::MakeCanvas();
    auto& canvas = *go->GetComponent<Canvas>();
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f}, {{3840, 2160}, 0.5f, 2.0f}, {{960, 540}, 0.0f, 0.5f},
        // 4:3 screen: width ratio 0.5, height ratio 0.8 blended in log space.
        {{960, 864}, 0.0f, 0.5f}, {{960, 864}, 1.0f, 0.8f}, {{960, 864}, 0.5f, 0.632455532f},
    };
    for (const auto& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }

    // The canvas size is the screen size in canvas units; a wider screen gives a wider canvas.
    canvas.matchWidthOrHeight = 1.0f;
    EventSystem::Current().screenSize = {2560, 1080};
    EXPECT_FLOAT_EQ(canvas.size().x, 2560.0f);
    EXPECT_FLOAT_EQ(canvas.size().y, 1080.0f);
    // Screen pixels have y down; canvas units y up.
    EventSystem::Current().screenSize = {960, 540};
    EXPECT_EQ(canvas.CanvasToScreen({1920, 1080}), Vec2(960, 0));
    EXPECT_EQ(canvas.ScreenToCanvas({480, 540}), Vec2(960, 0));

    canvas.scaleWithScreenSize = false;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}
