#include "tools/devmode/TestTool.h"

#include "core/core/Instance.h"
#include "core/missions/MissionData.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/LogViewer.h"
#include "state/data/OtherData.h"
#include "store/codes/GiftActions.h"

GRIYA_COMPONENT(TestTool);

namespace {

// The record filed by the start-up, or null in a scene built without one.
template <class T>
T* Found() {
    return Instance::Has<T>() ? Instance::Get<T>() : nullptr;
}

}  // namespace

void TestTool::Awake() {
    *Main = this;
    // The DeveloperMode gift code switches the tool made last.
    griya::store::DeveloperModeSwitch = [](bool on) {
        if (*Main) (*Main)->Toggle(on);
    };
    // Made now, so the viewer holds the lines from the tool's start on.
    engine::ui::LogViewer::Current();
    auto* other = Found<Solvane::Data::OtherData>();
    Toggle(other && other->IsBetaTester);
}

void TestTool::Start() {
    if (ShowMenuButton) ShowMenuButton->onClick.AddListener(this, [this] { ShowMenu(); });
    if (RemoveModeButton) RemoveModeButton->onClick.AddListener(this, [this] { RemoveMode(); });
}

void TestTool::OnDestroy() {
    if (*Main == this) *Main = nullptr;
}

void TestTool::Toggle(bool isOn) {
    if (Root) Root->SetActive(isOn);
    if (MenuRoot) MenuRoot->SetActive(isOn);
}

void TestTool::ShowMenu() {
    if (auto* missions = Found<Solvane::Data::MissionData>()) {
        for (const auto& key : missions->ClaimedMissions) engine::Log::Info("Claimed : " + key);
        for (const auto& m : missions->CurrentMissions) engine::Log::Info("Ongoing : " + m.MissionKey);
    }
    engine::ui::LogViewer::Current().Show();
}

void TestTool::RemoveMode() {
    Solvane::UI::PopupDef d;
    d.type = Solvane::UI::PopupMenuType::TextButton;
    d.title = "Hapus Mode";
    d.text = "Hapus mode beta tester?";
    d.confirmText = "Hapus";
    d.cancelText = "Batal";
    d.onCancel = [] {};  // only closes; given so that the button shows
    d.onConfirm = [this] {
        if (auto* other = Found<Solvane::Data::OtherData>()) {
            other->IsBetaTester = false;
            other->Save();
        }
        Toggle(false);
    };
    Solvane::UI::MenuManager::Popup(d);
}
