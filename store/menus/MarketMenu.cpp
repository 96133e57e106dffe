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
    if (Menu) Menu->SetActive(true);
    Active = true;
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
    InitToolbar([](int) {});
    OpenPanel(0);
    OpenPanel(panel);
}

void MarketMenu::Close() {
    if (Menu) Menu->SetActive(false);
    Active = false;
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
}

void MarketMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }
