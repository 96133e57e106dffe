/*
 * Checks which menus count as shown, when the cursor is freed or captured, and how popups are
 * built, answered and removed. A menu sets its Active flag and tells the manager; the shown
 * callback comes with each opening, while the closed one waits until nothing is shown. Popups
 * raise the same callbacks and free the cursor in the same way. A popup closed by a click leaves
 * the scene at the end of the frame, so tests step the harness before they check that it has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/PopupMenu.h"
#include "engine/ui/Text.h"
#include "tests/core/ui/CoreSceneFixture.h"

namespace {

using namespace Solvane::UI;
using griya::test::CoreScene;

class MenuManagerTest : public CoreScene {
protected:
    // Files the new menu in the manager's Menus, so that it takes part in the question whether any
    // menu is still shown.
    MenuController& SecondMenu() {
        auto& m = engine::NewGameObject("Second")->AddComponent<MenuController>();
        manager->Menus.emplace_back(&m);
        return m;
    }
};

// This is the state SetUp leaves behind: Init has made this manager the one Main returns and, with
// no menu shown, has taken the cursor.
TEST_F(MenuManagerTest, InitFilesItselfAndCapturesTheCursor) {
    EXPECT_EQ(MenuManager::Main(), manager);
    EXPECT_FALSE(CursorFree());
    EXPECT_FALSE(manager->HasMenuShowed());
}

// Each opening is told, but a closing only when the last menu goes, so two menus give SSC and not
// SSCC.
TEST_F(MenuManagerTest, TwoMenusClosedOneByOne) {
    auto& second = SecondMenu();
    ShowMenu();
    second.Active = true;
    manager->OnMenuShowed(&second);
    EXPECT_EQ(controls, "SS");
    EXPECT_TRUE(CursorFree());
    CloseMenu();  // one is still shown: nothing is told
    EXPECT_EQ(controls, "SS");
    EXPECT_TRUE(CursorFree());
    second.Active = false;
    manager->OnMenuClosed(&second);
    EXPECT_EQ(controls, "SSC");
    EXPECT_FALSE(CursorFree());
}

TEST_F(MenuManagerTest, ForceDisableCountsAsShown) {
    // The manager now answers as if a menu were open, so the close below, with no real menu shown,
    // still raises no C.
    manager->ForceDisable = true;
    EXPECT_TRUE(manager->HasMenuShowed());
    manager->OnMenuClosed(menu);
    EXPECT_EQ(controls, "");
}

TEST_F(MenuManagerTest, PhoneBuildsNeverTouchTheCursorAndShowTouchControls) {
    auto* overlay = engine::NewGameObject("TouchControls");
    overlay->SetActive(false);
    manager->MobileControlMenu = overlay;
    MenuManager::MobilePlatform = true;
    auto& input = engine::Input::Current();
    // Unlocked but hidden is neither free nor captured, so a call that set either state would show
    // in the checks after the menu has opened and closed.
    input.SetCursorLocked(false);
    input.SetCursorVisible(false);
    // Init runs a second time because the one in SetUp came before MobilePlatform and the overlay
    // were set.
    manager->Init();
    EXPECT_TRUE(manager->ShowMobileControl);
    EXPECT_TRUE(overlay->activeSelf());
    ShowMenu();
    CloseMenu();
    EXPECT_FALSE(input.cursorLocked());
    EXPECT_FALSE(input.cursorVisible());
    // Only the cursor is left alone on phones; the shown and closed callbacks still come.
    EXPECT_EQ(controls, "SC");
}

TEST_F(MenuManagerTest, PopupFormsShowTheirButtons) {
    struct Case {
        const char* what;
        bool confirm, cancel, close;
        PopupMenuType type;
    };
    const Case cases[] = {
        {"no callbacks", false, false, true, PopupMenuType::Text},
        {"confirm only", true, false, true, PopupMenuType::TextButton},
        {"cancel only", false, true, true, PopupMenuType::Icon},
        {"both, no close", true, true, false, PopupMenuType::IconButton},
    };
    for (const auto& c : cases) {
        auto noop = [] {};
        // A null callback hides its button. Of the three flags at the end, the first says whether
        // confirm closes the popup and the last whether there is a close button.
        PopupMenu* p = MenuManager::Popup(c.type, "Judul", "Isi", "icon_money", "Ya", "Tidak",
                                          c.confirm ? MenuManager::Callback(noop) : nullptr,
                                          c.cancel ? MenuManager::Callback(noop) : nullptr, nullptr, true, true,
                                          c.close);
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->transform().parent()->gameObject().name, "Popups");
        EXPECT_EQ(p->Button1->gameObject().activeSelf(), c.confirm) << c.what;
        EXPECT_EQ(p->Button2->gameObject().activeSelf(), c.cancel) << c.what;
        EXPECT_EQ(p->CloseButton->gameObject().activeSelf(), c.close) << c.what;
        EXPECT_EQ(p->TitleText->text, "Judul");
        EXPECT_EQ(p->InfoText->text, "Isi");
        // Only the two icon forms have an Icon; in the text forms the reference is empty and must
        // be tested before use.
        EXPECT_EQ(static_cast<bool>(p->Icon), c.type == PopupMenuType::Icon || c.type == PopupMenuType::IconButton);
        p->Close(false);
    }
    // A type without a template gives null and not some default popup, so a caller with a computed
    // type must check the result.
    EXPECT_EQ(MenuManager::Popup(static_cast<PopupMenuType>(7), "x", "y"), nullptr);
}

TEST_F(MenuManagerTest, ShortFormShowsCloseOnlyWithDefaultLabelsOnHiddenButtons) {
    PopupMenu* p = MenuManager::Popup(PopupMenuType::TextButton, "Info", "Halo");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->CloseButton->gameObject().activeSelf());
    EXPECT_FALSE(p->Button1->gameObject().activeSelf());
    EXPECT_FALSE(p->Button2->gameObject().activeSelf());
    // The label is the Text on the button's first child, which can be read while the button itself
    // is hidden.
    auto label = [](engine::ui::Button& b) {
        return b.transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text;
    };
    EXPECT_EQ(label(*p->Button1), "OK");
    EXPECT_EQ(label(*p->Button2), "Cancel");
}

TEST_F(MenuManagerTest, CloseClickSettlesControlsBeforeTheCallbackThenGoes) {
    std::vector<std::string> order;
    // The callbacks all write to one list, so that their order can be compared and not just their
    // number.
    manager->OnMenuShowedCallback.Add([&] { order.push_back("shown"); });
    manager->OnMenuClosedCallback.Add([&] { order.push_back("closed"); });
    // A Ref turns empty once its object is gone, where a raw pointer would be left dangling; the
    // last two checks rely on that.
    engine::Ref<PopupMenu> p = MenuManager::Popup(PopupMenuType::Text, "Info", "Halo", "", "OK", "Cancel", nullptr,
                                                  nullptr, [&] { order.push_back("on-closed"); }, true, true, true);
    EXPECT_EQ(order, (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(CursorFree());
    // The clone carries its template's name, so the path also shows which template the type chose.
    ASSERT_TRUE(engine::ui::ClickPath("Canvas/Popups/Popup_TextOnly(Clone)/Window/Close"));
    // The controls have been told by the time on-closed runs, so that callback may open a new menu
    // without this popup's C coming after the new S.
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed", "on-closed"}));
    // The popup object still exists at this point: the cursor follows what the manager counts as
    // shown, not the life of the object.
    EXPECT_FALSE(CursorFree());
    EXPECT_TRUE(p);  // goes at the end of the frame
    h.Step();
    EXPECT_FALSE(p);
}

TEST_F(MenuManagerTest, CancelRunsOnCancelNeverOnClosed) {
    // The closed callback is handed over only to show that it stays silent: cancel removes the
    // popup too, yet runs nothing but its own callback.
    int cancelled = 0, closed = 0;
    engine::Ref<PopupMenu> p = MenuManager::Popup(PopupMenuType::TextButton, "Hapus?", "Yakin?", "", "Ya", "Batal",
                                                  nullptr, [&] { ++cancelled; }, [&] { ++closed; }, true, true,
                                                  false);
    ASSERT_TRUE(engine::ui::ClickPath("Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/Cancel"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(closed, 0);
    h.Step();
    EXPECT_FALSE(p);
}

TEST_F(MenuManagerTest, ConfirmThatDoesNotCloseKeepsThePopup) {
    int confirmed = 0;
    // With the first flag false, confirm runs its callback and leaves the popup up, so somebody
    // has to call Close later.
    engine::Ref<PopupMenu> p = MenuManager::Popup(PopupMenuType::TextButton, "Beli?", "", "", "Ya", "Batal",
                                                  [&] { ++confirmed; }, nullptr, nullptr, false, true, true);
    // Drops the S of the popup's own opening, so that an empty string below means nothing was told
    // since.
    controls.clear();
    ASSERT_TRUE(engine::ui::ClickPath("Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/Confirm"));
    h.Step();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(p);
    EXPECT_EQ(controls, "");  // no settling without a close
    p->Close(true);
    h.Step();
    EXPECT_FALSE(p);
}

TEST_F(MenuManagerTest, NotEnoughMoneyHandsTheFactoryTheTranslations) {
    std::vector<std::string> got;
    // Both factories return null, so no popup is built and only the texts are kept. The second
    // puts diamond in front, which tells the two apart in got.
    MenuManager::SetupOnCurrencyEmptyCallbacks(
        [&](const std::string& t, const std::string& m, const std::string& a, const std::string& c) -> PopupMenu* {
            got = {t, m, a, c};
            return nullptr;
        },
        [&](const std::string& t, const std::string& m, const std::string& a, const std::string& c) -> PopupMenu* {
            got = {"diamond", t, m, a, c};
            return nullptr;
        });
    MenuManager::NotEnoughMoney();
    EXPECT_EQ(got, (std::vector<std::string>{"Pembelian Gagal", "Uang kamu tidak cukup.", "Topup Yuk", "Batal"}));
    // Keys go in and translated texts reach the factory: Purchase_Failed arrives as Pembelian
    // Gagal. The two button labels are filled in without being passed.
    MenuManager::NotEnoughDiamond("Purchase_Failed", "Purchase_Diamond_Failed");
    EXPECT_EQ(got, (std::vector<std::string>{"diamond", "Pembelian Gagal", "Diamond kamu tidak cukup.", "Topup Yuk",
                                             "Batal"}));
    // Also lets go of the lambdas, which refer to the local got and must not outlive this test.
    // With no factory set, the call logs a line and returns null.
    MenuManager::SetupOnCurrencyEmptyCallbacks(nullptr, nullptr);
    EXPECT_EQ(MenuManager::NotEnoughMoney(), nullptr);
    EXPECT_TRUE(h.LogContains("has not set its popup"));
}

}  // namespace

namespace {

// A menu whose entry points are the protocol itself.
class PanelMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Panel;
    void Show() { ShowMenu(Panel.get()); }
    void Close() { HideMenu(Panel.get()); }
};

TEST_F(MenuManagerTest, ShowMenuAndHideMenuHoldTheProtocol) {
    auto* go = engine::NewGameObject("Panelled");
    auto& m = go->AddComponent<PanelMenu>();
    m.Panel = engine::NewGameObject("Panel", &go->transform());
    // Starts hidden, so that a visible panel after Show can only be the work of ShowMenu.
    m.Panel->SetActive(false);
    manager->Menus.emplace_back(&m);

    // One call does the three steps that the fixture's ShowMenu writes out by hand: the flag, the
    // manager and the panel.
    m.Show();
    EXPECT_TRUE(m.Active);
    EXPECT_TRUE(m.Panel->activeSelf());
    EXPECT_TRUE(manager->HasMenuShowed());
    EXPECT_TRUE(CursorFree());
    m.Close();
    EXPECT_FALSE(m.Active);
    EXPECT_FALSE(m.Panel->activeSelf());
    EXPECT_FALSE(CursorFree());
    EXPECT_EQ(controls, "SC") << "the manager told once each way";
}

}  // namespace

namespace {

// A definition names only what differs from the defaults; its template wins over its type.
TEST_F(MenuManagerTest, APopupDefinitionNamesOnlyWhatDiffers) {
    int confirmed = 0;
    // The definition carries Popup's long argument list as named fields, so labels and flags that
    // are not set keep their defaults.
    PopupDef d;
    d.type = PopupMenuType::TextButton;
    d.title = "Sewa";
    d.text = "Bayar sewa sekarang?";
    d.onConfirm = [&] { ++confirmed; };
    PopupMenu* p = MenuManager::Popup(d);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Button1->gameObject().activeSelf());
    EXPECT_FALSE(p->Button2->gameObject().activeSelf()) << "no cancel callback, no cancel button";
    EXPECT_TRUE(p->CloseButton->gameObject().activeSelf()) << "the close button by default";
    ASSERT_TRUE(engine::ui::ClickPath("Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/Confirm"));
    EXPECT_EQ(confirmed, 1);

    PopupDef fromTemplate;
    fromTemplate.type = static_cast<PopupMenuType>(7);  // no such type: the template decides
    // Type 7 alone yields null, so a popup here can only have come from this template.
    fromTemplate.popupTemplate = manager->PopupController.TemplateOf(PopupMenuType::Text);
    fromTemplate.title = "Info";
    EXPECT_NE(MenuManager::Popup(fromTemplate), nullptr);
}

}  // namespace
