#pragma once
// The gameplay scene's menu manager: its not-enough-money and not-enough-diamond popups lead
// to the store's top-up panels, and missions lock and unlock menus by class name.
#include <string>
#include <vector>

#include "core/ui/MenuManager.h"

namespace Solvane::UI {

class GameMenuManager : public MenuManager {
public:
    std::vector<std::string> ActiveUIs;

    static constexpr int kMoneyPanel = 3;
    static constexpr int kDiamondPanel = 2;

    void Awake() override;

    static PopupMenu* onNotEnoughMoney(const std::string& Title, const std::string& Message,
                                       const std::string& CallTo, const std::string& Cancel);
    static PopupMenu* onNotEnoughDiamond(const std::string& Title, const std::string& Message,
                                         const std::string& CallTo, const std::string& Cancel);
    // "menu_disable_<class>" locks, "menu_enable_<class>" unlocks every listed menu of that
    // class (names without namespace, case ignored), half a second of game time later.
    void OnMissionAction(const std::string& action);

private:
    void ApplyMissionAction(const std::string& action);
};

}  // namespace Solvane::UI
