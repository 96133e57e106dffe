#pragma once
// The welcome panel of a first open, and the step that shows what is new after an update.
// It lives only until its first decision, then removes itself; a Show on a welcome menu
// that has gone does nothing.
#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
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

private:
    engine::Routine ShowSteps();
    bool closing_ = false;
};
