/*
 * Shows a tabbed menu and has its update log filled when that panel opens. Awake registers the
 * instance that ShowUpdateLog looks up, and Show hands PanelOpened to the toolbar before any panel
 * is opened.
 */
#include "state/menus/OtherMenu.h"

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "state/menus/UpdateLogMenu.h"

GRIYA_COMPONENT(OtherMenu);

void OtherMenu::Awake() { Instance::Set(this); }

void OtherMenu::Start() {
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

void OtherMenu::Show() {
    ShowMenu(Menu.get());
    InitToolbar([this](int index) { PanelOpened(index); });
    OpenPanel(0);
}

void OtherMenu::Show(int idx) {
    Show();
    // Show() has already opened panel 0, so Show(2) opens panel 0 and then panel 2.
    OpenPanel(idx);
}

void OtherMenu::PanelOpened(int index) {
    if (index != kUpdateLogPanel || index >= static_cast<int>(Panels.size()) || !Panels[index]) return;
    if (auto* log = Panels[index]->GetComponent<UpdateLogMenu>()) log->Show();
}

void OtherMenu::Close() {
    HideMenu(Menu.get());
}

void OtherMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void OtherMenu::ShowUpdateLog() {
    if (!Instance::Has<OtherMenu>()) return;
    OtherMenu* menu = Instance::Get<OtherMenu>();
    if (!menu) return;
    menu->Show(0);
    // The menu may be destroyed before the next frame; the Ref then tests false, where a raw
    // pointer would dangle.
    engine::Ref<OtherMenu> ref(menu);
    Delay::NextFrame([ref] {
        if (ref) ref->Show(kUpdateLogPanel);
    }, menu);
}
