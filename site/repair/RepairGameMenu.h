#pragma once
// What both repair games share as menus: a panel shown over the game with a close button, a
// callback for whoever opened it, and one way out (CloseMiniGame) that the close button and a
// click beside the panel both take, so no half-played level is left behind.
#include <functional>

#include "core/ui/MenuController.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"

class RepairGameMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
    }

    engine::Event<> OnStart, OnWin, OnClose;
    std::function<void()> OnDoneFixing;
    std::function<void()> OnClosed;

    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(std::function<void()> closed = {});
    void Close();
    // Ends the game as the player left it and closes the menu.
    virtual void CloseMiniGame() = 0;
};
