#pragma once
// The market's two shops: skins for the market building and floors, and side-income
// objects. Items list cheapest first (money price, or diamond price + 999999 for any other
// currency; equal keys keep catalogue order); each purchase is confirmed, the balance is
// tested first, and the payment is taken only when the storage took the item. The shop's
// event counts only a purchase that landed in the storage.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "state/items/InventoryItem.h"
#include "state/items/SideIncomeItem.h"
#include "state/items/VisualItem.h"
#include "state/menus/ShopListMenu.h"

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

class PasarShopMenu : public ShopListMenu {
public:
    void Show();
    void Hide();
    void ShowItems(std::vector<const InventoryItem*> items);
    void ShowBuyMenu(const InventoryItem& item);
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Hide(); }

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
        ShopListMenu::Visit(v);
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
        ShopListMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    void ShowPasarSideIncomeObjects();

protected:
    void ShowFirstCategory() override { ShowPasarSideIncomeObjects(); }
    const char* ShopName() const override { return "SideIncome"; }
};
