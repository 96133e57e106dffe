#pragma once
// The store menu as far as this build has it: a tabbed menu whose panels the not-enough
// popups open (3: money top-up, 2: diamond top-up). The panels are inert until the store
// itself arrives; every "Topup Yuk" has somewhere to go.
#include "core/ui/MultiPanelMenu.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "state/menus/IStoreMenu.h"

class MarketMenu : public Solvane::UI::MultiPanelMenu, public IStoreMenu {
public:
    static constexpr int kDiamondPanel = 2;
    static constexpr int kMoneyPanel = 3;

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
    }

    void Awake() override;
    void Start() override;
    void Show(int panel) override;
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;
};
