#pragma once
// What the game's menus need of the store's menu, which lives with the store: open it at a
// panel (the not-enough popups' "Topup Yuk"). The store's menu files itself in Instance
// under this name; while no store menu is in the scene the popups' button does nothing.
class IStoreMenu {
public:
    // The store's panels the not-enough popups open.
    static constexpr int kDiamondPanel = 2;
    static constexpr int kMoneyPanel = 3;

    virtual ~IStoreMenu() = default;
    virtual void Show(int panel) = 0;
};
