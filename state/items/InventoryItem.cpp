#include "state/items/InventoryItem.h"

#include "core/data/GameData.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/core/SLVLocalizer.h"
#include "engine/base/Log.h"
#include "engine/content/Family.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/items/PlayerAction.h"

// The catalogue files name these classes in "type".
GRIYA_FAMILY_MEMBER(InventoryItem, InventoryItem);

const std::vector<std::string> InventoryItem::ErrorMessage = {
    "Uangmu Tidak Cukup!", "Berlianmu Tidak Cukup!", "Proses Pembelian Gagal!", "Terjadi Kesalahan Teknis"};

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string WithoutBlanks(std::string s) {
    std::erase_if(s, [](unsigned char c) { return std::isspace(c) != 0; });
    return s;
}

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

int64_t InventoryItem::Total(int32_t price, int32_t count) {
    if (count <= 0) return 0;
    return static_cast<int64_t>(price) * static_cast<int64_t>(count);
}

InventoryItem::StorageAdd& InventoryItem::AddToStorage() {
    static StorageAdd add = nullptr;
    return add;
}

namespace {

void Store(const InventoryItem& item, int32_t count, std::function<void()> onAdded) {
    if (InventoryItem::StorageAdd add = InventoryItem::AddToStorage()) add(item, count, std::move(onAdded));
    else engine::Log::Error("InventoryItem: no storage takes bought items");
}

// A purchase as a player action: the balance is tested first, and the wallet is charged
// only from the storage's success callback.
class ItemPurchase : public griya::state::PlayerAction {
public:
    ItemPurchase(const InventoryItem& item, ItemCurrencyUsage currency, int32_t count,
                 InventoryItem::SuccessCallback onSuccess)
        : item_(item), count_(count), onSuccess_(std::move(onSuccess)) {
        price_.currency = currency;
        if (currency == ItemCurrencyUsage::Money) price_.amount = InventoryItem::Total(item.MoneyPrice, count);
        else if (currency == ItemCurrencyUsage::Diamond) price_.amount = InventoryItem::Total(item.DiamondPrice, count);
    }
    griya::state::ActionQuery Query() const override { return griya::state::CanPay(price_); }
    void Execute() override {
        Store(item_, count_, [price = price_, onSuccess = std::move(onSuccess_)] {
            griya::state::Pay(price);
            if (onSuccess) onSuccess();
        });
    }

private:
    const InventoryItem& item_;
    int32_t count_;
    InventoryItem::SuccessCallback onSuccess_;
    griya::state::Price price_;
};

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
    if (Currency != ItemCurrencyUsage::Money && Currency != ItemCurrencyUsage::Diamond &&
        Currency != ItemCurrencyUsage::InAppPurchase)
        return;
    if (Currency == ItemCurrencyUsage::Money) engine::Log::Info(Name);
    ItemPurchase purchase(*this, Currency, Count, std::move(OnSuccess));
    if (auto query = purchase.Query(); !query) {
        if (OnFailed) OnFailed(ErrorOf(query.refusal()));
        return;
    }
    // The payment and the new storage are stored together: both or neither.
    Solvane::Data::GameData::SaveGroup group;
    purchase.Execute();
}

void InventoryItem::PurchaseImmediate(int32_t Count, SuccessCallback OnSuccess, FailedCallback) const {
    Store(*this, Count, [OnSuccess = std::move(OnSuccess)] {
        if (OnSuccess) OnSuccess();
    });
}

std::string InventoryItem::LocalizedName() const { return SLVLocalizer::Localized(Key, "Items"); }

bool InventoryItem::HasTag(const std::string& Tag) const {
    const std::string wanted = Lower(Tag);
    for (const auto& t : SplitComma(WithoutBlanks(Tags)))
        if (Lower(t) == wanted) return true;
    return false;
}

std::vector<std::string> InventoryItem::GetTags() const { return SplitComma(WithoutBlanks(Lower(Tags))); }
