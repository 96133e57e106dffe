#pragma once
// The welcome panel of a first open, and the step that shows what is new after an update.
// It lives only until its first decision, then removes itself; a Show on a welcome menu
// that has gone does nothing. ShowWhatsNew is the one place the stored version is compared
// and replaced. On a first open the language choice leads here, through BeforeFirstWelcome
// when a higher part (the opening cutscene) has set it.
#include <functional>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/base/PerRun.h"
#include "engine/ui/Button.h"

class WelcomeMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
    }

    void Start() override;
    void Show();
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;
    // Shows the registered welcome menu; nothing when there is none (any more).
    static void ShowRegistered();

    // The application version the update log compares with.
    static std::string AppVersion();
    // Opens the update log when the stored version is not this one, and stores this one.
    static void ShowWhatsNew();
    // Runs between the first open's language choice and the welcome panel; it calls its
    // argument to open the panel.
    static inline engine::PerRunHook<void(std::function<void()>)> BeforeFirstWelcome;

private:
    engine::Routine ShowSteps();
    bool closing_ = false;
};
