// The core test scene clicked through as a player would: a menu opened and closed by its
// button and by its dark background, a popup confirmed, and the toast that follows.
#include <gtest/gtest.h>

#include "core/ui/PopupMenu.h"
#include "tests/core/ui/CoreSceneFixture.h"

namespace {

using namespace Solvane::UI;
using griya::test::CoreScene;

class CoreSceneTest : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        auto* open = engine::GameObject::Find("OpenMenu")->GetComponent<engine::ui::Button>();
        open->onClick.AddListener([this] { ShowMenu(); });
        auto* close = panel->transform().Find("CloseButton")->gameObject().GetComponent<engine::ui::Button>();
        close->onClick.AddListener([this] {
            CloseMenu();
            MenuManager::Popup(PopupMenuType::TextButton, "Simpan?", "Simpan perubahan?", "", "Ya", "Batal",
                               [] { GameNotif::Push("Tersimpan")->Duration(1.0f); }, [] {});
        });
    }
};

TEST_F(CoreSceneTest, MenuPopupAndToast) {
    using engine::ui::ClickPath;
    using engine::ui::IsShownPath;

    ASSERT_TRUE(ClickPath("Canvas/OpenMenu"));
    EXPECT_TRUE(IsShownPath("Canvas/SampleMenu/Panel"));
    EXPECT_TRUE(manager->HasMenuShowed());
    // The open menu's background covers the button below it.
    EXPECT_FALSE(ClickPath("Canvas/OpenMenu"));
    h.Step();

    // Closed by a click beside the panel, on the dark background.
    auto bg = engine::ui::EventSystem::Current().Click({60.0f, 1000.0f});
    EXPECT_TRUE(bg.acted);
    EXPECT_FALSE(IsShownPath("Canvas/SampleMenu/Panel"));
    EXPECT_FALSE(manager->HasMenuShowed());
    EXPECT_EQ(controls, "SC");
    h.Step();

    // Opened again and closed by its own button, which asks with a popup.
    ASSERT_TRUE(ClickPath("Canvas/OpenMenu"));
    h.Step();
    ASSERT_TRUE(ClickPath("Canvas/SampleMenu/Panel/CloseButton"));
    const char* popup = "Canvas/Popups/Popup_TextOnly_Button(Clone)";
    EXPECT_TRUE(IsShownPath(popup));
    EXPECT_TRUE(CursorFree());  // a popup frees the cursor even with no menu open
    h.Step();
    ASSERT_TRUE(ClickPath(std::string(popup) + "/Window/Confirm"));
    EXPECT_FALSE(CursorFree());
    h.Step();
    EXPECT_EQ(engine::ui::UiPath::Find(popup), nullptr);

    // The toast of the confirmation.
    EXPECT_TRUE(h.RunUntil([&] { return IsShownPath("Canvas/Toast/NotificationBar"); }, 30));
    EXPECT_EQ(toast->NotificationText->text, "Tersimpan");
    EXPECT_EQ(Plays("Notif_Normal"), 1);
    h.RunSeconds(1.2f);
    EXPECT_FALSE(IsShownPath("Canvas/Toast/NotificationBar"));
}

}  // namespace
