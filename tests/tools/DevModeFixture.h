/*
 * Boots a game's saved data and builds the developer-mode screens over it for a test to operate.
 * The constructor loads the data and starts counting saves, while Build creates the canvas,
 * popups, console and tool, so a test can change the data between the two. After Build the helpers
 * look at the live objects, so what they return changes with each step or button press. Handing
 * the store of one fixture to the next plays a restart of the game.
 */
#pragma once
// A loaded game with a menu manager and its popups, the error console and the beta-tester tool
// made from their shipped prefabs in one batch as the gameplay scene makes them. A test reads
// the last popup shown and presses its buttons.
#include <memory>
#include <string>

#include "core/core/Instance.h"
#include "core/missions/MissionData.h"
#include "core/ui/PopupMenu.h"
#include "engine/base/Frame.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/ui/Text.h"
#include "state/data/OtherData.h"
#include "state/menus/GameMenuManager.h"
#include "tests/state/StateFixture.h"
#include "tools/devmode/DebugLogger.h"
#include "tools/devmode/TestTool.h"

namespace griya::test {

class DevModeFixture {
public:
    // A kept store has to be in place before Boot, so that the game loads what the earlier fixture
    // saved. The save listener captures this object, which therefore must not move.
    explicit DevModeFixture(std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        if (kept) f.KeepStore(kept);
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        engine::Log::StartCapture();
        f.Boot();
        f.h.Step(1);
        other = Instance::Get<Solvane::Data::OtherData>();
        missions = Instance::Get<Solvane::Data::MissionData>();
        other->OnDataSaved([this] { ++saves; });
    }

    void Build() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* canvas = engine::NewGameObject("Canvas");
        popupParent = &engine::NewGameObject("Popups", &canvas->transform())->transform();
        menus = &canvas->AddComponent<Solvane::UI::GameMenuManager>();
        auto& prefabs = engine::content::PrefabLibrary::Shared();
        // The popup prefabs and their parent are set before the batch ends, and so before the
        // first frame.
        menus->PopupController.Popup_TextOnly = prefabs.Get("Popup_TextOnly");
        menus->PopupController.Popup_TextOnly_Button = prefabs.Get("Popup_TextOnly_Button");
        menus->PopupController.PopupParent = popupParent;
        auto* loggerObject =
            engine::content::Instantiate(engine::content::Prefab::Find("DebugLogger"), &canvas->transform());
        // Stays null if the prefab could not be made or lacks the component. ConsoleShown and
        // Listed use the pointer unchecked.
        logger = loggerObject ? loggerObject->GetComponent<DebugLogger>() : nullptr;
        auto* toolObject =
            engine::content::Instantiate(engine::content::Prefab::Find("TestTool"), &canvas->transform());
        tool = toolObject ? toolObject->GetComponent<TestTool>() : nullptr;
        rt.EndBatch();
        f.h.Step(1);
        // Forgets saves made while building, so tests count just their own.
        saves = 0;
    }

    // Goes from the last child back, so the newest popup wins. Children that are hidden or are not
    // popups are skipped.
    PopupMenu* LastPopup() const {
        for (int i = popupParent->childCount() - 1; i >= 0; --i)
            if (auto* p = popupParent->GetChild(i)->gameObject().GetComponent<PopupMenu>();
                p && p->gameObject().activeInHierarchy())
                return p;
        return nullptr;
    }
    std::string LastTitle() const {
        auto* p = LastPopup();
        return p && p->TitleText ? p->TitleText->text : "(none)";
    }
    std::string LastText() const {
        auto* p = LastPopup();
        return p && p->InfoText ? p->InfoText->text : "(none)";
    }
    // Button1 confirms and Button2 cancels. Returns false and clicks nothing when there is no
    // popup or the button is missing or hidden, so a false result also shows that a popup has no
    // buttons.
    bool Press(bool confirm = true) {
        auto* p = LastPopup();
        if (!p) return false;
        engine::ui::Button* b = confirm ? p->Button1.get() : p->Button2.get();
        if (!b || !b->gameObject().activeSelf()) return false;
        b->onClick.Invoke();
        return true;
    }
    // The texts of the console's entries as built under its list.
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (int i = 0; i < logger->List->childCount(); ++i) {
            auto& slot = logger->List->GetChild(i)->gameObject();
            // A slot marked for destruction can still hang under the list in the same frame, so it
            // must not count as an entry.
            if (slot.IsDestroyPending()) continue;
            // Child 0 of a slot is its text. A slot without one still adds an empty string, so the
            // size matches the number of slots.
            auto* t = slot.transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>();
            out.push_back(t ? t->text : "");
        }
        return out;
    }
    bool ConsoleShown() const { return logger->Menu && logger->Menu->activeSelf(); }

    StateFixture f;
    Solvane::Data::OtherData* other = nullptr;
    Solvane::Data::MissionData* missions = nullptr;
    Solvane::UI::GameMenuManager* menus = nullptr;
    engine::Transform* popupParent = nullptr;
    DebugLogger* logger = nullptr;
    TestTool* tool = nullptr;
    int saves = 0;
};

}  // namespace griya::test
