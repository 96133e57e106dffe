#pragma once
// A bundle: catalogue items for the storage and store products at one price, in money,
// diamonds or real money (content/store/bundles). A bundle can be bought while every store
// product in it can still be had; once the player agreed to skip what he owns, a forced
// purchase buys it anyway and leaves those out. Its IAPKey names it: the app store's
// product, the key of its purchase counter (UserData.PurchasedBundles) and a gift code's
// bundle. Purchases, grants and the counter are player actions (BuyBundle, GrantBundle,
// CountBundlePurchase).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "state/currency/ItemCurrencyUsage.h"
#include "state/items/InventoryItem.h"
#include "store/products/GameProduct.h"

class ItemBundle {
public:
    static constexpr const char* kContentPath = "store/bundles";

    std::string Name;
    std::string Description;
    std::string IAPKey;
    std::string Icon;
    int32_t MoneyPrice = 0;
    int32_t DiamondPrice = 0;
    bool IsNonConsumable = false;
    ItemCurrencyUsage CurrencyUsage = ItemCurrencyUsage::Money;
    // One unit of an item per entry: an item listed twice gives two.
    std::vector<engine::content::Asset<InventoryItem>> Products;
    std::vector<engine::content::Asset<GameProduct>> SpecialProducts;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Description", Description);
        v("IAPKey", IAPKey);
        v("Icon", Icon);
        v("MoneyPrice", MoneyPrice);
        v("DiamondPrice", DiamondPrice);
        v("IsNonConsumable", IsNonConsumable);
        v("CurrencyUsage", CurrencyUsage);
        v("Products", Products);
        v("SpecialProducts", SpecialProducts);
    }
    bool Validate(std::string& error) const;

    using SuccessCallback = GameProduct::SuccessCallback;
    using FailedCallback = GameProduct::FailedCallback;

    // Every store product in it can still be had.
    bool Purchasable() const;
    // The names of those that cannot: "A", "A, B", or "A, B, +{k-2} lainnya" for k of them.
    std::string UnpurchasableItems() const;
    void Purchase(ItemCurrencyUsage currency, SuccessCallback onSuccess, FailedCallback onFailed) const;
    void ForcePurchase(ItemCurrencyUsage currency, SuccessCallback onSuccess, FailedCallback onFailed) const;
    // The grant without payment, callbacks or popup (gift codes).
    void PurchaseImmediate() const;
    // The grant after the app store reported the purchase: everything the first time; once
    // the bundle's counter exists, only the store products that are not currency packs.
    void OnIAPProductPurchased() const;

    // The price in a wallet (0 for real money).
    int32_t PriceIn(ItemCurrencyUsage currency) const;
};

// The bundles of the content (each keyed by its IAPKey), and those filed for this run,
// found by IAPKey.
const ItemBundle* FindBundle(std::string_view iapKey);
std::vector<const ItemBundle*> AllBundles();
// Files a bundle made in code for this run (tests and tools); it hides a content bundle of
// the same IAPKey.
const ItemBundle& AddBundle(ItemBundle bundle);

// Raises the purchase counter of a bundle in UserData.PurchasedBundles (a new entry at 1)
// and saves the record: the menus count a purchase the player confirmed.
void CountBundlePurchase(const std::string& iapKey);

namespace engine::content {
template <>
struct AssetLookup<ItemBundle> {
    static const ItemBundle* Find(std::string_view key) { return FindBundle(key); }
};
}  // namespace engine::content
