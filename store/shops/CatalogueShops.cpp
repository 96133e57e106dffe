/*
 * Fills and drives the catalogue shops and the dialog that buys from them. A shop lists one
 * category at a time as slots built from a prefab, and clicking a slot opens the buy dialog for
 * its item. The dialog keeps the item, an amount and two callbacks; a purchase registers its
 * events and closes the dialog, while a refusal offers a popup that leads to the store's panel.
 * The concrete shops add their instance, their menu name and the mapping from toolbar index to
 * item list.
 */
#include "store/shops/CatalogueShops.h"

#include <algorithm>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "state/data/GameEvent.h"
#include "state/items/KostDesignItem.h"
#include "state/menus/IStoreMenu.h"
#include "state/menus/NamedMenus.h"
#include "state/menus/TopUpPopup.h"

GRIYA_COMPONENT(FurnitureBuyMenu);
GRIYA_COMPONENT(BuildingBuyMenu);
GRIYA_COMPONENT(DecorationBuyMenu);
GRIYA_COMPONENT(ElectricalBuyMenu);
GRIYA_COMPONENT(FurnitureMarketMenu);
GRIYA_COMPONENT(BuildingMarketMenu);
GRIYA_COMPONENT(DecorationMarketMenu);
GRIYA_COMPONENT(ElectricalMarketMenu);
GRIYA_DEFINITIONS(BuildingMarketItems);
GRIYA_DEFINITIONS(DecorationMarketItems);
GRIYA_DEFINITIONS(ElectricalMarketItems);
GRIYA_DEFINITIONS(FurnitureMarketItems);

using Solvane::Core::Extensions::InGameCurrencyExtension;

namespace {

// A label that is not set is skipped, so a dialog layout may leave some out.
void Put(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->SetText(text);
}
void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::string& sprite) {
    if (auto* i = image.get()) i->sprite = sprite;
}
// The one test behind price, icon and wording: whatever is not sold for Money is shown as priced
// in diamonds.
bool IsMoneyItem(const InventoryItem& item) { return item.CurrencyUsage == ItemCurrencyUsage::Money; }

}  // namespace

// ---------------------------------------------------------------- buy dialog

int32_t CatalogueBuyMenu::UnitPrice(const InventoryItem& item) {
    return IsMoneyItem(item) ? item.MoneyPrice : item.DiamondPrice;
}

std::string CatalogueBuyMenu::PriceText(const InventoryItem& item, int64_t amount) {
    return IsMoneyItem(item) ? InGameCurrencyExtension::ToMoney(amount) : std::to_string(amount);
}

// Half the item's value, with a diamond counted as 60000. A money item priced 200000 shows 100000;
// one priced 10 diamonds is worth 600000 and shows 300000.
std::string CatalogueBuyMenu::SellText(const InventoryItem& item) {
    // Widened before multiplying: 40000 diamonds make 2400000000, which no longer fits in 32 bits.
    const int64_t value = IsMoneyItem(item) ? item.MoneyPrice : static_cast<int64_t>(item.DiamondPrice) * 60000;
    return InGameCurrencyExtension::ToShortMoney(static_cast<int64_t>(static_cast<float>(value) * 0.5f));
}

// Rent is shown for room designs alone, recognised by their type and not by a flag in the item.
bool BuildingBuyMenu::ShowsRent(const InventoryItem& item) const {
    return dynamic_cast<const KostDesignItem*>(&item) != nullptr;
}

void CatalogueBuyMenu::Start() {
    if (auto* b = AddButton.get()) b->onClick.AddListener(this, [this] { AddAmount(); });
    if (auto* b = MinButton.get()) b->onClick.AddListener(this, [this] { MinAmount(); });
    if (auto* b = BuyButton.get()) b->onClick.AddListener(this, [this] { BuyCurrentItem(); });
    if (auto* b = CloseButton.get()) b->onClick.AddListener(this, [this] { Close(); });
}

bool CatalogueBuyMenu::IsOpen() const { return Panel && Panel->activeSelf(); }

// Fills the whole dialog before the panel is made active. The item is kept by address, so it has
// to outlive the dialog's use of it.
void CatalogueBuyMenu::Show(const InventoryItem& item, std::function<void(int32_t)> onBuy,
                            std::function<void()> onOpenShop) {
    // Each opening starts again from one unit; Refresh below reads this and CurrentItem, so both
    // are set before it runs.
    Amount = 1;
    CurrentItem = &item;
    SetSprite(ItemIcon, item.Icon);
    Put(ItemName, item.Name);
    const bool rent = ShowsRent(item);
    if (auto* label = ItemRentPrice.get()) {
        // The label's parent is switched, so the whole row goes away for items without rent and
        // comes back for the next one that has it.
        if (auto* row = label->transform().parent()) row->gameObject().SetActive(rent);
        const auto* design = dynamic_cast<const KostDesignItem*>(&item);
        // The daily rent is shown for 30 days: 50000 a day becomes 1500000 with "/Bln" behind it.
        if (rent && design)
            label->SetText(InGameCurrencyExtension::ToMoney(static_cast<int64_t>(design->DailyRentPrice) * 30) +
                           "/Bln");
    }
    Put(ItemPrice, PriceText(item, UnitPrice(item)));
    const std::string& mark = IsMoneyItem(item) ? MoneyIcon : DiamondIcon;
    SetSprite(ItemCurrencyIcon, mark);
    SetSprite(ItemCurrencyButtonIcon, mark);
    Put(ItemSellPrice, SellText(item));
    OnBuy = std::move(onBuy);
    OnOpenShop = std::move(onOpenShop);
    Refresh();
    if (auto* p = Panel.get()) p->SetActive(true);
}

// Before the first Show there is no item, and the total is then left as it is.
void CatalogueBuyMenu::Refresh() {
    Put(ItemAmount, std::to_string(Amount));
    if (CurrentItem) Put(TotalPrice, PriceText(*CurrentItem, InventoryItem::Total(UnitPrice(*CurrentItem), Amount)));
}

void CatalogueBuyMenu::AddAmount() {
    // Together with the lower limit in MinAmount this keeps Amount between 1 and kMaxAmount, so a
    // purchase never asks for zero or fewer units.
    Amount = std::min(Amount + 1, kMaxAmount);
    Refresh();
}

void CatalogueBuyMenu::MinAmount() {
    Amount = std::max(Amount - 1, 1);
    Refresh();
}

void CatalogueBuyMenu::BuyCurrentItem() {
    if (!CurrentItem) return;
    const InventoryItem& item = *CurrentItem;
    // The callback refers to this local, so it has to run before Purchase returns. It merely notes
    // the refusal, and the popup is opened after the purchase has ended.
    bool refused = false;
    // Counted and paid only once the storage took every unit (the item's purchase pays from
    // the storage's success), all in the action's one save group.
    item.Purchase(
        item.CurrencyUsage, Amount, [this] { Bought(); }, [&refused](InventoryItem::PurchaseError) { refused = true; });
    if (refused) Refused();
}

// Registers the purchase three ways: the shop's counter, the item's counter, and a mission event
// with the amount in its name. Three units of an item with key "Bed" add 3 to both counters and
// send the prefix followed by "Bed_3".
void CatalogueBuyMenu::Bought() {
    const InventoryItem& item = *CurrentItem;
    // Copied, so that the events and the callback receive the same number whatever they do to the
    // dialog.
    const int32_t amount = Amount;
    Solvane::Data::GameEvent::Register(CounterKey(), amount);
    Solvane::Data::GameEvent::Register(CounterPrefix() + item.Key, amount);
    if (auto* missions = Instance::Find<Solvane::Gameplay::Missions::MissionManager>())
        missions->RegisterEvent(CounterPrefix() + item.Key + "_" + std::to_string(amount));
    if (auto done = std::move(OnBuy)) done(amount);
    // A moved-from function has no specified content, so it is emptied explicitly.
    OnBuy = nullptr;
    Close();
}

void CatalogueBuyMenu::Refused() {
    const InventoryItem& item = *CurrentItem;
    const bool money = IsMoneyItem(item);
    Solvane::UI::PopupDef p;
    p.type = Solvane::UI::PopupMenuType::TextButton;
    p.title = "Pembelian Gagal";
    p.text = "Gagal membeli " + item.Name + "," + (money ? "Uang" : "Berlian") + "mu tidak cukup!";
    p.confirmText = "Topup Yuk";
    p.cancelText = "Batal";
    // The player is sent to the store panel of the currency the item is priced in.
    const int panel = money ? IStoreMenu::kMoneyPanel : IStoreMenu::kDiamondPanel;
    // The popup may outlive this dialog. The panel number is therefore captured by value and the
    // store opens either way, while the members are touched after the reference is found alive.
    p.onConfirm = [this, alive = engine::Ref<CatalogueBuyMenu>(this), panel] {
        griya::state::OpenStorePanel(panel);
        if (!alive) return;
        if (auto open = std::move(OnOpenShop)) open();
        OnOpenShop = nullptr;
        Close();
    };
    Solvane::UI::MenuManager::Popup(p);
}

void CatalogueBuyMenu::Close() {
    if (auto* p = Panel.get()) p->SetActive(false);
}

// ---------------------------------------------------------------- shop

void CatalogueShopMenu::File(const char* name) {
    // ShowNamedMenu finds the shop by this name, so it must match the menu name set on the HUD
    // button.
    griya::state::FileNamedMenu(name, *this, [this] { Show(); });
}

void CatalogueShopMenu::Start() {
    // The position in the toolbar is the category index. An unset button is skipped but keeps its
    // place, so the buttons after it still open their own categories.
    for (size_t i = 0; i < ToolbarButtons.size(); ++i)
        if (auto* b = ToolbarButtons[i].get())
            b->onClick.AddListener(this, [this, i, b] {
                SelectToolbarButton(b);
                ShowCategory(i);
            });
    if (auto* b = CloseButton.get()) b->onClick.AddListener(this, [this] { Hide(); });
}

// Opening starts over at the first category, with the first toolbar button marked to match,
// whatever was selected before.
void CatalogueShopMenu::Show() {
    ShowMenu(Menu.get());
    ShowCategory(0);
    if (!ToolbarButtons.empty()) SelectToolbarButton(ToolbarButtons.front().get());
}

void CatalogueShopMenu::Hide() {
    // The dialog has a panel of its own, which would otherwise be left open after the shop is
    // hidden.
    if (auto* dialog = BuyMenu.get()) dialog->Close();
    HideMenu(Menu.get());
}

void CatalogueShopMenu::ShowCategory(size_t index) {
    // A toolbar button beyond the shop's categories changes nothing; the check also keeps such an
    // index from reaching the default case of Category.
    if (index < CategoryCount()) ShowItems(Category(index));
}

// Rebuilds the slots from scratch. The old ones are removed first, so the list ends up empty when
// there are no items or no slot prefab.
void CatalogueShopMenu::ShowItems(std::vector<const InventoryItem*> items) {
    if (auto* list = SlotList.get()) SolvaneTransformExtension::ClearChild(*list);
    Listed = Sorted(std::move(items));
    auto* list = SlotList.get();
    if (!list || !NormalSlot.valid()) return;
    for (const InventoryItem* item : Listed) {
        auto* slot = engine::content::Instantiate(NormalSlot, list);
        if (!slot) continue;
        const bool money = IsMoneyItem(*item);
        // Slot parts are found by child position: 0 name, 1 icon, 2 currency mark, 3 price.
        // Reordering the prefab's children would put texts and sprites in the wrong place, and a
        // missing part is left out.
        if (auto* name = Child(slot, 0))
            if (auto* t = name->GetComponent<engine::ui::Text>()) t->SetText(item->Name);
        if (auto* icon = Child(slot, 1))
            if (auto* img = icon->GetComponent<engine::ui::Image>()) img->sprite = item->Icon;
        if (auto* mark = Child(slot, 2))
            if (auto* img = mark->GetComponent<engine::ui::Image>()) img->sprite = money ? MoneyIcon : DiamondIcon;
        if (auto* price = Child(slot, 3))
            if (auto* t = price->GetComponent<engine::ui::Text>())
                t->SetText(money ? InGameCurrencyExtension::ToMoney(item->MoneyPrice)
                                 : std::to_string(item->DiamondPrice));
        // The click keeps a pointer to the item, so the definitions must outlive the slots.
        if (auto* button = slot->GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [this, item] { ShowBuyMenu(*item); });
    }
}

void CatalogueShopMenu::ShowBuyMenu(const InventoryItem& item) {
    auto* dialog = BuyMenu.get();
    // When a refused purchase leads to the store, the last callback hides this shop, provided it
    // still exists by then.
    if (!dialog) return;
    // The dialog's purchase already put the units into the storage.
    dialog->Show(item, nullptr, [this, alive = engine::Ref<CatalogueShopMenu>(this)] {
        if (alive) Hide();
    });
}

// Sets the instance and files the menu name, the two ways other code can reach the shop.
void BuildingMarketMenu::Awake() {
    Instance::Set(this);
    File("BuildingMarketMenu");
}
std::vector<const InventoryItem*> BuildingMarketMenu::Category(size_t index) const {
    const BuildingMarketItems* c = MarketItems.get();
    if (!c) return {};
    // The cases follow the toolbar's order, so a new category needs its case, its button and a
    // matching CategoryCount. The default takes any index from 5 on.
    switch (index) {
        case 0: return Items(c->Wallpapers);
        case 1: return Items(c->Exteriors);
        case 2: return Items(c->Warung);
        case 3: return Items(c->Loket);
        case 4: return Items(c->Gerbang);
        default: return Items(c->ExternalToilets);
    }
}

void DecorationMarketMenu::Awake() {
    Instance::Set(this);
    File("DecorationMarketMenu");
}
std::vector<const InventoryItem*> DecorationMarketMenu::Category(size_t index) const {
    const DecorationMarketItems* c = MarketItems.get();
    // Without its item definitions the shop has no lists, and its categories come out empty.
    if (!c) return {};
    switch (index) {
        case 0: return Items(c->Fountains);
        case 1: return Items(c->Trees);
        case 2: return Items(c->Flowers);
        case 3: return Items(c->Bushes);
        case 4: return Items(c->Benchs);
        case 5: return Items(c->TrashCans);
        default: return Items(c->Swings);
    }
}

void ElectricalMarketMenu::Awake() {
    Instance::Set(this);
    File("ElectricalMarketMenu");
}
// There is a single list here, so the index is ignored.
std::vector<const InventoryItem*> ElectricalMarketMenu::Category(size_t) const {
    const ElectricalMarketItems* c = MarketItems.get();
    return c ? Items(c->LaundryMachines) : std::vector<const InventoryItem*>{};
}

void FurnitureMarketMenu::Awake() {
    Instance::Set(this);
    File("FurnitureMarketMenu");
}
std::vector<const InventoryItem*> FurnitureMarketMenu::Category(size_t index) const {
    const FurnitureMarketItems* c = MarketItems.get();
    if (!c) return {};
    // Index 10 gives the trash cans, and the default, reached from 11 on, the televisions.
    switch (index) {
        case 0: return Items(c->Beds);
        case 1: return Items(c->Carpets);
        case 2: return Items(c->Couchs);
        case 3: return Items(c->Cupboards);
        case 4: return Items(c->Desks);
        case 5: return Items(c->Fans);
        case 6: return Items(c->Fridges);
        case 7: return Items(c->Hangers);
        case 8: return Items(c->Kitchens);
        case 9: return Items(c->Showers);
        case 10: return Items(c->TrashCans);
        default: return Items(c->TVs);
    }
}
