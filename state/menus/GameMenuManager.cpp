/*
 * Connects the empty-wallet popups to the store and lets mission actions lock menus. Awake hands
 * the two popup builders to the base manager, and their confirm buttons open a store panel through
 * Instance. Mission actions arrive as text, wait half a second, and are then parsed and applied to
 * the Locked flag of the listed menus.
 */
#include "state/menus/GameMenuManager.h"

#include <algorithm>
#include <cctype>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/menus/IStoreMenu.h"

namespace Solvane::UI {

GRIYA_COMPONENT(GameMenuManager);

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void OpenStore(int panel) {
    // The store is looked up when the button is pressed, not when the popup is built, so a store
    // menu that comes or goes in between is handled.
    if (Instance::Has<IStoreMenu>()) {
        if (IStoreMenu* store = Instance::Get<IStoreMenu>()) store->Show(panel);
    }
}

// Every occurrence of `mark` removed; false when there was none.
bool Strip(std::string& text, const std::string& mark) {
    if (text.find(mark) == std::string::npos) return false;
    // Each search restarts from the beginning, so a mark formed by joining the text around an
    // erased one is removed too.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.erase(at, mark.size());
    return true;
}

}  // namespace

void GameMenuManager::Awake() {
    SetupOnCurrencyEmptyCallbacks(&GameMenuManager::onNotEnoughMoney, &GameMenuManager::onNotEnoughDiamond);
    Init();
}

PopupMenu* GameMenuManager::onNotEnoughMoney(const std::string& Title, const std::string& Message,
                                             const std::string& CallTo, const std::string& Cancel) {
    return Popup(PopupMenuType::TextButton, Title, Message, "", CallTo, Cancel, [] { OpenStore(kMoneyPanel); },
                 nullptr);
}

PopupMenu* GameMenuManager::onNotEnoughDiamond(const std::string& Title, const std::string& Message,
                                               const std::string& CallTo, const std::string& Cancel) {
    return Popup(PopupMenuType::TextButton, Title, Message, "", CallTo, Cancel, [] { OpenStore(kDiamondPanel); },
                 nullptr);
}

void GameMenuManager::OnMissionAction(const std::string& action) {
    // The delayed call holds a Ref and its own copy of the action: the manager may be gone after
    // the wait, and the caller's string may not live that long.
    engine::Ref<GameMenuManager> self(this);
    Delay::Wait([self, action] {
        if (self) self->ApplyMissionAction(action);
    }, 0.5f, this);
}

void GameMenuManager::ApplyMissionAction(const std::string& action) {
    auto apply = [this](const std::string& className, bool locked) {
        // typeid on the dereferenced menu gives its runtime class, so a menu is matched by its
        // exact class and not by a base class. Both sides are lower case, as className comes from
        // the lowered action.
        for (auto& menu : Menus)
            if (menu && Lower(Instance::ShortName(typeid(*menu))) == className) menu->Locked = locked;
    };
    // For "Menu_Disable_ShopMenu", lowering and stripping leave "shopmenu", and menus of that
    // class are locked. The enable mark is not found in that text, so the second test does
    // nothing.
    std::string disable = Lower(action);
    if (Strip(disable, "menu_disable_")) apply(disable, true);
    std::string enable = Lower(action);
    if (Strip(enable, "menu_enable_")) apply(enable, false);
}

}  // namespace Solvane::UI
