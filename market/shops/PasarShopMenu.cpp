/*
 * Fills a shop's slot list from its catalogue and turns a confirmed click into a purchase. Show
 * opens the menu and asks the subclass for its first category; the category methods hand their
 * catalogue list to ShowItems, which sorts it and builds the slots. A slot's button leads to
 * ShowBuyMenu, whose confirm handler runs a BuyMarketShopItem. The two subclasses differ in
 * catalogue, categories and ShopName.
 */
#include "market/shops/PasarShopMenu.h"

#include "engine/content/ContentTypes.h"

#include <algorithm>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "market/shops/ShopActions.h"
#include "market/ui/MarketPopups.h"
#include "state/actions/Actions.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(PasarDecorationMarketMenu);
GRIYA_COMPONENT(PasarSideIncomeObjectMarketMenu);
GRIYA_DEFINITIONS(PasarDecorationMarketItems);
GRIYA_DEFINITIONS(PasarSideIncomeObjectMarketItems);

void PasarShopMenu::Show() {
    Active = true;
    if (auto* m = Menu.get()) m->SetActive(true);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
    // The front button and ShowFirstCategory are chosen separately, so the toolbar order has to
    // match the subclass's first category.
    if (!ToolbarButtons.empty()) SelectToolbarButton(ToolbarButtons.front().get());
    ShowFirstCategory();
}

void PasarShopMenu::Hide() {
    Active = false;
    if (auto* m = Menu.get()) m->SetActive(false);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
}

void PasarShopMenu::ShowItems(std::vector<const InventoryItem*> items) {
    if (auto* list = SlotList.get()) SolvaneTransformExtension::ClearChild(*list);
    // Listed is replaced even when the list or the slot prefab is missing and no slot gets built.
    Listed = Sorted(std::move(items));
    auto* list = SlotList.get();
    if (!list || !NormalSlot.valid()) return;
    for (const InventoryItem* item : Listed) {
        auto* slot = engine::content::Instantiate(NormalSlot, list);
        if (!slot) continue;
        const bool money = item->CurrencyUsage == ItemCurrencyUsage::Money;
        // Slot parts are found by child index, so the prefab's order matters: 0 is the name, 1
        // holds the icon, 2 holds the price, with the currency image at 0>0 and the amount at 1.
        if (auto* name = Child(slot, 0))
            if (auto* t = name->GetComponent<engine::ui::Text>()) t->SetText(item->Name);
        if (auto* icon = Child(Child(slot, 1), 0))
            if (auto* img = icon->GetComponent<engine::ui::Image>()) img->sprite = item->Icon;
        auto* price = Child(slot, 2);
        if (auto* cur = Child(Child(price, 0), 0))
            if (auto* img = cur->GetComponent<engine::ui::Image>()) img->sprite = money ? MoneyIcon : DiamondIcon;
        if (auto* p = Child(price, 1))
            if (auto* t = p->GetComponent<engine::ui::Text>())
                t->SetText(money ? Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(item->MoneyPrice) : std::to_string(item->DiamondPrice));
        // The handler keeps the bare item pointer, so the item must outlive the slot.
        if (auto* button = slot->GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [this, item] { ShowBuyMenu(*item); });
    }
}

void PasarShopMenu::ShowBuyMenu(const InventoryItem& item) {
    const bool money = item.CurrencyUsage == ItemCurrencyUsage::Money;
    // The suffix belongs to the diamond branch alone: a price of 50 diamonds reads "50 berlian",
    // while a money price is left as ToMoney formats it.
    const std::string priceText =
        money ? Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(item.MoneyPrice) : std::to_string(item.DiamondPrice) + " berlian";
    Solvane::UI::PopupDef p =
        griya::market::AskPopup("Beli", "Beli " + item.Name + " seharga " + priceText + "?", "Beli");
    p.type = Solvane::UI::PopupMenuType::IconButton;
    p.icon = item.Icon;
    p.onCancel = [] {};
    BuyMarketShopItem buy;
    buy.Shop = ShopName();
    buy.Key = item.Key;
    // Passing the listed item spares the action a lookup by Key and makes it sell the very item
    // shown.
    buy.item = &item;
    // The action is captured by value because the popup is answered after this method has
    // returned; mutable lets Run take that copy as non-const.
    p.onConfirm = [buy]() mutable { griya::state::Run(buy); };
    Solvane::UI::MenuManager::Popup(p);
}

void PasarDecorationMarketMenu::Awake() { Instance::Set(this); }
void PasarDecorationMarketMenu::ShowPasarSkins() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->PasarSkins));
}
void PasarDecorationMarketMenu::ShowPasarLogos() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->PasarLogo));
}
void PasarDecorationMarketMenu::ShowWallpaperSkins() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->WallpaperSkins));
}
void PasarDecorationMarketMenu::ShowCarpetSkins() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->CarpetSkins));
}
void PasarDecorationMarketMenu::ShowPillarSkins() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->PillarSkins));
}
void PasarDecorationMarketMenu::ShowEscallatorSkins() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->EscallatorSkins));
}
void PasarDecorationMarketMenu::ShowHangingDecorationSkins() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->HangingDecorationSkins));
}

void PasarSideIncomeObjectMarketMenu::Awake() { Instance::Set(this); }
void PasarSideIncomeObjectMarketMenu::ShowPasarSideIncomeObjects() {
    if (auto* c = MarketItems.get()) ShowItems(Items(c->PasarSideIncomeObject));
}
