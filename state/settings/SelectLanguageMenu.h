#pragma once
// The language picker of a first open; choosing leads into the welcome panel.
#include <functional>

#include "core/ui/MenuController.h"
#include "engine/base/Object.h"
#include "engine/base/PerRun.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

class SelectLanguageMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::ui::Dropdown> LocaleDropdown;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> ConfirmButton;  // takes the choice
    // Opens the welcome panel; set by the menu that owns it.
    static inline engine::PerRunHook<void()> OpenWelcome;

    void Awake() override;
    void Start() override;
    void Show();
    void SelectCurrentLanguage();

    template <class V>
    void Visit(V& v) {
        v("LocaleDropdown", LocaleDropdown);
        v("Menu", Menu);
        v("ConfirmButton", ConfirmButton);
    }
};
