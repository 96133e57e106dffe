#pragma once
// The scene's menu manager: keeps the designer list of the scene's menus, knows whether any
// of them is shown (a menu missing from the list that reports itself shown counts too, so
// no menu is left under a captured cursor), frees or captures the mouse cursor on desktop
// builds, tells its
// listeners (above all the player controls) whenever a menu is shown and when the last one
// has closed, and makes popups from four templates. Found in Instance under "MenuManager";
// the game's subclass calls Init when it is created.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "core/ui/PopupDef.h"
#include "core/ui/PopupMenuController.h"
#include "core/ui/PopupMenuType.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/PerRun.h"

class PopupMenu;

namespace Solvane::UI {

class MenuManager : public engine::Behaviour {
public:
    // (title, message, call to action, cancel) -> the popup of a failed payment.
    using CurrencyPopupFactory = std::function<PopupMenu*(const std::string& title, const std::string& message,
                                                          const std::string& callToAction, const std::string& cancel)>;
    using Callback = std::function<void()>;

    std::vector<engine::Ref<MenuController>> Menus;
    engine::Ref<engine::GameObject> MobileControlMenu;
    bool ShowMobileControl = false;
    // While true a menu counts as shown.
    bool ForceDisable = false;
    PopupMenuController PopupController;
    engine::Event<> OnMenuShowedCallback;
    engine::Event<> OnMenuClosedCallback;

    static inline engine::PerRun<CurrencyPopupFactory> OnNotEnoughMoney;
    static inline engine::PerRun<CurrencyPopupFactory> OnNotEnoughDiamond;
    // True on the phone builds (Android, iOS): the cursor is never touched and the touch
    // controls are always shown. The desktop build leaves it false.
    static inline engine::PerRun<bool> MobilePlatform;

    template <class V>
    void Visit(V& v) {
        v("Menus", Menus);
        v("MobileControlMenu", MobileControlMenu);
        v("ShowMobileControl", ShowMobileControl);
        v("ForceDisable", ForceDisable);
        v("PopupController", PopupController);
    }

    // The manager filed in Instance, or null.
    static MenuManager* Main();

    void Init();
    bool HasMenuShowed() const;
    void OnMenuShowed(MenuController* menu);
    void OnMenuClosed(MenuController* menu);
    // A popup opens: cursor free and listeners told a menu is shown, whatever the list says.
    void ForceLock();
    // A popup closes: cursor and listeners follow the list again.
    void SyncLock();
    // Shown: a free, visible cursor; not shown: locked at the centre and hidden. Nothing on
    // the phone builds.
    void ToggleCursor(bool shown);
    static void SetupOnCurrencyEmptyCallbacks(CurrencyPopupFactory money, CurrencyPopupFactory diamond);
    static engine::GameObject* InstantiateMenu(const engine::content::Prefab& menuTemplate, engine::Transform* parent);

    // Popups (shown at once; the popup is returned, or null when none could be made). The
    // positional forms fill a PopupDef (see there for the defaults) and forward to it.
    static PopupMenu* Popup(const PopupDef& def);
    static PopupMenu* Popup(PopupMenuType type, const std::string& title, const std::string& text);
    static PopupMenu* Popup(PopupMenuType type, const std::string& title, const std::string& text,
                            const std::string& icon);
    static PopupMenu* Popup(PopupMenuType type, const std::string& title, const std::string& text,
                            const std::string& icon, const std::string& confirmText, const std::string& cancelText,
                            Callback onConfirm, Callback onCancel);
    static PopupMenu* Popup(PopupMenuType type, const std::string& title, const std::string& text,
                            const std::string& icon, const std::string& confirmText, const std::string& cancelText,
                            Callback onConfirm, Callback onCancel, Callback onClosed, bool confirmCloses,
                            bool cancelCloses, bool showCloseButton);
    static PopupMenu* Popup(const engine::content::Prefab& popupTemplate, const std::string& title,
                            const std::string& text, const std::string& icon, const std::string& confirmText,
                            const std::string& cancelText, Callback onConfirm, Callback onCancel, Callback onClosed,
                            bool confirmCloses, bool cancelCloses, bool showCloseButton);

    // The game's popups for a failed payment. Every text (given or default) is a key of the
    // default string table, looked up once.
    static PopupMenu* NotEnoughMoney();
    static PopupMenu* NotEnoughMoney(const std::string& message);
    static PopupMenu* NotEnoughMoney(const std::string& title, const std::string& message);
    static PopupMenu* NotEnoughMoney(const std::string& title, const std::string& message,
                                     const std::string& callToAction, const std::string& cancel);
    static PopupMenu* NotEnoughDiamond();
    static PopupMenu* NotEnoughDiamond(const std::string& message);
    static PopupMenu* NotEnoughDiamond(const std::string& title, const std::string& message);
    static PopupMenu* NotEnoughDiamond(const std::string& title, const std::string& message,
                                       const std::string& callToAction, const std::string& cancel);

private:
    // Menus outside the designer list that have reported themselves shown.
    std::vector<engine::Ref<MenuController>> reported_;

    static PopupMenu* CurrencyPopup(const CurrencyPopupFactory& factory, const char* which, const std::string& title,
                                    const std::string& message, const std::string& callToAction,
                                    const std::string& cancel);
};

}  // namespace Solvane::UI
