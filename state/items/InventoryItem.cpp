/*
 * Implements buying an item and the tag queries of a definition. Purchase fills a BuyItem action
 * and passes it to Try. The action's Query checks the item and the balance, and its Execute hands
 * the item to the registered storage function with a callback that pays and then notifies the
 * buyer. A refusal comes back to the caller as a PurchaseError. The storage function has to be
 * registered through AddToStorage before a purchase can succeed.
 */
#include "state/items/InventoryItem.h"

#include "core/data/GameData.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/core/SLVLocalizer.h"
#include "engine/base/Log.h"
#include "engine/content/Family.h"
#include "state/actions/Actions.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/items/ItemReference.h"

// The catalogue files name these classes in "type".
GRIYA_FAMILY_MEMBER(InventoryItem, InventoryItem);

const std::vector<std::string> InventoryItem::ErrorMessage = {
    "Uangmu Tidak Cukup!", "Berlianmu Tidak Cukup!", "Proses Pembelian Gagal!", "Terjadi Kesalahan Teknis"};

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, and a plain char can hold them.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string WithoutBlanks(std::string s) {
    std::erase_if(s, [](unsigned char c) { return std::isspace(c) != 0; });
    return s;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

// Both factors are widened before the multiplication: 2,000,000,000 times 3 gives 6,000,000,000,
// which would not fit in 32 bits.
int64_t InventoryItem::Total(int32_t price, int32_t count) {
    if (count <= 0) return 0;
    return static_cast<int64_t>(price) * static_cast<int64_t>(count);
}

// Returns a reference, so the storage registers by assigning to it. The function-local static can
// be reached at any point of start-up, whatever the order in which source files are initialized.
InventoryItem::StorageAdd& InventoryItem::AddToStorage() {
    static StorageAdd add = nullptr;
    return add;
}

namespace {

void Store(const InventoryItem& item, int32_t count, std::function<void()> onAdded) {
    if (InventoryItem::StorageAdd add = InventoryItem::AddToStorage()) add(item, count, std::move(onAdded));
    else engine::Log::Error("InventoryItem: no storage takes bought items");
}

// Buying an item into the storage: the balance is tested first, and the wallet is charged
// only from the storage's success callback, so a placement the storage refuses costs nothing.
struct BuyItem : griya::state::Action<BuyItem> {
    static constexpr const char* kName = "BuyItem";
    std::string Key;
    ItemCurrencyUsage Currency = ItemCurrencyUsage::Money;
    int32_t Count = 1;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Currency", Currency);
        v("Count", Count);
    }

    // Set by a caller that holds the definition (it need not be in the catalogue); else the
    // catalogue's definition of Key.
    const InventoryItem* item = nullptr;
    InventoryItem::SuccessCallback onSuccess;

    const InventoryItem* Item() const { return item ? item : ItemReference::Shared().Find(Key); }
    griya::state::Price Cost(const InventoryItem& it) const {
        griya::state::Price price;
        price.currency = Currency;
        if (Currency == ItemCurrencyUsage::Money) price.amount = InventoryItem::Total(it.MoneyPrice, Count);
        else if (Currency == ItemCurrencyUsage::Diamond) price.amount = InventoryItem::Total(it.DiamondPrice, Count);
        return price;
    }
    griya::state::ActionQuery Query() const override {
        const InventoryItem* it = Item();
        if (!it)
            return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable, "no item \"" + Key + "\"");
        return griya::state::CanPay(Cost(*it));
    }
    // Relies on Query having accepted the action, as Item() is dereferenced without a null check.
    void Execute() override {
        const InventoryItem& it = *Item();
        // The price is worked out now and captured by value, so the callback needs neither this
        // action nor the item if the storage runs it later. Payment comes before `done`, so the
        // buyer's handler runs after the wallet was charged.
        Store(it, Count, [price = Cost(it), done = std::move(onSuccess)] {
            griya::state::Pay(price);
            if (done) done();
        });
    }
};
GRIYA_ACTION(BuyItem);

// Refusals without a counterpart here, Unavailable among them, become CurrencyInvalid.
InventoryItem::PurchaseError ErrorOf(griya::state::Refusal why) {
    using griya::state::Refusal;
    switch (why) {
        case Refusal::NotEnoughMoney: return InventoryItem::PurchaseError::NotEnoughMoney;
        case Refusal::NotEnoughDiamond: return InventoryItem::PurchaseError::NotEnoughDiamond;
        case Refusal::InAppPurchaseFailed: return InventoryItem::PurchaseError::InAppPurchaseFailed;
        default: return InventoryItem::PurchaseError::CurrencyInvalid;
    }
}

}  // namespace

void InventoryItem::Purchase(ItemCurrencyUsage Currency, int32_t Count, SuccessCallback OnSuccess,
                             FailedCallback OnFailed) const {
    // A currency outside these three ends the call without running either callback.
    if (Currency != ItemCurrencyUsage::Money && Currency != ItemCurrencyUsage::Diamond &&
        Currency != ItemCurrencyUsage::InAppPurchase)
        return;
    if (Currency == ItemCurrencyUsage::Money) engine::Log::Info(Name);
    BuyItem purchase;
    purchase.Key = Key;
    purchase.Currency = Currency;
    purchase.Count = Count;
    purchase.item = this;
    purchase.onSuccess = std::move(OnSuccess);
    // The payment and the new storage are stored together (one save group): both or neither.
    if (auto query = griya::state::Try(purchase); !query && OnFailed) OnFailed(ErrorOf(query.refusal()));
}

// Hands the item over with no balance test and no payment. The failure callback is unnamed and
// never called, so a caller can hear of success only.
void InventoryItem::PurchaseImmediate(int32_t Count, SuccessCallback OnSuccess, FailedCallback) const {
    Store(*this, Count, [OnSuccess = std::move(OnSuccess)] {
        if (OnSuccess) OnSuccess();
    });
}

std::string InventoryItem::LocalizedName() const { return SLVLocalizer::Localized(Key, "Items"); }

// Case is ignored on both sides, but blanks are stripped from Tags and not from Tag. With Tags
// "Bed, Wood Frame", the query "WOODFRAME" matches and "wood frame" does not.
bool InventoryItem::HasTag(const std::string& Tag) const {
    const std::string wanted = Lower(Tag);
    for (const auto& t : SplitComma(WithoutBlanks(Tags)))
        if (Lower(t) == wanted) return true;
    return false;
}

// Tags come back in lower case without blanks: "Bed, Wood Frame" gives "bed" and "woodframe".
std::vector<std::string> InventoryItem::GetTags() const { return SplitComma(WithoutBlanks(Lower(Tags))); }
