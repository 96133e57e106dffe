#pragma once
// The base of every screen menu. A menu's entry points follow one protocol, held here:
// ShowMenu shows its panel, sets Active and tells the menu manager (MenuManager::
// OnMenuShowed); HideMenu hides the panel, clears Active and tells the manager
// (OnMenuClosed). There is no back stack: every menu opens and closes itself.
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

namespace Solvane::UI {

class Menu;
class MenuManager;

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

protected:
    // The protocol. The panel may be null (a menu drawn by its children); the manager is
    // the one filed in Instance unless one is given; with none, only panel and Active change.
    void ShowMenu(engine::GameObject* panel = nullptr, MenuManager* manager = nullptr);
    void HideMenu(engine::GameObject* panel = nullptr, MenuManager* manager = nullptr);
};

}  // namespace Solvane::UI
