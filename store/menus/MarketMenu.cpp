#include "store/menus/MarketMenu.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(MarketMenu);

void MarketMenu::Awake() {
    Instance::Set(this);
    Instance::Set<IStoreMenu>(this);
}

void MarketMenu::Start() {
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

void MarketMenu::Show(int panel) {
    ShowMenu(Menu.get());
    InitToolbar([](int) {});
    OpenPanel(0);
    OpenPanel(panel);
}

void MarketMenu::Close() {
    HideMenu(Menu.get());
}

void MarketMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }
