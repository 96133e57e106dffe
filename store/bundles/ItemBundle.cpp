/*
 * Sells and gives away bundles of items and store products. Purchases with money or diamonds go
 * through the BuyBundle action, which checks, pays and then grants; gifts and app store purchases
 * go through GrantBundle, which takes no payment. The actions carry the bundle's IAPKey and look
 * it up again with FindBundle, so a bundle must be registered under its key to be bought or
 * granted. UserData.PurchasedBundles holds the purchase counts, and its entries also decide what a
 * store grant hands out.
 */
#include "store/bundles/ItemBundle.h"

#include <map>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/PerRun.h"
#include "engine/content/ContentTypes.h"
#include "state/actions/Actions.h"
#include "state/data/UserData.h"
#include "store/iap/IAPManager.h"

GRIYA_DEFINITIONS(ItemBundle);

namespace {

engine::PerRun<std::map<std::string, std::shared_ptr<ItemBundle>, std::less<>>> g_runBundles;

Solvane::Data::UserData* User() { return Instance::Find<Solvane::Data::UserData>(); }

bool Counted(const std::string& iapKey) {
    auto* user = User();
    if (!user) return false;
    for (const auto& e : user->PurchasedBundles)
        if (e.bundleKey == iapKey) return true;
    return false;
}

bool IsCurrencyPack(const GameProduct& p) {
    return dynamic_cast<const MoneyProduct*>(&p) != nullptr || dynamic_cast<const DiamondProduct*>(&p) != nullptr;
}

void GrantItem(const InventoryItem& item) { item.PurchaseImmediate(1, nullptr, nullptr); }

// Each item one unit, then each store product's own grant; a product that refuses (a skin
// owned, premium already, a robot already) is skipped.
void GrantAll(const ItemBundle& b) {
    for (const auto& a : b.Products)
        if (const InventoryItem* item = a.get()) GrantItem(*item);
    for (const auto& a : b.SpecialProducts)
        if (const GameProduct* p = a.get()) p->PurchaseImmediate(nullptr, nullptr);
}

// Once PurchasedBundles lists the key, items and currency packs are left out and only the other
// special products are tried. For a bundle of one item, one MoneyProduct and one skin, the first
// grant tries all three and a later one just the skin. Counting the purchase before this grant
// would therefore withhold the item and the money.
void GrantFromStore(const ItemBundle& b) {
    const bool counted = Counted(b.IAPKey);
    if (!counted)
        for (const auto& a : b.Products)
            if (const InventoryItem* item = a.get()) GrantItem(*item);
    for (const auto& a : b.SpecialProducts) {
        const GameProduct* p = a.get();
        if (!p || (counted && IsCurrencyPack(*p))) continue;
        p->PurchaseImmediate(nullptr, nullptr);
    }
}

// A bundle paid with money or diamonds: (unless forced) every store product in it can be
// had, then the wallet; the payment comes first and the grant after it.
struct BuyBundle : griya::state::Action<BuyBundle> {
    static constexpr const char* kName = "BuyBundle";
    std::string IAPKey;
    ItemCurrencyUsage Currency = ItemCurrencyUsage::Money;
    bool Force = false;
    template <class V>
    void Visit(V& v) {
        v("IAPKey", IAPKey);
        v("Currency", Currency);
        v("Force", Force);
    }
    griya::state::ActionQuery Query() const override {
        using griya::state::ActionQuery;
        using griya::state::Refusal;
        const ItemBundle* b = FindBundle(IAPKey);
        if (!b) return ActionQuery::Refuse(Refusal::Unavailable, "no bundle \"" + IAPKey + "\"");
        // Force skips this check; GrantAll then passes over the products that refuse, while the
        // price stays whole.
        if (!Force && !b->Purchasable())
            return ActionQuery::Refuse(Refusal::Unavailable,
                                       GameProduct::MessageOf(GameProduct::PurchaseError::SomeItemUnpurchasable));
        // Must come before the wallet check, because PriceIn returns 0 for other currencies and
        // the bundle would cost nothing.
        if (Currency != ItemCurrencyUsage::Money && Currency != ItemCurrencyUsage::Diamond)
            return ActionQuery::Refuse(Refusal::InAppPurchaseFailed,
                                       std::string("real money is paid in the app store"));
        return griya::state::CanPay({Currency, b->PriceIn(Currency)});
    }
    void Execute() override {
        // Query has found the bundle, so the lookup is dereferenced unchecked; Execute must not
        // run without an allowed Query.
        const ItemBundle& b = *FindBundle(IAPKey);
        griya::state::Pay({Currency, b.PriceIn(Currency)});
        GrantAll(b);
    }
};
GRIYA_ACTION(BuyBundle);

// A bundle given without payment (Store false: a gift), or after the app store reported
// its purchase (Store true), which also says so and stores every record.
struct GrantBundle : griya::state::Action<GrantBundle> {
    static constexpr const char* kName = "GrantBundle";
    std::string IAPKey;
    bool Store = false;
    template <class V>
    void Visit(V& v) {
        v("IAPKey", IAPKey);
        v("Store", Store);
    }
    griya::state::ActionQuery Query() const override {
        if (!FindBundle(IAPKey))
            return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                     "no bundle \"" + IAPKey + "\"");
        return griya::state::ActionQuery::Allowed();
    }
    void Execute() override {
        const ItemBundle& b = *FindBundle(IAPKey);
        if (!Store) {
            GrantAll(b);
            return;
        }
        GrantFromStore(b);
        Solvane::Data::GameData::SaveAll();
    }
};
GRIYA_ACTION(GrantBundle);

struct CountBundlePurchaseAction : griya::state::Action<CountBundlePurchaseAction> {
    static constexpr const char* kName = "CountBundlePurchaseAction";
    std::string IAPKey;
    template <class V>
    void Visit(V& v) {
        v("IAPKey", IAPKey);
    }
    griya::state::ActionQuery Query() const override {
        if (!User() || IAPKey.empty())
            return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                     std::string("no player record"));
        return griya::state::ActionQuery::Allowed();
    }
    void Execute() override {
        auto* user = User();
        // A key keeps a single entry: the first purchase appends it with count 1, the second
        // raises it to 2.
        for (auto& e : user->PurchasedBundles)
            if (e.bundleKey == IAPKey) {
                ++e.purchaseCount;
                user->Save();
                return;
            }
        user->PurchasedBundles.push_back({IAPKey, 1});
        user->Save();
    }
};
GRIYA_ACTION(CountBundlePurchaseAction);

}  // namespace

// An empty reference passes, and the granting loops skip it; a filled one must resolve, or the
// error names its key.
bool ItemBundle::Validate(std::string& error) const {
    if (IAPKey.empty()) {
        error = "a bundle needs its \"IAPKey\" (also its key)";
        return false;
    }
    for (const auto& a : Products)
        if (!a.empty() && !a.get()) {
            error = "\"Products\" names no item \"" + a.key() + "\"";
            return false;
        }
    for (const auto& a : SpecialProducts)
        if (!a.empty() && !a.get()) {
            error = "\"SpecialProducts\" names no product \"" + a.key() + "\"";
            return false;
        }
    return true;
}

// Adding a key again replaces the earlier bundle and frees it, so references and pointers handed
// out for that key before are no longer valid. The map copies the key before the bundle is moved
// from.
const ItemBundle& AddBundle(ItemBundle bundle) {
    auto& slot = (*g_runBundles)[bundle.IAPKey];
    slot = std::make_shared<ItemBundle>(std::move(bundle));
    return *slot;
}

const ItemBundle* FindBundle(std::string_view iapKey) {
    auto& run = *g_runBundles;
    // A bundle added in the run hides a shared definition with the same key.
    if (auto it = run.find(iapKey); it != run.end()) return it->second.get();
    return engine::content::Definitions<ItemBundle>::Shared().Find(iapKey);
}

// Lists the shared definitions only; bundles from AddBundle are reached by key through FindBundle.
std::vector<const ItemBundle*> AllBundles() {
    std::vector<const ItemBundle*> out;
    for (const auto& e : engine::content::Definitions<ItemBundle>::Shared().Entries()) out.push_back(&e->value);
    return out;
}

int32_t ItemBundle::PriceIn(ItemCurrencyUsage currency) const {
    if (currency == ItemCurrencyUsage::Money) return MoneyPrice;
    if (currency == ItemCurrencyUsage::Diamond) return DiamondPrice;
    return 0;
}

// Only special products can block a sale; ordinary items and references that resolve to nothing
// are ignored.
bool ItemBundle::Purchasable() const {
    for (const auto& a : SpecialProducts)
        if (const GameProduct* p = a.get(); p && !p->Purchasable()) return false;
    return true;
}

std::string ItemBundle::UnpurchasableItems() const {
    std::vector<std::string> names;
    for (const auto& a : SpecialProducts)
        if (const GameProduct* p = a.get(); p && !p->Purchasable()) names.push_back(p->DisplayName());
    if (names.empty()) return "";
    if (names.size() == 1) return names[0];
    std::string text = names[0] + ", " + names[1];
    // Two names are spelled out and the rest counted: A, B, C and D give "A, B, +2 lainnya".
    if (names.size() > 2) text += ", +" + std::to_string(names.size() - 2) + " lainnya";
    return text;
}

namespace {
// Runs BuyBundle and turns its answer into one of the two callbacks. The price and contents come
// from the bundle registered under the key. A refusal other than the two wallet ones is reported
// as SomeItemUnpurchasable.
void PaidPurchase(const ItemBundle& b, ItemCurrencyUsage currency, bool force, const ItemBundle::SuccessCallback& ok,
                  const ItemBundle::FailedCallback& failed) {
    BuyBundle buy;
    buy.IAPKey = b.IAPKey;
    buy.Currency = currency;
    buy.Force = force;
    const auto query = griya::state::Try(buy);
    if (query) {
        if (ok) ok();
        return;
    }
    if (!failed) return;
    using griya::state::Refusal;
    if (query.refusal() == Refusal::NotEnoughMoney) failed(GameProduct::PurchaseError::NotEnoughMoney);
    else if (query.refusal() == Refusal::NotEnoughDiamond) failed(GameProduct::PurchaseError::NotEnoughDiamond);
    else failed(GameProduct::PurchaseError::SomeItemUnpurchasable);
}
bool Wallet(ItemCurrencyUsage c) { return c == ItemCurrencyUsage::Money || c == ItemCurrencyUsage::Diamond; }
}  // namespace

// The product check comes ahead of payment for every currency, the app store included, where money
// would otherwise be taken for a bundle that cannot be granted whole.
void ItemBundle::Purchase(ItemCurrencyUsage currency, SuccessCallback onSuccess, FailedCallback onFailed) const {
    if (!Purchasable()) {
        if (onFailed) onFailed(GameProduct::PurchaseError::SomeItemUnpurchasable);
        return;
    }
    if (currency == ItemCurrencyUsage::InAppPurchase) {
        if (auto* iap = Instance::Find<IAPManager>()) iap->HandlePurchase(*this);
        else engine::Log::Error("Store: no purchase bridge for bundle \"" + IAPKey + "\"");
        return;
    }
    if (!Wallet(currency)) return;
    PaidPurchase(*this, currency, false, onSuccess, onFailed);
}

void ItemBundle::ForcePurchase(ItemCurrencyUsage currency, SuccessCallback onSuccess, FailedCallback onFailed) const {
    if (currency == ItemCurrencyUsage::InAppPurchase) {
        auto* iap = Instance::Find<IAPManager>();
        if (!iap) {
            engine::Log::Error("Store: no purchase bridge for bundle \"" + IAPKey + "\"");
            return;
        }
        // The failure callback takes no arguments here, so the wrapper supplies the error code.
        iap->HandlePurchase(IAPKey, std::move(onSuccess), [onFailed] {
            if (onFailed) onFailed(GameProduct::PurchaseError::InAppPurchaseFailed);
        });
        return;
    }
    if (!Wallet(currency)) return;
    PaidPurchase(*this, currency, true, onSuccess, onFailed);
}

// Store stays false, so nothing is paid and the full contents are granted, whatever was bought
// before.
void ItemBundle::PurchaseImmediate() const {
    GrantBundle grant;
    grant.IAPKey = IAPKey;
    griya::state::Try(grant);
}

// Store selects the grant that respects PurchasedBundles and saves all records. This does not
// raise the purchase count itself; CountBundlePurchase does.
void ItemBundle::OnIAPProductPurchased() const {
    GrantBundle grant;
    grant.IAPKey = IAPKey;
    grant.Store = true;
    griya::state::Try(grant);
    Solvane::UI::MenuManager::Popup(Solvane::UI::PopupMenuType::Text, "Pembelian Berhasil",
                                    "Berhasil Membeli " + Name + "!!");
}

// An empty key or a missing player record is refused by the action's query, and nothing is
// counted.
void CountBundlePurchase(const std::string& iapKey) {
    CountBundlePurchaseAction count;
    count.IAPKey = iapKey;
    griya::state::Try(count);
}
