#pragma once
// The store: a tabbed menu selling bundles (panel 0, those the app store holds no receipt
// for), player skins not yet owned (1), diamond packs (2), money for diamonds (3), the
// removal of advertisements (4) and vehicles not yet owned (any later panel). Every opening
// rebuilds the bundle panel; Show(panel) then builds and shows the asked panel, which is how
// every "Topup Yuk" of the game reaches the money (3) or diamond (2) panel. Skins, vehicles
// and the money exchange are confirmed first; outcomes are told in popups. Closing saves
// every record. The only record the store writes itself is a confirmed bundle's purchase
// count.
#include <string>
#include <vector>

#include "core/ui/MultiPanelMenu.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/menus/IStoreMenu.h"
#include "store/bundles/ItemBundle.h"
#include "store/products/GameProduct.h"

class IAPManager;

class MarketMenu : public Solvane::UI::MultiPanelMenu, public IStoreMenu {
public:
    static constexpr int kBundlePanel = 0;
    static constexpr int kSkinPanel = 1;
    static constexpr int kDiamondPanel = 2;
    static constexpr int kMoneyPanel = 3;
    static constexpr int kNoAdsPanel = 4;
    static constexpr int kBikePanel = 5;

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<engine::Transform> BundleSlotContainer, SkinSlotContainer, BikeSlotContainer;
    engine::content::Prefab BundleSlot, SkinSlot, BikeSlot;
    // Each holds one authored slot, the template of the others.
    engine::Ref<engine::Transform> DiamondSlotContainer, MoneySlotContainer;
    engine::Ref<engine::ui::Text> NoAdsInfoText, NoAdsPriceText;
    engine::Ref<engine::ui::Button> NoAdsPurchaseBtn;
    std::vector<engine::content::Asset<ItemBundle>> Bundles;
    std::vector<engine::content::Asset<GameProduct>> PlayerSkins, CarSkins, Diamonds, Moneys;
    engine::content::Asset<GameProduct> NoAds;

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
        v("BundleSlotContainer", BundleSlotContainer);
        v("SkinSlotContainer", SkinSlotContainer);
        v("BikeSlotContainer", BikeSlotContainer);
        v("BundleSlot", BundleSlot);
        v("SkinSlot", SkinSlot);
        v("BikeSlot", BikeSlot);
        v("DiamondSlotContainer", DiamondSlotContainer);
        v("MoneySlotContainer", MoneySlotContainer);
        v("NoAdsInfoText", NoAdsInfoText);
        v("NoAdsPriceText", NoAdsPriceText);
        v("NoAdsPurchaseBtn", NoAdsPurchaseBtn);
        v("Bundles", Bundles);
        v("PlayerSkins", PlayerSkins);
        v("CarSkins", CarSkins);
        v("Diamonds", Diamonds);
        v("Moneys", Moneys);
        v("NoAds", NoAds);
    }

    void Awake() override;
    void Start() override;
    void Show();
    void Show(int panel) override;
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void UpdateBundleSlot();
    void UpdateSkinSlot();
    void UpdateBikeSlot();
    void UpdateDiamondSlot();
    void UpdateMoneySlot();
    void UpdateNoAds();

    // The buy buttons.
    void PurchaseBundle(const ItemBundle& bundle);
    void PurchaseSkin(const GameProduct& product, bool bike);
    void PurchaseDiamond(const GameProduct& pack);
    void ExchangeMoney(const GameProduct& pack);
    void PurchaseNoAds();

    // What each panel lists now, in slot order.
    std::vector<const ItemBundle*> ListedBundles;
    std::vector<const GameProduct*> ListedSkins, ListedBikes;

private:
    void OnPanel(int index);
    void SkinSlots(bool bike);
    void Shortfall(const GameProduct& product, GameProduct::PurchaseError e, const std::string& failText);
    static bool Online();
    IAPManager* IAP() const;
};
