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

#include "state/items/ItemCurrencyUsage.h"

class InventoryItem {
public:
    enum class PurchaseError { NotEnoughMoney = 0, NotEnoughDiamond = 1, InAppPurchaseFailed = 2, CurrencyInvalid = 3 };
    // One user message per PurchaseError, in enumeration order.
    static const std::vector<std::string> ErrorMessage;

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
class Asset<T> {
public:
    Asset() = default;
    explicit Asset(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    bool empty() const { return key_.empty(); }
    const T* get() const {
        if (!cached_ && !key_.empty()) cached_ = dynamic_cast<const T*>(FindItemDefinition(key_));
        return cached_;
    }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Asset& a, const Asset& b) { return a.key_ == b.key_; }
    void SetKey(std::string key) {
        key_ = std::move(key);
        cached_ = nullptr;
    }

    void WriteJson(std::string& out) const {
        if (key_.empty()) out += "null";
        else data::AppendJson(out, key_);
    }
    static bool CheckJson(const data::Json& j, std::string& error) {
        if (j.is_null() || j.is_string()) return true;
        if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) return true;
        error = "expected an item {\"asset\": \"key\"}";
        return false;
    }
    void ReadJson(const data::Json& j) {
        if (j.is_null()) SetKey({});
        else if (j.is_string()) SetKey(j.get<std::string>());
        else SetKey(j["asset"].get<std::string>());
    }

    class AccessOf final : public AssetField {
    public:
        explicit AccessOf(Asset& a) : a_(a) {}
        const std::string& Key() const override { return a_.key_; }
        bool Set(std::string_view key) override { return Resolve(a_, key); }
        void Assign(std::string_view key) override { a_.SetKey(std::string(key)); }

    private:
        Asset& a_;
    };
    class ListAccessOf final : public AssetListField {
    public:
        explicit ListAccessOf(std::vector<Asset>& l) : l_(l) {}
        size_t Size() const override { return l_.size(); }
        void Resize(size_t n) override { l_.resize(n); }
        const std::string& Key(size_t i) const override { return l_[i].key_; }
        bool Set(size_t i, std::string_view key) override { return Resolve(l_[i], key); }
        void Assign(size_t i, std::string_view key) override { l_[i].SetKey(std::string(key)); }

    private:
        std::vector<Asset>& l_;
    };
    AccessOf Access() { return AccessOf(*this); }
    static ListAccessOf ListAccess(std::vector<Asset>& list) { return ListAccessOf(list); }

private:
    static bool Resolve(Asset& a, std::string_view key) {
        if (key.empty()) {
            a.SetKey({});
            return true;
        }
        const T* found = dynamic_cast<const T*>(FindItemDefinition(key));
        if (!found) return false;
        a.key_.assign(key);
        a.cached_ = found;
        return true;
    }
    std::string key_;
    mutable const T* cached_ = nullptr;
};

}  // namespace engine::content
