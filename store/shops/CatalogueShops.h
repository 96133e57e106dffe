#pragma once
// The four catalogue shops that furnish the site: building skins and room designs
// (BuildingMarketMenu), garden decorations (DecorationMarketMenu), laundry machines
// (ElectricalMarketMenu) and room furniture (FurnitureMarketMenu). A shop lists one category
// of its catalogue, money items first and cheapest first (the key is the money price, or the
// diamond price + 999999; equal keys keep catalogue order), and opens its buy dialog for the
// item touched.
//
// The dialog takes 1 to 20 units and buys them through the item's purchase (the BuyItem
// action): the wallet is tested for the whole total (in 64 bits; a total beyond one payment
// is a shortfall), the units go into the storage, and only the storage's success pays and
// counts the purchase (the shop's counters and its mission event), so a full storage costs
// nothing. A shortfall offers "Topup Yuk": the store on the wallet's panel, closing the
// dialog and the shop behind it.
//
// Each shop files itself in Instance under its class name and as a named menu under that
// name (state/menus/NamedMenus.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "site/garden/TamanItems.h"
#include "state/items/ExteriorItem.h"
#include "state/items/FurnitureItem.h"
#include "state/items/InventoryItem.h"
#include "state/items/VisualItem.h"
#include "state/items/WallpaperItem.h"
#include "state/menus/ShopListMenu.h"

template <class T>
using CatalogueList = std::vector<engine::content::Asset<T>>;

struct BuildingMarketItems {
    static constexpr const char* kContentPath = "store/shops/building.json";
    CatalogueList<WallpaperItem> Wallpapers;
    CatalogueList<ExteriorItem> Exteriors;
    CatalogueList<WarungSkin> Warung;
    CatalogueList<LoketSkin> Loket;
    CatalogueList<GerbangSkin> Gerbang;
    CatalogueList<ExternalToiletSkin> ExternalToilets;
    template <class V>
    void Visit(V& v) {
        v("Wallpapers", Wallpapers);
        v("Exteriors", Exteriors);
        v("Warung", Warung);
        v("Loket", Loket);
        v("Gerbang", Gerbang);
        v("ExternalToilets", ExternalToilets);
    }
};

struct DecorationMarketItems {
    static constexpr const char* kContentPath = "store/shops/decoration.json";
    CatalogueList<FountainItem> Fountains;
    CatalogueList<TreeItem> Trees;
    CatalogueList<FlowerItem> Flowers;
    CatalogueList<BushItem> Bushes;
    CatalogueList<BenchItem> Benchs;
    CatalogueList<GardenTrashCanItem> TrashCans;
    CatalogueList<SwingItem> Swings;
    template <class V>
    void Visit(V& v) {
        v("Fountains", Fountains);
        v("Trees", Trees);
        v("Flowers", Flowers);
        v("Bushes", Bushes);
        v("Benchs", Benchs);
        v("TrashCans", TrashCans);
        v("Swings", Swings);
    }
};

struct ElectricalMarketItems {
    static constexpr const char* kContentPath = "store/shops/electrical.json";
    CatalogueList<MesinCuciItem> LaundryMachines;
    template <class V>
    void Visit(V& v) {
        v("LaundryMachines", LaundryMachines);
    }
};

struct FurnitureMarketItems {
    static constexpr const char* kContentPath = "store/shops/furniture.json";
    CatalogueList<BedItem> Beds;
    CatalogueList<CarpetItem> Carpets;
    CatalogueList<CouchItem> Couchs;
    CatalogueList<CupboardItem> Cupboards;
    CatalogueList<DeskItem> Desks;
    CatalogueList<FanItem> Fans;
    CatalogueList<FridgeItem> Fridges;
    CatalogueList<HangerItem> Hangers;
    CatalogueList<KitchenItem> Kitchens;
    CatalogueList<ShowerItem> Showers;
    CatalogueList<TrashCanItem> TrashCans;
    CatalogueList<TVItem> TVs;
    template <class V>
    void Visit(V& v) {
        v("Beds", Beds);
        v("Carpets", Carpets);
        v("Couchs", Couchs);
        v("Cupboards", Cupboards);
        v("Desks", Desks);
        v("Fans", Fans);
        v("Fridges", Fridges);
        v("Hangers", Hangers);
        v("Kitchens", Kitchens);
        v("Showers", Showers);
        v("TrashCans", TrashCans);
        v("TVs", TVs);
    }
};

// The quantity buy dialog of a shop (not a menu of its own: the shop behind it is).
class CatalogueBuyMenu : public engine::Behaviour {
public:
    static constexpr int kMaxAmount = 20;

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Image> ItemIcon;
    engine::Ref<engine::ui::Text> ItemName, ItemRentPrice, ItemPrice, ItemSellPrice, ItemAmount, TotalPrice;
    engine::Ref<engine::ui::Image> ItemCurrencyIcon, ItemCurrencyButtonIcon;
    std::string MoneyIcon, DiamondIcon;
    engine::Ref<engine::ui::Button> AddButton, MinButton, BuyButton, CloseButton;

    template <class V>
    void Visit(V& v) {
        v("Panel", Panel);
        v("ItemIcon", ItemIcon);
        v("ItemName", ItemName);
        v("ItemRentPrice", ItemRentPrice);
        v("ItemPrice", ItemPrice);
        v("ItemSellPrice", ItemSellPrice);
        v("ItemAmount", ItemAmount);
        v("TotalPrice", TotalPrice);
        v("ItemCurrencyIcon", ItemCurrencyIcon);
        v("ItemCurrencyButtonIcon", ItemCurrencyButtonIcon);
        v("MoneyIcon", MoneyIcon);
        v("DiamondIcon", DiamondIcon);
        v("AddButton", AddButton);
        v("MinButton", MinButton);
        v("BuyButton", BuyButton);
        v("CloseButton", CloseButton);
    }

    int32_t Amount = 1;
    const InventoryItem* CurrentItem = nullptr;
    std::function<void(int32_t)> OnBuy;
    std::function<void()> OnOpenShop;

    void Start() override;
    void Show(const InventoryItem& item, std::function<void(int32_t)> onBuy, std::function<void()> onOpenShop);
    void AddAmount();
    void MinAmount();
    void BuyCurrentItem();
    void Close();
    bool IsOpen() const;

    // The unit price in the item's wallet, and its text ("25" for diamonds, money text else).
    static int32_t UnitPrice(const InventoryItem& item);
    static std::string PriceText(const InventoryItem& item, int64_t amount);
    // Half the item's value (a diamond counts 60000 money), cut toward zero, as short money.
    static std::string SellText(const InventoryItem& item);

protected:
    // The shop's counter, its per-item prefix and its mission event's first part.
    virtual const char* CounterKey() const = 0;
    virtual const char* CounterPrefix() const = 0;
    // Whether the dialog shows the monthly rent the item adds to a room.
    virtual bool ShowsRent(const InventoryItem& item) const = 0;

private:
    void Refresh();
    void Bought();
    void Refused();
};

class FurnitureBuyMenu : public CatalogueBuyMenu {
protected:
    const char* CounterKey() const override { return "Furniture_Buy"; }
    const char* CounterPrefix() const override { return "Furniture_Buy_"; }
    bool ShowsRent(const InventoryItem&) const override { return true; }
};
// The building shop counts under the furniture counters.
class BuildingBuyMenu : public CatalogueBuyMenu {
protected:
    const char* CounterKey() const override { return "Furniture_Buy"; }
    const char* CounterPrefix() const override { return "Furniture_Buy_"; }
    bool ShowsRent(const InventoryItem& item) const override;
};
class DecorationBuyMenu : public CatalogueBuyMenu {
protected:
    const char* CounterKey() const override { return "Decoration_Buy"; }
    const char* CounterPrefix() const override { return "Decoration_Buy_"; }
    bool ShowsRent(const InventoryItem&) const override { return false; }
};
class ElectricalBuyMenu : public CatalogueBuyMenu {
protected:
    const char* CounterKey() const override { return "Electical_Buy"; }
    const char* CounterPrefix() const override { return "Electrical_Buy_"; }
    bool ShowsRent(const InventoryItem&) const override { return false; }
};

class CatalogueShopMenu : public ShopListMenu {
public:
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<CatalogueBuyMenu> BuyMenu;

    template <class V>
    void Visit(V& v) {
        ShopListMenu::Visit(v);
        v("CloseButton", CloseButton);
        v("BuyMenu", BuyMenu);
    }

    void Start() override;
    void Show();
    void Hide();
    void ShowItems(std::vector<const InventoryItem*> items);
    void ShowBuyMenu(const InventoryItem& item);
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Hide(); }
    // Lists category `index` of the shop (toolbar order).
    void ShowCategory(size_t index);
    virtual size_t CategoryCount() const = 0;

protected:
    // The items of category `index`, in catalogue order.
    virtual std::vector<const InventoryItem*> Category(size_t index) const = 0;
    // Files the shop in Instance (under its class) and as a named menu.
    void File(const char* name);
};

class BuildingMarketMenu : public CatalogueShopMenu {
public:
    engine::content::Asset<BuildingMarketItems> MarketItems;
    template <class V>
    void Visit(V& v) {
        CatalogueShopMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    size_t CategoryCount() const override { return 6; }
    void ShowWallpaperItems() { ShowCategory(0); }
    void ShowExteriorItems() { ShowCategory(1); }
    void ShowWarungItems() { ShowCategory(2); }
    void ShowLoketItems() { ShowCategory(3); }
    void ShowGerbangItems() { ShowCategory(4); }
    void ShowExternalToiletItems() { ShowCategory(5); }

protected:
    std::vector<const InventoryItem*> Category(size_t index) const override;
};

class DecorationMarketMenu : public CatalogueShopMenu {
public:
    engine::content::Asset<DecorationMarketItems> MarketItems;
    template <class V>
    void Visit(V& v) {
        CatalogueShopMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    size_t CategoryCount() const override { return 7; }
    void ShowFountainItems() { ShowCategory(0); }
    void ShowTreeItems() { ShowCategory(1); }
    void ShowFlowerItems() { ShowCategory(2); }
    void ShowBushItems() { ShowCategory(3); }
    void ShowBenchItems() { ShowCategory(4); }
    void ShowTrashCanItems() { ShowCategory(5); }
    void ShowSwingItems() { ShowCategory(6); }

protected:
    std::vector<const InventoryItem*> Category(size_t index) const override;
};

class ElectricalMarketMenu : public CatalogueShopMenu {
public:
    engine::content::Asset<ElectricalMarketItems> MarketItems;
    template <class V>
    void Visit(V& v) {
        CatalogueShopMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    size_t CategoryCount() const override { return 1; }
    void ShowLaundryMachines() { ShowCategory(0); }

protected:
    std::vector<const InventoryItem*> Category(size_t index) const override;
};

class FurnitureMarketMenu : public CatalogueShopMenu {
public:
    engine::content::Asset<FurnitureMarketItems> MarketItems;
    template <class V>
    void Visit(V& v) {
        CatalogueShopMenu::Visit(v);
        v("MarketItems", MarketItems);
    }
    void Awake() override;
    size_t CategoryCount() const override { return 12; }
    void ShowBedItems() { ShowCategory(0); }
    void ShowCarpetItems() { ShowCategory(1); }
    void ShowCouchItems() { ShowCategory(2); }
    void ShowCupboardItems() { ShowCategory(3); }
    void ShowDeskItems() { ShowCategory(4); }
    void ShowFanItems() { ShowCategory(5); }
    void ShowFridgeItems() { ShowCategory(6); }
    void ShowHangerItems() { ShowCategory(7); }
    void ShowKitchenItems() { ShowCategory(8); }
    void ShowShowerItems() { ShowCategory(9); }
    void ShowTrashCanItems() { ShowCategory(10); }
    void ShowTVItems() { ShowCategory(11); }

protected:
    std::vector<const InventoryItem*> Category(size_t index) const override;
};
