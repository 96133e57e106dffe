#include "state/settings/SelectLanguageMenu.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/locale/Localization.h"
#include "state/data/OtherData.h"
#include "state/startup/CoreHooks.h"

GRIYA_COMPONENT(SelectLanguageMenu);

void SelectLanguageMenu::Awake() { Instance::Set(this); }

void SelectLanguageMenu::Start() {
    engine::Ref<SelectLanguageMenu> self(this);
    // The list selects the locale at once; the confirm button takes the choice and moves on.
    if (LocaleDropdown)
        LocaleDropdown->onValueChanged.AddListener(this, [self](int i) {
            if (self && self->Active) engine::locale::Localization::Current().SelectLocale(i);
        });
    if (ConfirmButton)
        ConfirmButton->onClick.AddListener(this, [self] {
            if (self && self->Active) self->SelectCurrentLanguage();
        });
    // A first game opens with the language choice, which leads into the welcome panel.
    if (Instance::Has<Solvane::Data::OtherData>())
        if (auto* other = Instance::Get<Solvane::Data::OtherData>(); other && other->FirstOpen) Show();
}

void SelectLanguageMenu::Show() {
    ShowMenu(Menu.get());
    if (!LocaleDropdown) return;
    LocaleDropdown->options.clear();
    for (auto& l : engine::locale::Localization::Current().AvailableLocales())
        LocaleDropdown->options.push_back({l.DisplayName()});
    // The caption shows the language in use (the first one until one is chosen).
    const int selected = engine::locale::Localization::Current().SelectedIndex();
    LocaleDropdown->SetValueWithoutNotify(selected < 0 ? 0 : selected);
    LocaleDropdown->RefreshShownValue();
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
