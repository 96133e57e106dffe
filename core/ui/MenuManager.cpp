/*
 * Decides from the Active flags of known menus whether the cursor is free and which event
 * listeners get, and builds popups. Init must run first: it files the manager where Main finds it
 * and sets the function Popup uses to copy templates. Menus change their Active flag, then report
 * through OnMenuShowed or OnMenuClosed, and each report recomputes the answer instead of keeping a
 * count. The positional Popup forms fill a PopupDef for the one form that does the work, while the
 * currency popups go to factories the game supplies.
 */
#include "core/ui/MenuManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/core/SLVLocalizer.h"
#include "core/ui/PopupMenu.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"

namespace Solvane::UI {

GRIYA_COMPONENT(MenuManager);

MenuManager* MenuManager::Main() { return Instance::Find<MenuManager>(); }

void MenuManager::Init() {
    PopupController.Instantiate = [](const engine::content::Prefab& popupTemplate,
                                     engine::Transform* parent) -> PopupMenu* {
        engine::GameObject* copy = engine::content::Instantiate(popupTemplate, parent);
        if (!copy) return nullptr;
        auto* popup = copy->GetComponent<PopupMenu>();
        if (!popup) {
            engine::Log::Error("Popup template '" + popupTemplate.key() + "' has no PopupMenu");
            // A copy without the component could not be shown as a popup, so it is removed and the
            // caller gets null.
            engine::Destroy(copy);
        }
        return popup;
    };
    // Phone builds override the authored flag; elsewhere it decides by itself whether the touch
    // controls appear.
    if (MobilePlatform) ShowMobileControl = true;
    if (MobileControlMenu) MobileControlMenu->SetActive(ShowMobileControl);
    Instance::Set<MenuManager>(this);
    // ForceDisable can be authored true, so the starting cursor follows the real state instead of
    // being captured outright.
    ToggleCursor(HasMenuShowed());
}

bool MenuManager::HasMenuShowed() const {
    if (ForceDisable) return true;
    for (const auto& m : Menus)
        if (m && m->Active) return true;
    // A reported menu stays in this list after it closes, so its Active flag, not its presence,
    // decides.
    for (const auto& m : reported_)
        if (m && m->Active) return true;
    return false;
}

void MenuManager::OnMenuShowed(MenuController* menu) {
    if (menu && menu->Active) {
        auto listed = [menu](const engine::Ref<MenuController>& m) { return m.get() == menu; };
        // Empty references are dropped here, the one place the list grows, so it does not fill
        // with menus that are gone.
        std::erase_if(reported_, [](const engine::Ref<MenuController>& m) { return !m; });
        if (std::none_of(Menus.begin(), Menus.end(), listed) &&
            std::none_of(reported_.begin(), reported_.end(), listed))
            reported_.emplace_back(menu);
    }
    if (!HasMenuShowed()) return;
    ToggleCursor(true);
    OnMenuShowedCallback.Invoke();
}

void MenuManager::OnMenuClosed(MenuController*) {
    // The menu must have cleared Active before this call, as HideMenu does, or it still counts as
    // shown. With two menus open, closing the first returns here; closing the second captures the
    // cursor and tells the listeners.
    if (HasMenuShowed()) return;
    ToggleCursor(false);
    OnMenuClosedCallback.Invoke();
}

void MenuManager::ForceLock() {
    // Nothing is stored about the popup, so the state set here lasts only until the next report,
    // and SyncLock works it out afresh from the menus.
    ToggleCursor(true);
    OnMenuShowedCallback.Invoke();
}

void MenuManager::SyncLock() {
    const bool shown = HasMenuShowed();
    ToggleCursor(shown);
    // Unlike OnMenuClosed, this raises an event in both cases, so listeners may hear that a menu
    // is shown while they already know it.
    if (shown) OnMenuShowedCallback.Invoke();
    else OnMenuClosedCallback.Invoke();
}

void MenuManager::ToggleCursor(bool shown) {
    if (MobilePlatform) return;
    auto& input = engine::Input::Current();
    input.SetCursorLocked(!shown);
    input.SetCursorVisible(shown);
}

void MenuManager::SetupOnCurrencyEmptyCallbacks(CurrencyPopupFactory money, CurrencyPopupFactory diamond) {
    // Both factories are replaced together; passing an empty one makes its popups log an error and
    // return null.
    OnNotEnoughMoney = std::move(money);
    OnNotEnoughDiamond = std::move(diamond);
}

engine::GameObject* MenuManager::InstantiateMenu(const engine::content::Prefab& menuTemplate,
                                                 engine::Transform* parent) {
    return engine::content::Instantiate(menuTemplate, parent);
}

PopupMenu* MenuManager::Popup(PopupMenuType type, const std::string& title, const std::string& text) {
    return Popup(type, title, text, std::string());
}

PopupMenu* MenuManager::Popup(PopupMenuType type, const std::string& title, const std::string& text,
                              const std::string& icon) {
    PopupDef d;
    d.type = type;
    d.title = title;
    d.text = text;
    d.icon = icon;
    return Popup(d);
}

PopupMenu* MenuManager::Popup(PopupMenuType type, const std::string& title, const std::string& text,
                              const std::string& icon, const std::string& confirmText, const std::string& cancelText,
                              Callback onConfirm, Callback onCancel) {
    // No closed callback; confirm and cancel both close the popup and the close button is shown.
    return Popup(type, title, text, icon, confirmText, cancelText, std::move(onConfirm), std::move(onCancel), nullptr,
                 true, true, true);
}

namespace {

// The long Popup forms differ only in how the popup's look is chosen.
PopupDef PopupTextsAndCalls(const std::string& title, const std::string& text, const std::string& icon,
                            const std::string& confirmText, const std::string& cancelText, MenuManager::Callback onConfirm,
                            MenuManager::Callback onCancel, MenuManager::Callback onClosed, bool confirmCloses,
                            bool cancelCloses, bool showCloseButton) {
    // Neither type nor popupTemplate is set here; each caller adds the one it selects by.
    PopupDef d;
    d.title = title;
    d.text = text;
    d.icon = icon;
    d.confirmText = confirmText;
    d.cancelText = cancelText;
    d.onConfirm = std::move(onConfirm);
    d.onCancel = std::move(onCancel);
    d.onClosed = std::move(onClosed);
    d.confirmCloses = confirmCloses;
    d.cancelCloses = cancelCloses;
    d.showCloseButton = showCloseButton;
    return d;
}

}  // namespace

PopupMenu* MenuManager::Popup(PopupMenuType type, const std::string& title, const std::string& text,
                              const std::string& icon, const std::string& confirmText, const std::string& cancelText,
                              Callback onConfirm, Callback onCancel, Callback onClosed, bool confirmCloses,
                              bool cancelCloses, bool showCloseButton) {
    PopupDef d = PopupTextsAndCalls(title, text, icon, confirmText, cancelText, std::move(onConfirm), std::move(onCancel),
                                    std::move(onClosed), confirmCloses, cancelCloses, showCloseButton);
    d.type = type;
    return Popup(d);
}

PopupMenu* MenuManager::Popup(const engine::content::Prefab& popupTemplate, const std::string& title,
                              const std::string& text, const std::string& icon, const std::string& confirmText,
                              const std::string& cancelText, Callback onConfirm, Callback onCancel, Callback onClosed,
                              bool confirmCloses, bool cancelCloses, bool showCloseButton) {
    PopupDef d = PopupTextsAndCalls(title, text, icon, confirmText, cancelText, std::move(onConfirm), std::move(onCancel),
                                    std::move(onClosed), confirmCloses, cancelCloses, showCloseButton);
    // The definition points at the caller's template and does not copy it, which works because
    // Popup finishes with it before returning.
    d.popupTemplate = &popupTemplate;
    return Popup(d);
}

PopupMenu* MenuManager::Popup(const PopupDef& def) {
    MenuManager* manager = Main();
    if (!manager) {
        engine::Log::Error("MenuManager.Popup \"" + def.title + "\": there is no menu manager");
        return nullptr;
    }
    auto& controller = manager->PopupController;
    const engine::content::Prefab* popupTemplate = def.popupTemplate;
    // A template given directly wins over the type, which is then not consulted.
    if (!popupTemplate) popupTemplate = controller.TemplateOf(def.type);
    if (!popupTemplate) return nullptr;
    if (!controller.Instantiate) {
        engine::Log::Error("MenuManager.Popup \"" + def.title + "\": the menu manager has not been initialised");
        return nullptr;
    }
    PopupMenu* popup = controller.Instantiate(*popupTemplate, controller.PopupParent.get());
    if (!popup) return nullptr;
    popup->Show(def.title, def.text, def.icon, def.confirmText, def.cancelText, def.onConfirm, def.onCancel,
                def.onClosed, def.confirmCloses, def.cancelCloses, def.showCloseButton);
    return popup;
}

PopupMenu* MenuManager::CurrencyPopup(const CurrencyPopupFactory& factory, const char* which,
                                      const std::string& title, const std::string& message,
                                      const std::string& callToAction, const std::string& cancel) {
    if (!factory) {
        engine::Log::Error(std::string("MenuManager.") + which + ": the game has not set its popup");
        return nullptr;
    }
    // Translation happens here and not in the overloads, so keys pass down the chain untouched and
    // the factory receives display text.
    return factory(SLVLocalizer::Localized(title), SLVLocalizer::Localized(message),
                   SLVLocalizer::Localized(callToAction), SLVLocalizer::Localized(cancel));
}

// Each shorter form fills in defaults and forwards: a call with no arguments ends as title
// Purchase_Failed, message Purchase_Money_Failed, then Lets_Top_Up and Cancel. A single argument
// is the message, not the title.
PopupMenu* MenuManager::NotEnoughMoney() { return NotEnoughMoney("Purchase_Money_Failed"); }
PopupMenu* MenuManager::NotEnoughMoney(const std::string& message) {
    return NotEnoughMoney("Purchase_Failed", message);
}
PopupMenu* MenuManager::NotEnoughMoney(const std::string& title, const std::string& message) {
    return NotEnoughMoney(title, message, "Lets_Top_Up", "Cancel");
}
PopupMenu* MenuManager::NotEnoughMoney(const std::string& title, const std::string& message,
                                       const std::string& callToAction, const std::string& cancel) {
    return CurrencyPopup(OnNotEnoughMoney, "NotEnoughMoney", title, message, callToAction, cancel);
}

// Same chain as for money, with its own message key and factory but the shared title and button
// keys.
PopupMenu* MenuManager::NotEnoughDiamond() { return NotEnoughDiamond("Purchase_Diamond_Failed"); }
PopupMenu* MenuManager::NotEnoughDiamond(const std::string& message) {
    return NotEnoughDiamond("Purchase_Failed", message);
}
PopupMenu* MenuManager::NotEnoughDiamond(const std::string& title, const std::string& message) {
    return NotEnoughDiamond(title, message, "Lets_Top_Up", "Cancel");
}
PopupMenu* MenuManager::NotEnoughDiamond(const std::string& title, const std::string& message,
                                         const std::string& callToAction, const std::string& cancel) {
    return CurrencyPopup(OnNotEnoughDiamond, "NotEnoughDiamond", title, message, callToAction, cancel);
}

}  // namespace Solvane::UI
