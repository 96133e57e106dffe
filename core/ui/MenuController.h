#pragma once
// The base of every screen menu. A menu follows one protocol: to show, set Active, report
// with MenuManager::OnMenuShowed and show its panel; to close, clear Active, hide its panel
// and report with MenuManager::OnMenuClosed. There is no back stack: every menu opens and
// closes itself.
#include "engine/base/Component.h"

namespace Solvane::UI {

class Menu;

class MenuController : public engine::Behaviour {
public:
    // True while the menu is shown; the manager reads it.
    bool Active = false;
    // A flag for the game's own menus; the library never reads it.
    bool Locked = false;

    template <class V>
    void Visit(V& v) {
        v("Locked", Locked);
    }

    // The panel's dark background was clicked and has hidden the panel. The menu must close
    // too, or the manager would go on counting it as shown (and the player controls stay
    // off). The default follows the protocol: clear Active and report the close. Menus with
    // a close of their own (callbacks, saves) run it here.
    virtual void OnBackgroundClosed(Menu& panel);
};

}  // namespace Solvane::UI
