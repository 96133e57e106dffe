// Pointer hit-tests and clicks: which widget a click reaches, and the path driver's reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestTree.h"
#include "tests/support/Harness.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using namespace engine::ui;
using griya::test::MakeCanvas;
using griya::test::MakeRect;

namespace {

// A button with an image, counting its clicks into `log` under its name.
Button& MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                   std::vector<std::string>& log) {
    auto* go = MakeRect(name, parent, x, y, w, h);
    auto& img = go->AddComponent<Image>();
    auto& b = go->AddComponent<Button>();
    b.targetGraphic = &img;
    // The name is captured by value because the parameter is gone when a click arrives. The log is
    // captured by reference and must outlive the last click.
    b.onClick.AddListener([&log, name] { log.push_back(name); });
    return b;
}

// Gives the full path of the topmost graphic under the point, or an empty string when nothing is
// hit.
std::string TopName(Vec2 p) {
    auto hit = EventSystem::Current().Raycast(p);
    return hit ? hit->gameObject->transform().Path() : "";
}

}  // namespace

TEST(EventSystem, HitTestFollowsSortOrderSiblingOrderAndSwitches) {
    griya::test::Harness h;
    auto* back = MakeCanvas("Back", 5);
    auto* front = MakeCanvas("Front", 10);
    auto* a = MakeRect("A", back, 0, 0, 200, 200);
    a->AddComponent<Image>();
    auto* b = MakeRect("B", back, 100, 100, 200, 200);  // later sibling: on top of A
    b->AddComponent<Image>();
    auto* label = MakeRect("Label", b, 0, 0, 50, 50);  // child of B: on top of B
    label->AddComponent<Text>().text = "x";
    auto* over = MakeRect("Over", front, 250, 250, 100, 100);  // higher sort order, created first
    over->AddComponent<Image>();

    EXPECT_EQ(TopName({50, 50}), "Back/A");
    // Label covers 100 to 150 on both axes, so this point is its outer corner, and the edge counts
    // as a hit. 175 lies beyond it but inside B, which covers 100 to 300.
    EXPECT_EQ(TopName({150, 150}), "Back/B/Label");
    EXPECT_EQ(TopName({175, 175}), "Back/B");
    EXPECT_EQ(TopName({275, 275}), "Front/Over");
    EXPECT_EQ(TopName({500, 500}), "");

    // Sort order wins over creation order.
    front->GetComponent<Canvas>()->sortingOrder = 0;
    // Front at order 0 is now below Back at 5, so B wins at a point that both B and Over cover.
    EXPECT_EQ(TopName({275, 275}), "Back/B");
    // Equal orders: the canvas made later is on top.
    back->GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(TopName({275, 275}), "Front/Over");
    back->GetComponent<Canvas>()->sortingOrder = 5;

    // Not a raycast target: clicks pass through to what is below.
    label->GetComponent<Text>()->raycastTarget = false;
    EXPECT_EQ(TopName({150, 150}), "Back/B");
    // Inactive objects, disabled graphics and groups that do not block are passed through.
    b->SetActive(false);
    // The label stopped taking hits above, so this point is now decided between B and A, which
    // reaches to 200.
    EXPECT_EQ(TopName({150, 150}), "Back/A");
    b->SetActive(true);
    b->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(TopName({150, 150}), "Back/A");
    b->GetComponent<Image>()->SetEnabled(true);
    auto& group = b->AddComponent<CanvasGroup>();
    group.alpha = 0.0f;  // invisible still blocks
    EXPECT_EQ(TopName({150, 150}), "Back/B");
    group.blocksRaycasts = false;
    EXPECT_EQ(TopName({150, 150}), "Back/A");
    // A disabled canvas is neither drawn nor hit.
    back->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TopName({50, 50}), "");
}

TEST(EventSystem, MasksClipHitsAndDrawing) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto* view = MakeRect("View", canvas, 0, 0, 100, 100);
    view->AddComponent<RectMask2D>();
    // Item covers 50 to 250 but the mask ends at 100. The point at 75 is inside both; the one at
    // 150 is inside Item yet cut off by the mask, and no other graphic lies below it.
    auto* item = MakeRect("Item", view, 50, 50, 200, 200);
    item->AddComponent<Image>();
    EXPECT_EQ(TopName({75, 75}), "Canvas/View/Item");
    EXPECT_EQ(TopName({150, 150}), "");
    auto list = EventSystem::Current().BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0].clip.has_value());
    // The mask adds no entry of its own to the list. The clip is the mask's full rectangle, not
    // its overlap with the item, which would start at 50.
    EXPECT_EQ(*list[0].clip, (Rect{0, 0, 100, 100}));
}

TEST(EventSystem, DrawListIsBackToFrontWithGroupAlpha) {
    griya::test::Harness h;
    // Made first but given the higher order, so its graphic has to come last in the list.
    auto* top = MakeCanvas("Top", 1);
    auto* bottom = MakeCanvas("Bottom", 0);
    MakeRect("T", top, 0, 0, 10, 10)->AddComponent<Image>();
    auto* panel = MakeRect("Panel", bottom, 0, 0, 10, 10);
    panel->AddComponent<Image>().color = Color{1, 0, 0, 0.5f};
    panel->AddComponent<CanvasGroup>().alpha = 0.5f;
    auto* inner = MakeRect("Inner", panel, 0, 0, 5, 5);
    inner->AddComponent<Text>().text = "<b>hi</b>";
    auto list = EventSystem::Current().BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].graphic->gameObject().name, "Panel");
    // The graphic's own alpha times the group's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(list[0].color.a, 0.25f);
    EXPECT_EQ(list[1].text, inner->GetComponent<Text>());
    // The panel's group also fades its child, but the panel colour's alpha is not inherited, so
    // this is 0.5 and not 0.25.
    EXPECT_FLOAT_EQ(list[1].color.a, 0.5f);
    EXPECT_EQ(list[2].graphic->gameObject().name, "T");
}

TEST(Button, ListenersRunInOrderAndOnlyWhenInteractable) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;
    Button& ok = MakeButton("OK", canvas, 0, 0, 100, 50, log);
    ok.onClick.AddListener([&] { log.push_back("second"); });
    ListenerId third = ok.onClick.AddListener([&] { log.push_back("third"); });
    // Removal goes by the id that AddListener returned, and the listeners around it keep their
    // order.
    ok.onClick.RemoveListener(third);
    ok.onClick.AddListener([&] { log.push_back("fourth"); });

    ClickResult r = EventSystem::Current().Click({50, 25});
    EXPECT_TRUE(r.acted);
    EXPECT_EQ(log, (std::vector<std::string>{"OK", "second", "fourth"}));

    // A click on the label (a child graphic) reaches the button.
    auto* label = NewGameObject("Label", &ok.transform());
    // An object without a rectangle of its own fills its parent, so the same click point now lands
    // on this text in front of the button's image.
    label->AddComponent<Text>().text = "Oke";
    log.clear();
    EventSystem::Current().Click({50, 25});
    EXPECT_EQ(log.size(), 3u);

    // Not interactable (itself or through a group): the click is swallowed, nothing runs.
    log.clear();
    ok.interactable = false;
    r = EventSystem::Current().Click({50, 25});
    // The button is still reported as the target although nothing ran, so a caller can tell a
    // refused click from a miss.
    EXPECT_EQ(r.target, &ok);
    EXPECT_FALSE(r.acted);
    ok.interactable = true;
    // The group sits on the canvas, an ancestor, and switches the button off even though the
    // button's own flag is true again.
    canvas->AddComponent<CanvasGroup>().interactable = false;
    EventSystem::Current().Click({50, 25});
    EXPECT_TRUE(log.empty());

    // RemoveAllListeners rewires.
    canvas->GetComponent<CanvasGroup>()->interactable = true;
    // This also removes the listener added by MakeButton, so the log stays empty although the
    // button can be clicked again.
    ok.onClick.RemoveAllListeners();
    EventSystem::Current().Click({50, 25});
    EXPECT_TRUE(log.empty());
}

TEST(Button, ListenerBoundToAnOwnerIsSkippedOnceTheOwnerIsGone) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;
    Button& ok = MakeButton("OK", canvas, 0, 0, 100, 50, log);
    auto* owner = NewGameObject("Owner");
    // The owner passed here decides how long the listener counts. The button itself outlives it,
    // and its listener without an owner must go on running.
    ok.onClick.AddListener(owner, [&] { log.push_back("owned"); });
    Destroy(owner);
    h.Step();
    EventSystem::Current().Click({50, 25});
    EXPECT_EQ(log, (std::vector<std::string>{"OK"}));
}

TEST(ClickPath, ClicksReachableWidgetsAndExplainsTheRest) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    std::vector<std::string> log;
    auto* popup = MakeRect("Popup", canvas, 500, 300, 600, 400);
    popup->AddComponent<Image>();
    MakeButton("Confirm", popup, 50, 50, 200, 80, log);
    Button& cancel = MakeButton("Cancel", popup, 350, 50, 200, 80, log);

    // Another root of the same name, without the popup, does not hide it.
    auto* hud = MakeCanvas("Canvas", -1);
    // "Canvas/Menu" exists under this second root and "Canvas/Popup" under the first, so a path is
    // resolved by trying the roots that share the name, not by settling on one of them.
    MakeButton("Menu", hud, 0, 0, 50, 50, log);
    EXPECT_TRUE(ClickPath("Canvas/Popup/Confirm"));
    EXPECT_TRUE(ClickPath("Canvas/Menu"));
    EXPECT_EQ(log, (std::vector<std::string>{"Confirm", "Menu"}));
    log.clear();
    // Leaves one "Confirm" in the log. The final comparison expects just "Confirm" and "Cancel",
    // which proves that the failed attempts in between reached no listener.
    ASSERT_TRUE(ClickPath("Canvas/Popup/Confirm"));

    struct Case {
        std::string path;
        std::string reason;  // a fragment of the failure message
    };
    auto failure = [](const std::string& path) {
        auto r = ClickPath(path);
        // An unexpected success becomes the text "clicked", which contains none of the expected
        // fragments and so fails the check.
        return r ? std::string("clicked") : std::string(r.message());
    };
    EXPECT_NE(failure("Canvas/Popup/Missing").find("'Canvas/Popup' has no child 'Missing'"), std::string::npos);
    EXPECT_NE(failure("Nowhere/Popup").find("no root object named 'Nowhere'"), std::string::npos);
    // Popup exists and has an image, but a path must lead to a button to be clicked.
    EXPECT_NE(failure("Canvas/Popup").find("no button"), std::string::npos);

    cancel.interactable = false;
    EXPECT_NE(failure("Canvas/Popup/Cancel").find("not interactable"), std::string::npos);
    cancel.interactable = true;

    popup->SetActive(false);
    // The message names the ancestor that was switched off, not the button, whose own state is
    // unchanged.
    EXPECT_NE(failure("Canvas/Popup/Cancel").find("inactive ('Canvas/Popup' is switched off)"), std::string::npos);
    popup->SetActive(true);

    // A full-screen dark background above the popup takes the click.
    auto* dark = NewGameObject("DarkBG", &canvas->transform());
    // With no rectangle set it fills the canvas, and as the last child added it lies above the
    // popup.
    dark->AddComponent<Image>();
    EXPECT_NE(failure("Canvas/Popup/Cancel").find("hits 'Canvas/DarkBG' instead"), std::string::npos);
    // Moved behind the popup, it no longer covers it.
    dark->transform().SetAsFirstSibling();
    EXPECT_TRUE(ClickPath("Canvas/Popup/Cancel"));
    EXPECT_EQ(log, (std::vector<std::string>{"Confirm", "Cancel"}));

    auto* title = NewGameObject("Title", &popup->transform());
    title->AddComponent<Text>().text = "<color=#eb3443>Gagal</color>";
    // The text comes back without its colour markup, so a test can compare the words a player
    // sees.
    EXPECT_EQ(TextAtPath("Canvas/Popup/Title"), "Gagal");
}

namespace {
// A custom graphic: a triangle over the lower-left half of its rectangle.
class Wedge : public Graphic {
public:
    void PopulateMesh(const Rect& r, std::vector<Vec2>& tris) const override {
        // Appends one triangle of three corners: lower left, lower right, upper left. Canvas y
        // points up, so r.y is the bottom edge.
        tris.insert(tris.end(), {r.min(), {r.xMax(), r.y}, {r.x, r.yMax()}});
    }
};
}  // namespace

TEST(EventSystem, CustomGraphicsHandTheirShapeToTheDrawer) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    MakeRect("Wedge", canvas, 10, 20, 100, 50)->AddComponent<Wedge>();
    auto list = EventSystem::Current().BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    // Neither an image nor a text is set for a custom graphic, so the drawer has just the
    // triangles to go by.
    EXPECT_EQ(list[0].image, nullptr);
    EXPECT_EQ(list[0].text, nullptr);
    // From the rectangle at (10, 20) sized 100 by 50: xMax = 10 + 100 = 110 and yMax = 20 + 50 =
    // 70.
    EXPECT_EQ(list[0].triangles, (std::vector<Vec2>{{10, 20}, {110, 20}, {10, 70}}));
}
