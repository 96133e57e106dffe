#include "state/settings/SelectLanguageMenu.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/locale/Localization.h"
#include "state/startup/CoreHooks.h"

GRIYA_COMPONENT(SelectLanguageMenu);

void SelectLanguageMenu::Awake() { Instance::Set(this); }

void SelectLanguageMenu::Show() {
    ShowMenu(Menu.get());
    if (!LocaleDropdown) return;
    LocaleDropdown->options.clear();
    for (auto& l : engine::locale::Localization::Current().AvailableLocales())
        LocaleDropdown->options.push_back({l.DisplayName()});
}

void SelectLanguageMenu::SelectCurrentLanguage() {
    HideMenu(Menu.get());
    Solvane::UI::PopupDef r;
    r.title = "Bahasa";
    r.text = "Pilih Bahasa";
    r.onClosed = [] {
        if (OpenWelcome) OpenWelcome();
    };
    griya::state::ShowPopup(r);
}
