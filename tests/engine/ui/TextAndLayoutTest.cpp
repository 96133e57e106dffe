// Rich-text parsing, layout groups, size fitting and scroll positions.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "tests/engine/ui/UiTestTree.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace engine::ui;
using griya::test::MakeCanvas;
using griya::test::MakeRect;

// Parses tagged strings into styled runs, and lays out small trees of rectangles whose world
// positions can be worked out by hand. A layout test places rectangles by their lower-left
// corners, adds a group or fitter, runs a layout pass and compares world rectangles. The pass
// comes from the event system, from a rebuild of one object or from a whole harness step. World y
// grows upwards, so stacking from the top means falling y values, and checks on the top edge use
// yMax. The scroll test needs no layout pass, as its setters move the content directly.
TEST(Text, RichTextTagsAreStrippedAndStyled) {
    struct Case {
        std::string in, plain;
    };
    // Only a tag that is understood and has a partner to close is removed; anything else stays in
    // the text letter for letter. An opening tag without its end still applies up to the end of
    // the string. Colours may have six hex digits or eight.
    const Case cases[] = {
        {"<color=#eb3443>No Translation Found For </color> : Key", "No Translation Found For  : Key"},
        {"<b>Tebal</b> biasa", "Tebal biasa"},
        {"<color=#ff0000><b>a</b>b</color>c", "abc"},
        {"<color=#ff000080>half</color>", "half"},
        {"1 < 2 > 0", "1 < 2 > 0"},              // not tags
        {"<i>miring</i>", "<i>miring</i>"},      // not in the subset: shown as written
        {"<color=red>x</color>", "<color=red>x</color>"},  // a colour must be #hex
        {"a</b>", "a</b>"},                      // nothing to close
        {"<b>open to the end", "open to the end"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::StripRichText(c.in), c.plain) << c.in;

    // Style changes cut the text into runs: "a" is inside both tags, "b" is left with the colour
    // once the bold ends, and "c" follows the last closing tag.
    auto runs = Text::ParseRichText("<color=#ff0000><b>a</b>b</color>c");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].color, Color::Red());
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].color, Color::Red());
    EXPECT_EQ(runs[2].text, "c");
    // Outside a colour tag the run has no colour at all, which differs from carrying a default
    // one.
    EXPECT_FALSE(runs[2].color.has_value());

    griya::test::Harness h;
    auto& t = NewGameObject("T")->AddComponent<Text>();
    t.text = "<b>x</b>";
    // With rich text off the tags are ordinary characters, so the plain text equals the source.
    t.richText = false;
    EXPECT_EQ(t.PlainText(), "<b>x</b>");
}

TEST(Layout, VerticalGroupStacksChildrenFromTheTop) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* list = MakeRect("List", canvas, 100, 100, 300, 500);
    auto& g = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expected rectangles below show.
    g.padding = {10, 10, 20, 0};
    g.spacing = 5;
    g.childForceExpandHeight = false;
    g.childControlWidth = true;  // full inner width (force expand)
    auto* a = MakeRect("A", list, 0, 0, 50, 40);
    auto* hidden = MakeRect("Hidden", list, 0, 0, 50, 40);
    // An inactive child takes no height and no spacing, so B follows A directly.
    hidden->SetActive(false);
    auto* b = MakeRect("B", list, 0, 0, 50, 60);
    auto* free = MakeRect("Free", list, 7, 7, 10, 10);
    free->AddComponent<LayoutElement>().ignoreLayout = true;

    EventSystem::Current().UpdateLayout();
    // The list's top edge is at 100 + 500 = 600. A starts 20 below it and is 40 high, so y = 600 -
    // 20 - 40 = 540. B is 5 + 60 lower, at 475. Both are 300 - 10 - 10 = 280 wide.
    EXPECT_EQ(RectTransform::WorldRectOf(*a), (Rect{110, 540, 280, 40}));
    EXPECT_EQ(RectTransform::WorldRectOf(*b), (Rect{110, 475, 280, 60}));
    // The ignored child keeps its own place, 7 units in from the list's corner at 100.
    EXPECT_EQ(RectTransform::WorldRectOf(*free), (Rect{107, 107, 10, 10}));
    // Controlled widths ask the children, which want nothing: only the padding.
    EXPECT_EQ(g.PreferredSize(), Vec2(20, 20 + 40 + 5 + 60));
    // Laying out again does not feed the stretched widths back.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    EXPECT_EQ(g.PreferredSize(), Vec2(20, 20 + 40 + 5 + 60));

    // Centred alignment moves the block to the middle of the free height.
    g.childAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    // The inner height is 500 - 20 = 480 and the two children with their spacing take 105. Half of
    // the remaining 375 goes above the block, so A's top is at 580 - 187.5 = 392.5.
    float freeSpace = 480 - 105;
    EXPECT_FLOAT_EQ(RectTransform::WorldRectOf(*a).yMax(), 600 - 20 - freeSpace / 2);
}

// The frame's layout keeps which objects lay out between structure changes; every change
// that decides what it does must still show in the next layout.
TEST(Layout, TheFramesLayoutSeesEveryChangeAtOnce) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* list = MakeRect("List", canvas, 0, 0, 100, 300);
    auto& v = list->AddComponent<VerticalLayoutGroup>();
    v.childForceExpandHeight = false;
    auto* a = MakeRect("A", list, 0, 0, 50, 40);
    auto top = [&](GameObject* o) { return RectTransform::WorldRectOf(*o).yMax(); };
    EventSystem::Current().UpdateLayout();
    EXPECT_FLOAT_EQ(top(a), 300);

    auto* b = MakeRect("B", list, 0, 0, 50, 60);
    EventSystem::Current().UpdateLayout();
    // A fills the top 40 of 300 units, so B's top is at 260.
    EXPECT_FLOAT_EQ(top(b), 260) << "a child added";

    a->SetActive(false);
    // B is moved by hand first, so that the next pass has to place it again.
    b->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    EventSystem::Current().UpdateLayout();
    EXPECT_FLOAT_EQ(top(b), 300) << "a child switched off";
    a->SetActive(true);

    // Both groups sit on the same object, and the test keeps just one of them enabled at a time.
    // The disabled one stays attached, so the layout must look for an enabled group and not settle
    // for the first it finds.
    v.SetEnabled(false);
    auto& hz = list->AddComponent<HorizontalLayoutGroup>();
    hz.childForceExpandWidth = false;
    hz.childControlHeight = false;
    EventSystem::Current().UpdateLayout();
    // Widths are not controlled here, so A keeps its 50 units and B starts right after them.
    EXPECT_FLOAT_EQ(RectTransform::WorldRectOf(*b).x, 50) << "a second group takes over from a disabled first";
    hz.SetEnabled(false);
    v.SetEnabled(true);
    EventSystem::Current().UpdateLayout();
    EXPECT_FLOAT_EQ(top(b), 260) << "the first group back";

    list->SetActive(false);
    b->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    // Remembers where B was put by hand. A pass over the inactive list must leave it there, while
    // the pass after reactivation returns it to its slot.
    const Rect moved = RectTransform::WorldRectOf(*b);
    EventSystem::Current().UpdateLayout();
    EXPECT_EQ(RectTransform::WorldRectOf(*b), moved) << "an inactive list is not laid out";
    list->SetActive(true);
    EventSystem::Current().UpdateLayout();
    EXPECT_FLOAT_EQ(top(b), 260) << "and is again once active";

    auto* c = MakeRect("C", canvas, 0, 0, 50, 30);
    // C starts outside the list and arrives by reparenting, a different route from B, which was
    // created inside it. Its top is 300 - 40 - 60 = 200.
    c->transform().SetParent(&list->transform(), false);
    EventSystem::Current().UpdateLayout();
    EXPECT_FLOAT_EQ(top(c), 200) << "a child moved in";
}

TEST(Layout, HorizontalGroupSharesExtraSpaceByFlexibility) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* row = MakeRect("Row", canvas, 0, 0, 400, 100);
    auto& g = row->AddComponent<HorizontalLayoutGroup>();
    g.childControlWidth = g.childControlHeight = true;
    // Leftover width is then shared by flexibleWidth alone, which Fixed does not set.
    g.childForceExpandWidth = false;
    auto* fixed = MakeRect("Fixed", row, 0, 0, 10, 10);
    fixed->AddComponent<LayoutElement>().preferredWidth = 100;
    auto* grow = MakeRect("Grow", row, 0, 0, 50, 10);
    grow->AddComponent<LayoutElement>().flexibleWidth = 1;
    EventSystem::Current().UpdateLayout();
    EXPECT_EQ(RectTransform::WorldRectOf(*fixed), (Rect{0, 0, 100, 100}));
    // Fixed takes its preferred 100 of the row's 400 units, and the remaining 300 go to Grow, the
    // one flexible child. Grow's own width of 50 does not count, because the group controls
    // widths.
    EXPECT_EQ(RectTransform::WorldRectOf(*grow), (Rect{100, 0, 300, 100}));
}

TEST(Layout, GridFillsRowsAndFitterSizesToContent) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* grid = MakeRect("Grid", canvas, 0, 0, 350, 10);
    auto& g = grid->AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 10};
    auto& fit = grid->AddComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The grid is anchored at the top so growing it moves its bottom edge.
    auto* rt = grid->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {0, 0};
    GameObject* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = MakeRect("Cell" + std::to_string(i), grid, 0, 0, 1, 1);

    h.Step();  // the frame's layout pass
    // Three columns fit 350 units; five cells make two rows.
    EXPECT_EQ(RectTransform::WorldRectOf(*grid), (Rect{0, 1080 - 110, 350, 110}));
    // Cells are placed from the top left in steps of 110 across and 60 down, and their own size of
    // 1 by 1 is replaced. Three columns need 320 units and four would need 430. Cell 4 is the
    // second in row two: x = 110, y = 1030 - 60 = 970.
    EXPECT_EQ(RectTransform::WorldRectOf(*cells[0]), (Rect{0, 1030, 100, 50}));
    EXPECT_EQ(RectTransform::WorldRectOf(*cells[2]), (Rect{220, 1030, 100, 50}));
    EXPECT_EQ(RectTransform::WorldRectOf(*cells[4]), (Rect{110, 970, 100, 50}));

    // Switched off, the fitter leaves the last size.
    fit.SetEnabled(false);
    // Three cells are left, which need one row of 50. The height therefore stays at 110 until the
    // fitter is on again.
    cells[4]->SetActive(false);
    cells[3]->SetActive(false);
    h.Step();
    EXPECT_FLOAT_EQ(RectTransform::WorldRectOf(*grid).height, 110);
    fit.SetEnabled(true);
    h.Step();
    EXPECT_FLOAT_EQ(RectTransform::WorldRectOf(*grid).height, 50);
}

TEST(Layout, FitterSizesATextBarToItsText) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* bar = MakeRect("Bar", canvas, 0, 0, 10, 10);
    auto& g = bar->AddComponent<HorizontalLayoutGroup>();
    g.padding = {20, 20, 10, 10};
    g.childControlWidth = g.childControlHeight = true;
    bar->AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* label = MakeRect("Text", bar, 0, 0, 0, 0);
    auto& t = label->AddComponent<Text>();
    t.fontSize = 20;
    t.text = "<b>Halo</b> Kost";  // 9 characters shown
    EventSystem::Current().UpdateLayout();
    // Padding gives 20 + 20, and each shown character is 10 wide at font size 20. Counting the
    // tags as well would make 16 characters and a width of 200.
    EXPECT_FLOAT_EQ(RectTransform::WorldRectOf(*bar).width, 40 + 9 * 10);
}

TEST(ScrollRect, NormalizedPositionMovesTheContent) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* view = MakeRect("View", canvas, 0, 0, 200, 100);
    auto* content = MakeRect("Content", view, 0, 0, 200, 500);
    auto& sr = view->AddComponent<ScrollRect>();
    sr.content = content->GetComponent<RectTransform>();
    std::vector<Vec2> seen;
    sr.onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p); });

    EXPECT_FLOAT_EQ(sr.verticalNormalizedPosition(), 0.0f);  // content bottom at the view's bottom
    sr.SetVerticalNormalizedPosition(1.0f);                   // the top of the list
    EXPECT_FLOAT_EQ(RectTransform::WorldRectOf(*content).yMax(), 100.0f);
    // Scrolling by a positive y moves towards the end of the list, so the position falls: 1 - 100
    // / 400 = 0.75.
    sr.Scroll({0, 100});  // a quarter of the 400 hidden units further down
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0.75f, 1e-5);
    sr.Scroll({0, 1000});  // kept within the end
    EXPECT_FLOAT_EQ(sr.verticalNormalizedPosition(), 0.0f);
    // One event came from the setter and one from each scroll; reading the position sends none.
    EXPECT_EQ(seen.size(), 3u);
    // Content narrower than the view does not scroll sideways.
    sr.SetHorizontalNormalizedPosition(1.0f);
    // View and content are both 200 wide, so there is no hidden width and the position stays 0
    // whatever is set.
    EXPECT_FLOAT_EQ(sr.horizontalNormalizedPosition(), 0.0f);
}
