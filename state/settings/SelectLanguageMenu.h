#pragma once
// The language picker of a first open; choosing leads into the welcome panel.
#include <functional>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/base/PerRun.h"

class SelectLanguageMenu : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Dropdown> LocaleDropdown;
    engine::Ref<engine::GameObject> Menu;
    bool Active = false;
    // Opens the welcome panel; set by the menu that owns it.
    static inline engine::PerRunHook<void()> OpenWelcome;

    void Awake() override;
    void Show();
    void SelectCurrentLanguage();

    template <class V>
    void Visit(V& v) {
        v("LocaleDropdown", LocaleDropdown);
        v("Menu", Menu);
    }
};
