#pragma once
// The market's two shops: skins for the market building and floors, and side-income
// objects. Items list cheapest first (money price, or diamond price + 999999 for any other
// currency; equal keys keep catalogue order); each purchase is confirmed, the balance is
// tested first, and the payment is taken only when the storage took the item. The shop's
// event counts only a purchase that landed in the storage.
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"
#include "state/items/InventoryItem.h"
#include "state/items/SideIncomeItem.h"
#include "state/items/VisualItem.h"

struct PasarDecorationMarketItems {
    static constexpr const char* kContentPath = "market/shops/decoration.json";
    std::string key;
    std::vector<engine::content::Asset<PasarSkin>> PasarSkins;
    std::vector<engine::content::Asset<::PasarLogo>> PasarLogo;
    std::vector<engine::content::Asset<WallpaperSkin>> WallpaperSkins;
    std::vector<engine::content::Asset<CarpetSkin>> CarpetSkins;
    std::vector<engine::content::Asset<PillarSkin>> PillarSkins;
    std::vector<engine::content::Asset<EscallatorSkin>> EscallatorSkins;
    std::vector<engine::content::Asset<HangingDecorationSkin>> HangingDecorationSkins;
    template <class V>
    void Visit(V& v) {
        v("PasarSkins", PasarSkins);
        v("PasarLogo", PasarLogo);
        v("WallpaperSkins", WallpaperSkins);
        v("CarpetSkins", CarpetSkins);
        v("PillarSkins", PillarSkins);
        v("EscallatorSkins", EscallatorSkins);
        v("HangingDecorationSkins", HangingDecorationSkins);
    }
};

struct PasarSideIncomeObjectMarketItems {
    static constexpr const char* kContentPath = "market/shops/side_income.json";
    std::string key;
    std::vector<engine::content::Asset<SideIncomeItem>> PasarSideIncomeObject;
    template <class V>
    void Visit(V& v) {
        v("PasarSideIncomeObject", PasarSideIncomeObject);
    }
};

class PasarShopMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::content::Prefab NormalSlot;
    engine::Ref<engine::Transform> SlotList;
    std::vector<engine::Ref<engine::ui::Button>> ToolbarButtons;
    std::string NormalToolbarButtonImage, SelectedToolbarButtonImage;
    engine::Color NormalToolbarButtonContentColor = engine::Color::Gray();
    engine::Color SelectedToolbarButtonContentColor = engine::Color::White();
    std::string MoneyIcon, DiamondIcon;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("NormalSlot", NormalSlot);
        v("SlotList", SlotList);
        v("ToolbarButtons", ToolbarButtons);
        v("NormalToolbarButtonImage", NormalToolbarButtonImage);
        v("SelectedToolbarButtonImage", SelectedToolbarButtonImage);
        v("NormalToolbarButtonContentColor", NormalToolbarButtonContentColor);
        v("SelectedToolbarButtonContentColor", SelectedToolbarButtonContentColor);
        v("MoneyIcon", MoneyIcon);
        v("DiamondIcon", DiamondIcon);
    }

    // The items last listed, in slot order.
    std::vector<const InventoryItem*> Listed;

    void Show();
    void Hide();
    void SelectToolbarButton(engine::ui::Button* button);
    void ShowItems(std::vector<const InventoryItem*> items);
    void ShowBuyMenu(const InventoryItem& item);
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Hide(); }

    static int64_t SortKey(const InventoryItem& item);
    static std::vector<const InventoryItem*> Sorted(std::vector<const InventoryItem*> items);

protected:
    virtual void ShowFirstCategory() = 0;
    // The shop's name in its purchase action ("Buy_Item_" + the name is counted).
    virtual const char* ShopName() const = 0;
};

class PasarDecorationMarketMenu : public PasarShopMenu {
public:
    engine::content::Asset<PasarDecorationMarketItems> MarketItems;
    template <class V>
    void Visit(V& v) {
        PasarShopMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    void ShowPasarSkins();
    void ShowPasarLogos();
    void ShowWallpaperSkins();
    void ShowCarpetSkins();
    void ShowPillarSkins();
    void ShowEscallatorSkins();
    void ShowHangingDecorationSkins();

protected:
    void ShowFirstCategory() override { ShowPasarSkins(); }
    const char* ShopName() const override { return "Decoration"; }
};

class PasarSideIncomeObjectMarketMenu : public PasarShopMenu {
public:
    engine::content::Asset<PasarSideIncomeObjectMarketItems> MarketItems;
    template <class V>
    void Visit(V& v) {
        PasarShopMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    void ShowPasarSideIncomeObjects();

protected:
    void ShowFirstCategory() override { ShowPasarSideIncomeObjects(); }
    const char* ShopName() const override { return "SideIncome"; }
};
