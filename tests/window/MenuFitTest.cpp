// The HUD and every menu of the gameplay scene in the real window at 1280x720 and 1920x1080:
// each text shown fits its box as the window's font measures it, and each menu is drawn
// after (above) every HUD widget. Needs a display (CTest runs it under Xvfb); each window size
// keeps a screenshot of the last menu it opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/Menu.h"
#include "core/ui/MenuController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/WindowApp.h"
#include "tests/state/StateFixture.h"
#include "tests/window/WindowShot.h"

namespace griya::test {
namespace {

using Solvane::UI::MenuController;

// The menu protocol's entry points, reached from a test as a menu's own entry points reach
// them; the panel is shown as its menu shows it.
struct MenuProtocol : MenuController {
    static void Show(MenuController& m) { (m.*(&MenuProtocol::ShowMenu))(nullptr, nullptr); }
    static void Hide(MenuController& m) { (m.*(&MenuProtocol::HideMenu))(nullptr, nullptr); }
};

std::string PathOf(const engine::Transform& t) {
    return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name : t.gameObject().name;
}

void Walk(engine::GameObject& go, const std::function<void(engine::GameObject&)>& visit) {
    visit(go);
    for (int i = 0; i < go.transform().childCount(); ++i) Walk(go.transform().GetChild(i)->gameObject(), visit);
}

// The menu's panels, shown as its entry point shows them: the object itself and every
// child panel with the dark background (tabs stay as the menu leaves them).
void ShowPanels(MenuController& m, bool shown) {
    m.gameObject().SetActive(true);
    for (auto* panel : m.gameObject().GetComponentsInChildren<Solvane::UI::Menu>(true)) {
        // nested menus of their own (a tab that is a menu) are opened on their own turn
        if (panel->gameObject().GetComponentInParent<MenuController>() != &m) continue;
        panel->gameObject().SetActive(shown);
    }
}

TEST(WindowMenus, EveryMenuIsAboveTheHudAndEveryTextFitsItsBox) {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1280, 720}, Size{1920, 1080}}) {
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        StateFixture f;
        f.BootIntoGameScene(true);
        auto& rt = engine::Runtime::Current();
        std::vector<MenuController*> menus = rt.FindObjectsOfType<MenuController>(true);
        for (auto* m : menus)
            if (m->Active) MenuProtocol::Hide(*m);
        ASSERT_GE(menus.size(), 20u);
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);

        // Draw order is the tree's order. HUD widgets: what is shown in play under the canvas
        // and under no menu, leaving out what is meant to stand over menus (popups, toasts,
        // particles).
        std::vector<engine::GameObject*> order;
        Walk(*canvas, [&](engine::GameObject& go) { order.push_back(&go); });
        auto indexOf = [&](const engine::GameObject* go) {
            return static_cast<size_t>(std::find(order.begin(), order.end(), go) - order.begin());
        };
        size_t lastHud = 0;
        std::string lastHudName;
        for (size_t i = 0; i < order.size(); ++i) {
            engine::GameObject* go = order[i];
            if (!go->activeInHierarchy() || go->GetComponentInParent<MenuController>()) continue;
            const std::string path = PathOf(go->transform());
            if (path.find("Canvas/Popups") == 0 || path.find("Canvas/Toast") == 0 || path.find("Canvas/Particles") == 0)
                continue;
            if (!go->GetComponent<engine::ui::Text>() && !go->GetComponent<engine::ui::Graphic>()) continue;
            lastHud = i;
            lastHudName = path;
        }

        size_t turn = 0;
        std::vector<std::string> faults;
        engine::WindowOptions o;
        o.window.width = size.width;
        o.window.height = size.height;
        o.window.vsync = false;
        o.window.resizable = false;
        o.audio = false;
        o.fixedDeltaTime = 1.0f / 30.0f;
        o.frames = static_cast<int>(menus.size()) * 3 + 3;
        o.screenshotPath = OutputPath("menus-" + at + ".png");
        auto checkTexts = [&](engine::GameObject& root, const std::string& what) {
            Walk(root, [&](engine::GameObject& go) {
                auto* text = go.GetComponent<engine::ui::Text>();
                if (!text || !go.activeInHierarchy() || !text->enabled() || text->PlainText().empty()) return;
                const engine::Vec2 need = text->PreferredSize();
                const engine::ui::Rect box = engine::ui::RectTransform::WorldRectOf(go);
                if (need.x > box.width + 2.0f || need.y > box.height + 2.0f)
                    faults.push_back(what + ": \"" + text->PlainText() + "\" needs " + std::to_string(int(need.x)) +
                                     "x" + std::to_string(int(need.y)) + " in " + PathOf(go.transform()) + " of " +
                                     std::to_string(int(box.width)) + "x" + std::to_string(int(box.height)));
            });
        };
        o.beforeFrame = [&](engine::Runtime&, int frame) {
            // The HUD as play shows it, laid out and drawn once.
            if (frame == 1)
                for (int i = 0; i < canvas->transform().childCount(); ++i) {
                    engine::GameObject& piece = canvas->transform().GetChild(i)->gameObject();
                    if (!piece.GetComponentInChildren<MenuController>(true)) checkTexts(piece, at + " HUD");
                }
            if (frame < 1 || (frame - 1) % 3 != 0) return;
            // The menu opened two frames ago has been laid out and drawn: check it, close it.
            if (turn > 0) {
                MenuController& m = *menus[turn - 1];
                const std::string what = at + " " + PathOf(m.transform());
                if (indexOf(&m.gameObject()) < lastHud)
                    faults.push_back(what + ": drawn under the HUD's " + lastHudName);
                checkTexts(m.gameObject(), what);
                if (turn < menus.size()) {
                    ShowPanels(m, false);
                    MenuProtocol::Hide(m);
                }
            }
            if (turn < menus.size()) {
                ShowPanels(*menus[turn], true);
                MenuProtocol::Show(*menus[turn]);
            }
            ++turn;
        };
        ASSERT_EQ(engine::RunWindowed(f.h.runtime(), o), engine::kWindowOk) << at;
        EXPECT_GE(turn, menus.size()) << at;
        for (const auto& fault : faults) ADD_FAILURE() << fault;
    }
}

}  // namespace
}  // namespace griya::test
