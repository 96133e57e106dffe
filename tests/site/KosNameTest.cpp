// The kost's name board and its rename menu: the stored name is cleaned and capped when it is
// set, saved once, shown on the board; a name of nothing but dropped characters cannot be set.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "site/upkeep/KosName.h"
#include "site/upkeep/KosNameInteractable.h"
#include "site/upkeep/KosNameMenu.h"
#include "state/data/OtherData.h"
#include "engine/base/Runtime.h"
#include "tests/site/SiteFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using Solvane::Data::OtherData;

// A rename menu and a board wired by hand, without the gameplay scene. The game is declared first
// because members are initialised in order, and the data is fetched from the running instance
// after it.
struct NameBoard {
    SiteGame g;
    KosNameMenu* menu = nullptr;
    KosNameInteractable* board = nullptr;
    engine::ui::InputField* input = nullptr;
    engine::ui::Button* set = nullptr;
    engine::ui::Text* boardText = nullptr;
    OtherData* data = Instance::Get<OtherData>();
    int saves = 0;

    NameBoard() {
        auto* m = engine::NewGameObject("KosNameMenu");
        menu = &m->AddComponent<KosNameMenu>();
        auto* panel = engine::NewGameObject("Panel");
        panel->transform().SetParent(&m->transform());
        // Only the panel is hidden. The menu component sits on its parent, which stays active.
        panel->SetActive(false);
        input = &panel->AddComponent<engine::ui::InputField>();
        auto* b = engine::NewGameObject("Set");
        b->transform().SetParent(&panel->transform());
        set = &b->AddComponent<engine::ui::Button>();
        menu->Menu = engine::Ref<engine::GameObject>(panel);
        // The menu has two references to an input, and both point to the same field here.
        menu->InputText = menu->inputTextKosName = engine::Ref<engine::ui::InputField>(input);
        menu->btnSet = engine::Ref<engine::ui::Button>(set);
        auto* bo = engine::NewGameObject("PapanNama");
        board = &bo->AddComponent<KosNameInteractable>();
        boardText = &bo->AddComponent<engine::ui::Text>();
        board->textKosName = engine::Ref<engine::ui::Text>(boardText);
        // The references are assigned before this frame, so the components start with them in
        // place. The save counter is attached afterwards, which leaves out anything saved while
        // starting.
        g.f.h.Step(1);
        data->OnDataSaved([this] { ++saves; });
    }
};

TEST(KosName, CleaningKeepsLettersDigitsAndBlanksAndCapsTheLength) {
    struct Case {
        const char* raw;
        const char* stored;
    } cases[] = {
        {"Kos #Melati!", "Kos Melati"},
        {"Griya 99", "Griya 99"},
        {"#!?", ""},
        {"Kos Bu Siti Yang Paling Nyaman Sekali", "Kos Bu Siti Yang Paling "},
        {"Kos\tÜber;", "Kosber"},
    };
    // The long name is cut to 24 characters, and the blank at the cut is kept. The tab and the
    // non-ASCII letter are dropped without a replacement, so the words around them join into
    // "Kosber".
    for (const auto& c : cases) EXPECT_EQ(CleanKosName(c.raw), c.stored) << c.raw;
}

TEST(KosName, RenamingStoresTheCleanedNameOnceAndShowsItOnTheBoard) {
    NameBoard n;
    EXPECT_EQ(n.boardText->text, n.data->kosName) << "the board shows the saved name at start";
    EXPECT_EQ(n.board->InteractLabel(), "Papan Nama Kos");
    n.board->Interact();
    EXPECT_TRUE(n.menu->Active);
    EXPECT_EQ(n.input->text(), n.data->kosName);
    // Cleaning comes before the cut. The cleaned text keeps 24 characters, up to the blank after
    // "Permai"; cutting the raw text first would have spent two places on # and ! and ended at
    // "Perma".
    n.input->SetText("Kos #Melati! Indah Permai Sejahtera");
    EXPECT_TRUE(n.set->interactable);
    n.menu->SetKosName();
    EXPECT_EQ(n.data->kosName, "Kos Melati Indah Permai ");
    EXPECT_LE(n.data->kosName.size(), kMaxKosNameLength);
    EXPECT_EQ(n.saves, 1);
    EXPECT_FALSE(n.menu->Active);
    EXPECT_EQ(n.boardText->text, n.data->kosName) << "closing writes the new name on the board";
}

TEST(KosName, ANameOfDroppedCharactersCannotBeSet) {
    NameBoard n;
    const std::string before = n.data->kosName;
    n.board->Interact();
    n.input->SetText("#!!");
    EXPECT_FALSE(n.set->interactable);
    // Called directly, past the disabled button, so the method has to refuse the name by itself.
    n.menu->SetKosName();
    EXPECT_EQ(n.data->kosName, before);
    EXPECT_EQ(n.saves, 0);
    EXPECT_TRUE(n.menu->Active) << "the menu stays open";
    n.menu->Close();
    // Closing a menu that is already closed must do no harm.
    n.menu->Close();
    EXPECT_FALSE(n.menu->Active);
}

TEST(KosName, TheSiteBoardOpensTheRenameMenuOfTheGameScene) {
    SiteGame g;
    g.BuildGameScene();
    auto boards = engine::Runtime::Current().FindObjectsOfType<KosNameInteractable>();
    // The scene must hold exactly one board, since the test goes on with the first one found.
    ASSERT_EQ(boards.size(), 1u);
    boards[0]->Interact();
    g.f.h.Step(1);
    EXPECT_TRUE(engine::ui::IsShownPath("Canvas/KosNameMenu/Panel"));
    KosNameMenu* menu = KosNameMenu::Main();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->inputTextKosName->text(), "Zad Evav");
    // Goes through the button's own event, so the wiring of the scene's close button is tested
    // along with the closing.
    menu->btnClose->onClick.Invoke();
    g.f.h.Step(1);
    EXPECT_FALSE(engine::ui::IsShownPath("Canvas/KosNameMenu/Panel"));
}

}  // namespace
}  // namespace griya::test
