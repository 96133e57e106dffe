#pragma once
// The definition of everything the player can hold in the storage. Definitions are shared:
// storage slots point at them and saves name them by Key. They come from the item catalogue
// (ItemReference); each family below derives from this class and adds designer fields only.
//
// Purchase tests the balance first, then puts every unit into the storage, and charges the
// wallet only from the storage's success callback, so a refused or failed placement costs
// nothing. Totals are computed in 64 bits; a total the wallet cannot take in one payment
// (above the 32-bit range) is refused like a shortfall.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <string>
#include <vector>

#include "state/currency/ItemCurrencyUsage.h"

class InventoryItem {
public:
    enum class PurchaseError { NotEnoughMoney = 0, NotEnoughDiamond = 1, InAppPurchaseFailed = 2, CurrencyInvalid = 3 };
    // One user message per PurchaseError, in enumeration order.
    static const std::vector<std::string> ErrorMessage;
    // How content messages name this family (engine/content/Family.h).
    static constexpr const char* kFamilyNoun = "item";

    std::string Key = "ItemKey";
    std::string Name = "ItemName";
    std::string Icon;  // sprite key
    ItemCurrencyUsage CurrencyUsage = ItemCurrencyUsage::Money;
    int32_t MoneyPrice = 0;
    int32_t DiamondPrice = 0;
    int32_t MaxStack = 20;
    bool Sellable = true;
    std::string Tags;

    InventoryItem() = default;
    InventoryItem(const InventoryItem&) = default;
    InventoryItem& operator=(const InventoryItem&) = default;
    virtual ~InventoryItem() = default;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Name", Name);
        v("Icon", Icon);
        v("CurrencyUsage", CurrencyUsage);
        v("MoneyPrice", MoneyPrice);
        v("DiamondPrice", DiamondPrice);
        v("MaxStack", MaxStack);
        v("Sellable", Sellable);
        v("Tags", Tags);
    }

    // A copy of the whole definition, of its own class.
    virtual std::unique_ptr<InventoryItem> Clone() const { return std::make_unique<InventoryItem>(*this); }
    // The class name the catalogue files use ("BedItem").
    virtual const char* TypeName() const { return "InventoryItem"; }

    using SuccessCallback = std::function<void()>;
    using FailedCallback = std::function<void(PurchaseError)>;

    // Where a bought item goes: the storage registers this once at start (state/storage), so
    // items need not know the storage. It runs `onAdded` once the item is in; while nothing is
    // registered a purchase logs an error and charges nothing.
    using StorageAdd = void (*)(const InventoryItem& item, int32_t count, std::function<void()> onAdded);
    static StorageAdd& AddToStorage();

    virtual void Purchase(ItemCurrencyUsage Currency, int32_t Count, SuccessCallback OnSuccess,
                          FailedCallback OnFailed) const;
    void Purchase(ItemCurrencyUsage Currency, SuccessCallback OnSuccess, FailedCallback OnFailed) const {
        Purchase(Currency, 1, std::move(OnSuccess), std::move(OnFailed));
    }
    virtual void PurchaseImmediate(int32_t Count, SuccessCallback OnSuccess, FailedCallback OnFailed) const;
    void PurchaseImmediate(SuccessCallback OnSuccess, FailedCallback OnFailed = nullptr) const {
        PurchaseImmediate(1, std::move(OnSuccess), std::move(OnFailed));
    }

    // The entry Key of the string table "Items".
    std::string LocalizedName() const;
    bool HasTag(const std::string& Tag) const;
    std::vector<std::string> GetTags() const;

    // price x count without overflow (a negative count counts as 0).
    static int64_t Total(int32_t price, int32_t count);
};

// The Clone and TypeName of a family, written once per class.
#define GRIYA_ITEM_FAMILY(Type)                                                                           \
    std::unique_ptr<InventoryItem> Clone() const override { return std::make_unique<Type>(*this); }      \
    const char* TypeName() const override { return #Type; }

// The definition of a key in the shared item catalogue (ItemReference::Shared()), or null.
const InventoryItem* FindItemDefinition(std::string_view key);

// Scene and definition fields that name an item (`engine::content::Asset<BedItem>`, written
// {"asset": "Bed_Kayu"} in scenes, "Bed_Kayu" in definitions) resolve through the item
// catalogue, where every family lives, and read null for a key of another family.
#include "engine/content/Asset.h"

namespace engine::content {

template <class T>
    requires std::is_base_of_v<InventoryItem, T>
struct AssetLookup<T> {
    static const T* Find(std::string_view key) { return dynamic_cast<const T*>(FindItemDefinition(key)); }
};

}  // namespace engine::content
