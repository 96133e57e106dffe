/*
 * Fills the market's panels from product lists and turns presses on their buy buttons into
 * purchases. Opening the menu or changing panel leads to OnPanel, which rebuilds that panel from
 * the current ownership, prices and premium state. Each slot's button captures its product
 * definition and calls the matching purchase method, which checks the connection or asks for
 * confirmation where needed and then leaves payment and granting to the product. Results come back
 * through callbacks that show popups, and a shortage of money or diamonds offers a way to the
 * panel that sells them.
 */
#include "store/menus/MarketMenu.h"

#include <algorithm>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "core/data/GameData.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "state/data/UserData.h"
#include "store/iap/IAPManager.h"

GRIYA_COMPONENT(MarketMenu);

using Solvane::Core::Extensions::InGameCurrencyExtension;
using Solvane::UI::MenuManager;
using Solvane::UI::PopupDef;
using Solvane::UI::PopupMenuType;

namespace {

// Gives null for a missing parent or an index out of range, so lookups can be chained. Slot
// prefabs that lack a child simply leave that part unfilled, and callers need not test each step.
engine::GameObject* Child(engine::GameObject* go, int i) {
    if (!go || i < 0 || i >= go->transform().childCount()) return nullptr;
    return &go->transform().GetChild(i)->gameObject();
}
void SetChildText(engine::GameObject* go, int i, const std::string& text) {
    if (auto* c = Child(go, i))
        if (auto* t = c->GetComponent<engine::ui::Text>()) t->SetText(text);
}
void SetChildSprite(engine::GameObject* go, int i, const std::string& sprite) {
    if (auto* c = Child(go, i))
        if (auto* img = c->GetComponent<engine::ui::Image>()) img->sprite = sprite;
}
engine::ui::Button* ButtonOf(engine::GameObject* go) { return go ? go->GetComponent<engine::ui::Button>() : nullptr; }

// Thousands grouped with dots, no decimals ("12.500").
std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in front of a digit when the number of digits left, counting that one, is a
        // multiple of three. For 1234567 that happens at index 1 (six left) and index 4 (three
        // left), giving 1.234.567; index 0 is excluded so no dot leads.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

Solvane::Data::UserData* User() { return Instance::Find<Solvane::Data::UserData>(); }

bool Owns(const std::vector<std::string>& list, const std::string& key) {
    for (const auto& k : list)
        if (k == key) return true;
    return false;
}

// The key of a skin or vehicle product, and whether the player has it.
bool Owned(const GameProduct& p) {
    auto* user = User();
    // Without user data nothing counts as owned, so the panels list every skin and vehicle.
    if (!user) return false;
    if (auto* s = dynamic_cast<const PlayerSkinProduct*>(&p)) return Owns(user->OwnedSkins, s->Key);
    if (auto* c = dynamic_cast<const CarSkinProduct*>(&p)) return Owns(user->OwnedCars, c->Key);
    return false;
}

}  // namespace

void MarketMenu::Awake() {
    // Filed under both its own type and the interface, so either can be used to find it. The popup
    // handlers below look it up by its own type.
    Instance::Set(this);
    Instance::Set<IStoreMenu>(this);
}

void MarketMenu::Start() {
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (NoAdsPurchaseBtn) NoAdsPurchaseBtn->onClick.AddListener(this, [this] { PurchaseNoAds(); });
}

IAPManager* MarketMenu::IAP() const { return Instance::Find<IAPManager>(); }

bool MarketMenu::Online() {
    const auto& reach = engine::platform::Platform::Current().reachability;
    // No reachability service means online, the same rule the price lookup in IAPManager follows.
    return !reach || reach->IsReachable();
}

void MarketMenu::Show() {
    ShowMenu(Menu.get());
    // The toolbar gets its callback before a panel is opened, since OnPanel is what fills the
    // panel.
    InitToolbar([this](int index) { OnPanel(index); });
    // Any other current panel first, so that every opening builds the bundle panel again.
    CurrentPanelIdx = 1;
    OpenPanel(kBundlePanel);
}

void MarketMenu::Show(int panel) {
    // The plain Show comes first to set up the menu and toolbar, so the bundle panel is built on
    // the way to the requested one.
    Show();
    OpenPanel(panel);
}

void MarketMenu::Close() {
    HideMenu(Menu.get());
    // Saving is skipped while no game data is loaded.
    if (Solvane::Data::GameData::Main.Get()) Solvane::Data::GameData::SaveAll();
}

void MarketMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void MarketMenu::OnPanel(int index) {
    switch (index) {
        case kBundlePanel: UpdateBundleSlot(); return;
        case kSkinPanel: UpdateSkinSlot(); return;
        case kDiamondPanel: UpdateDiamondSlot(); return;
        case kMoneyPanel: UpdateMoneySlot(); return;
        case kNoAdsPanel: UpdateNoAds(); return;
        // Any index without a case of its own shows the vehicle panel.
        default: UpdateBikeSlot(); return;
    }
}

// ---------------------------------------------------------------- panels

void MarketMenu::UpdateBundleSlot() {
    // The list of offered bundles is rebuilt together with the slots. It is filled even when the
    // container or slot prefab is missing, because those are checked only after the bundle has
    // been added.
    ListedBundles.clear();
    auto* container = BundleSlotContainer.get();
    if (container) SolvaneTransformExtension::ClearChild(*container);
    IAPManager* iap = IAP();
    for (const auto& a : Bundles) {
        const ItemBundle* b = a.get();
        // Bundles with a store receipt are left out. Without an IAPManager no receipt can be
        // checked, so they stay listed and show "-" as their price.
        if (!b || (iap && iap->IsProductPurchased(b->IAPKey))) continue;
        ListedBundles.push_back(b);
        if (!container || !BundleSlot.valid()) continue;
        auto* slot = engine::content::Instantiate(BundleSlot, container);
        if (!slot) continue;
        SetChildSprite(slot, 0, b->Icon);
        SetChildText(slot, 1, b->Name);
        auto* buy = Child(slot, 2);
        SetChildText(buy, 0, iap ? iap->GetProductPrice(b->IAPKey) : "-");
        // The listener keeps a pointer to the bundle definition, not a copy, so the definition
        // must live as long as the slot's button.
        if (auto* button = ButtonOf(buy)) button->onClick.AddListener(this, [this, b] { PurchaseBundle(*b); });
        // One cell per distinct item (badged with its count past one), then per distinct product.
        std::vector<const InventoryItem*> items;
        for (const auto& i : b->Products)
            if (const InventoryItem* item = i.get(); item && std::find(items.begin(), items.end(), item) == items.end())
                items.push_back(item);
        std::vector<const GameProduct*> specials;
        for (const auto& s : b->SpecialProducts)
            if (const GameProduct* p = s.get(); p && std::find(specials.begin(), specials.end(), p) == specials.end())
                specials.push_back(p);
        auto* cells = Child(slot, 3);
        // The number of cells is fixed by the prefab; entries beyond it are not drawn.
        const int count = cells ? cells->transform().childCount() : 0;
        for (int i = 0; i < count; ++i) {
            auto* cell = Child(cells, i);
            const size_t at = static_cast<size_t>(i);
            // Items fill the first cells and special products follow. With two items and one
            // product, cells 0 and 1 show items, cell 2 shows specials[0] (2 - 2), and cells from
            // 3 on are hidden.
            cell->SetActive(at < items.size() + specials.size());
            auto* badge = Child(cell, 0);
            if (at < items.size()) {
                if (auto* img = cell->GetComponent<engine::ui::Image>()) img->sprite = items[at]->Icon;
                // The badge number is counted over the full list by Key, since the items list
                // holds each pointer only once. A bundle listing the same item three times shows
                // one cell with badge 3.
                int n = 0;
                for (const auto& e : b->Products)
                    if (const InventoryItem* item = e.get(); item && item->Key == items[at]->Key) ++n;
                if (badge) badge->SetActive(n > 1);
                if (badge && n > 1) SetChildText(cell, 0, std::to_string(n));
            } else if (at < items.size() + specials.size()) {
                if (auto* img = cell->GetComponent<engine::ui::Image>())
                    img->sprite = specials[at - items.size()]->DisplayIcon();
                if (badge) badge->SetActive(false);
            }
        }
    }
}

void MarketMenu::UpdateSkinSlot() { SkinSlots(false); }
void MarketMenu::UpdateBikeSlot() { SkinSlots(true); }

// One routine serves both panels; the flag picks the list, container, prefab and products, which
// must stay matched. Owned entries are skipped, so a bought skin disappears at the next rebuild.
void MarketMenu::SkinSlots(bool bike) {
    auto& listed = bike ? ListedBikes : ListedSkins;
    listed.clear();
    auto* container = (bike ? BikeSlotContainer : SkinSlotContainer).get();
    const auto& slotTemplate = bike ? BikeSlot : SkinSlot;
    if (container) SolvaneTransformExtension::ClearChild(*container);
    IAPManager* iap = IAP();
    for (const auto& a : bike ? CarSkins : PlayerSkins) {
        const GameProduct* p = a.get();
        if (!p || Owned(*p)) continue;
        listed.push_back(p);
        if (!container || !slotTemplate.valid()) continue;
        auto* slot = engine::content::Instantiate(slotTemplate, container);
        if (!slot) continue;
        SetChildSprite(slot, 0, p->DisplayIcon());
        SetChildText(slot, 1, p->DisplayName());
        auto* buy = Child(slot, 2);
        std::string price;
        // The currency decides both where the price comes from and how it is written. Money and
        // diamond prices are the product's own Price, while any other currency shows the store's
        // price text.
        switch (p->CurrencyUsage) {
            case ItemCurrencyUsage::Money:
                price = InGameCurrencyExtension::ToMoney(static_cast<int64_t>(p->Price));
                break;
            case ItemCurrencyUsage::Diamond: price = Grouped(p->Price); break;
            default: price = iap ? iap->GetProductPrice(p->ProductIAPKey) : "-"; break;
        }
        SetChildText(buy, 0, price);
        // Children 1 and 2 of the buy button mark money and diamonds. Both are set on each build,
        // so a product sold through the app store shows neither.
        if (auto* mark = Child(buy, 1)) mark->SetActive(p->CurrencyUsage == ItemCurrencyUsage::Money);
        if (auto* mark = Child(buy, 2)) mark->SetActive(p->CurrencyUsage == ItemCurrencyUsage::Diamond);
        if (auto* button = ButtonOf(buy))
            button->onClick.AddListener(this, [this, p, bike] { PurchaseSkin(*p, bike); });
    }
}

void MarketMenu::UpdateDiamondSlot() {
    auto* container = DiamondSlotContainer.get();
    // The first child is both the first slot and the model for the others, so an empty container
    // leaves nothing to copy.
    if (!container || container->childCount() == 0) return;
    SolvaneTransformExtension::ClearChild(*container, 1);
    IAPManager* iap = IAP();
    auto* first = &container->GetChild(0)->gameObject();
    for (size_t k = 0; k < Diamonds.size(); ++k) {
        const auto* pack = dynamic_cast<const DiamondProduct*>(Diamonds[k].get());
        if (!pack) continue;
        // Three diamond packs use the existing child for entry 0 and two copies of it for entries
        // 1 and 2.
        auto* slot = k == 0 ? first : engine::content::Instantiate(*first, container);
        if (!slot) continue;
        SetChildSprite(slot, 0, pack->DisplayIcon());
        SetChildText(slot, 1, pack->DisplayName());
        auto* buy = Child(slot, 2);
        SetChildText(buy, 0, iap ? iap->GetProductPrice(pack->ProductIAPKey) : "-");
        if (auto* button = ButtonOf(buy)) {
            // The first cell is reused at each rebuild and still carries its earlier listener.
            // Without this, one press would start a purchase for each time the panel had been
            // built.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, [this, pack] { PurchaseDiamond(*pack); });
        }
        SetChildText(slot, 3, "+" + std::to_string(pack->Amount));
    }
}

void MarketMenu::UpdateMoneySlot() {
    auto* container = MoneySlotContainer.get();
    // Works like the diamond panel: the existing first child is needed as the model for the other
    // slots.
    if (!container || container->childCount() == 0) return;
    SolvaneTransformExtension::ClearChild(*container, 1);
    auto* first = &container->GetChild(0)->gameObject();
    for (size_t k = 0; k < Moneys.size(); ++k) {
        const auto* pack = dynamic_cast<const MoneyProduct*>(Moneys[k].get());
        if (!pack) continue;
        auto* slot = k == 0 ? first : engine::content::Instantiate(*first, container);
        if (!slot) continue;
        SetChildSprite(slot, 0, pack->DisplayIcon());
        SetChildText(slot, 1, pack->DisplayName());
        auto* buy = Child(slot, 2);
        // Money packs are priced in diamonds, so the price is a plain grouped number and the app
        // store is not asked.
        SetChildText(buy, 0, Grouped(pack->Price));
        if (auto* button = ButtonOf(buy)) {
            // Clears the listener left on the reused first cell, so one press opens one exchange
            // question.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, [this, pack] { ExchangeMoney(*pack); });
        }
        SetChildText(slot, 3, "+" + std::to_string(pack->Amount));
    }
}

void MarketMenu::UpdateNoAds() {
    auto* user = User();
    const bool premium = user && user->IsPremiumUser;
    if (NoAdsInfoText)
        NoAdsInfoText->SetText(premium ? "Anda Adalah User Premium, Nikmati Kenikmatan Bermain Game Tanpa Iklan :))"
                                       : "Hapus Semua Iklan Secara Permanen");
    IAPManager* iap = IAP();
    if (auto* label = NoAdsPriceText.get()) {
        const GameProduct* noAds = NoAds.get();
        label->SetText(iap && noAds ? iap->GetProductPrice(noAds->ProductIAPKey) : "-");
        // The price label's parent is switched, which hides the whole price row for premium users.
        if (auto* row = label->transform().parent()) row->gameObject().SetActive(!premium);
    }
    // Set in both directions, so the button comes back if the user is not premium at a later
    // rebuild.
    if (auto* b = NoAdsPurchaseBtn.get()) b->gameObject().SetActive(!premium);
}

// ---------------------------------------------------------------- purchases

void MarketMenu::PurchaseBundle(const ItemBundle& b) {
    // Only app store bundles need a connection; those paid with in-game currency go on while
    // offline.
    if (b.CurrencyUsage == ItemCurrencyUsage::InAppPurchase && !Online()) {
        MenuManager::Popup(PopupMenuType::Text, "Gagal",
                           "Gagal membeli " + b.Name + ", Tidak dapat terhubung ke internet!!");
        return;
    }
    // A purchasable bundle is bought straight away. Otherwise the player is told which items stand
    // in the way and may still force the purchase.
    if (b.Purchasable()) {
        const std::string name = b.Name;
        b.Purchase(b.CurrencyUsage, nullptr, [name](GameProduct::PurchaseError) {
            MenuManager::Popup(PopupMenuType::Text, "Pembelian Gagal",
                               "Gagal Membeli " + name + ", Terjadi Kesalahan Teknis.");
        });
        return;
    }
    PopupDef ask;
    ask.type = PopupMenuType::TextButton;
    ask.title = "Konfirmasi";
    ask.text = "Beberapa Item Dalam " + b.Name + " Sudah Anda Miliki (" + b.UnpurchasableItems() + "), Tetap Beli?";
    ask.confirmText = "Beli";
    ask.cancelText = "Batal";
    ask.onCancel = [] {};
    const ItemBundle* bundle = &b;
    ask.onConfirm = [bundle] {
        // The key is copied so that the success callback can count the purchase without reaching
        // back to the bundle.
        const std::string key = bundle->IAPKey;
        bundle->ForcePurchase(
            bundle->CurrencyUsage, [key] { CountBundlePurchase(key); }, nullptr);
    };
    MenuManager::Popup(ask);
}

// Only a lack of money or diamonds can be solved by a top-up, so other errors get a plain popup
// with no button to another panel.
void MarketMenu::Shortfall(const GameProduct& product, GameProduct::PurchaseError e, const std::string& failText) {
    if (e != GameProduct::PurchaseError::NotEnoughMoney && e != GameProduct::PurchaseError::NotEnoughDiamond) {
        MenuManager::Popup(PopupMenuType::Icon, "Pembelian Gagal", failText, product.DisplayIcon());
        return;
    }
    const int panel = e == GameProduct::PurchaseError::NotEnoughMoney ? kMoneyPanel : kDiamondPanel;
    PopupDef p;
    p.type = PopupMenuType::IconButton;
    p.title = "Pembelian Gagal";
    p.text = failText;
    p.icon = product.DisplayIcon();
    p.confirmText = "Topup Yuk";
    p.cancelText = "Batal";
    p.onConfirm = [panel] {
        // The menu is looked up again at the press, so the handler does nothing if it is gone by
        // then.
        if (auto* store = Instance::Find<MarketMenu>()) store->Show(panel);
    };
    MenuManager::Popup(p);
}

void MarketMenu::PurchaseSkin(const GameProduct& p, bool bike) {
    const std::string name = p.DisplayName();
    const std::string okText = bike ? "Berhasil Membeli Motor " + name + ", Cek Saat Naik Motor Yaa!!"
                                    : "Berhasil Membeli Skin " + name + ", Cek Di Lemari Di Rumah Ya!";
    const std::string failHead = (bike ? "Gagal Membeli Motor " : "Gagal Membeli Skin ") + name + ", ";
    const std::string icon = p.DisplayIcon();
    auto ok = [okText, icon] { MenuManager::Popup(PopupMenuType::Icon, "Pembelian Berhasil", okText, icon); };
    const GameProduct* product = &p;
    // App store purchases skip the confirmation popup below, which is for prices paid in money or
    // diamonds, and report errors without a top-up offer.
    if (p.CurrencyUsage == ItemCurrencyUsage::InAppPurchase) {
        p.Purchase(ItemCurrencyUsage::InAppPurchase, ok, [failHead, icon](GameProduct::PurchaseError e) {
            MenuManager::Popup(PopupMenuType::Icon, "Pembelian Gagal", failHead + GameProduct::MessageOf(e), icon);
        });
        return;
    }
    const std::string price = p.CurrencyUsage == ItemCurrencyUsage::Money
                                  ? InGameCurrencyExtension::ToMoney(static_cast<int64_t>(p.Price))
                                  : Grouped(p.Price) + " Berlian";
    PopupDef ask;
    ask.type = PopupMenuType::IconButton;
    ask.title = name;
    ask.text = "Beli " + name + " Seharga " + price + " ?";
    ask.icon = icon;
    ask.confirmText = "Beli";
    ask.cancelText = "Batal";
    ask.onCancel = [] {};
    // The outcome may arrive after the menu is destroyed, so the failure callback tests alive
    // before calling Shortfall. The success popup needs only copied texts and has no such check.
    ask.onConfirm = [this, alive = engine::Ref<MarketMenu>(this), product, ok, failHead] {
        product->Purchase(product->CurrencyUsage, ok, [this, alive, product, failHead](GameProduct::PurchaseError e) {
            if (alive) Shortfall(*product, e, failHead + GameProduct::MessageOf(e));
        });
    };
    MenuManager::Popup(ask);
}

void MarketMenu::PurchaseDiamond(const GameProduct& d) {
    // The connection is checked before the product is asked, whatever currency the pack uses.
    if (!Online()) {
        MenuManager::Popup(PopupMenuType::Text, "Gagal",
                           "Gagal membeli " + d.DisplayName() + ". Tidak dapat terhubung ke internet");
        return;
    }
    const std::string name = d.DisplayName();
    const std::string icon = d.DisplayIcon();
    const GameProduct* pack = &d;
    // The success callback holds copies of the name and icon, while the failure callback uses the
    // menu and therefore checks that it still exists.
    d.Purchase(
        d.CurrencyUsage,
        [name, icon] {
            MenuManager::Popup(PopupMenuType::Icon, "Pembelian Berhasil", "Berhasil Membeli " + name + "!", icon);
        },
        [this, alive = engine::Ref<MarketMenu>(this), pack, name](GameProduct::PurchaseError e) {
            if (alive) Shortfall(*pack, e, "Gagal Membeli " + name + ", " + GameProduct::MessageOf(e));
        });
}

void MarketMenu::ExchangeMoney(const GameProduct& m) {
    // The slots pass money packs, but the parameter is the base type; any other product is ignored
    // because it has no Amount to exchange.
    const auto* pack = dynamic_cast<const MoneyProduct*>(&m);
    if (!pack) return;
    const std::string diamonds = std::to_string(pack->Price);
    const std::string money = InGameCurrencyExtension::ToMoney(static_cast<int64_t>(pack->Amount));
    const std::string icon = pack->DisplayIcon();
    PopupDef ask;
    ask.type = PopupMenuType::IconButton;
    ask.title = "Tukar Uang";
    ask.text = "Tukar " + diamonds + " Berlian Menjadi " + money + "??";
    ask.icon = icon;
    ask.confirmText = "Tukar";
    ask.cancelText = "Batal";
    ask.onCancel = [] {};
    // Captures the pack and ready-made texts but not the menu, so the result popups work even if
    // the menu is gone.
    ask.onConfirm = [pack, diamonds, money, icon] {
        pack->Purchase(
            ItemCurrencyUsage::Diamond,
            [diamonds, money, icon] {
                MenuManager::Popup(PopupMenuType::Icon, "Pembelian berhasil",
                                   "Berhasil Menukar " + diamonds + " Berlian Ke " + money + "!!", icon);
            },
            [icon](GameProduct::PurchaseError e) {
                // Too few diamonds is the one failure that leads on to the diamond panel; other
                // errors end with a general message.
                if (e != GameProduct::PurchaseError::NotEnoughDiamond) {
                    MenuManager::Popup(PopupMenuType::Text, "Pembelian Gagal", "Terjadi kesalahan teknis!!");
                    return;
                }
                PopupDef p;
                p.type = PopupMenuType::IconButton;
                p.title = "Pembelian Gagal";
                p.text = "Gagal menukarkan uang, Berlianmu tidak cukup!!";
                p.icon = icon;
                p.confirmText = "Topup Yuk";
                p.cancelText = "Batal";
                p.onConfirm = [] {
                    if (auto* store = Instance::Find<MarketMenu>()) store->Show(kDiamondPanel);
                };
                MenuManager::Popup(p);
            });
    };
    MenuManager::Popup(ask);
}

void MarketMenu::PurchaseNoAds() {
    const GameProduct* noAds = NoAds.get();
    if (!noAds) return;
    // Checked before Close, so a player who is offline keeps the menu open behind the message.
    if (!Online()) {
        MenuManager::Popup(PopupMenuType::Text, "Gagal",
                           "Gagal membeli " + noAds->DisplayName() + ". Tidak dapat terhubung ke internet!!");
        return;
    }
    // The menu is closed, and loaded game data saved, before the purchase starts. No callbacks are
    // passed, so this method shows no result of its own.
    Close();
    noAds->Purchase(ItemCurrencyUsage::InAppPurchase, nullptr, nullptr);
}
