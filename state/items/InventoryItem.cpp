#include "state/items/InventoryItem.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/core/SLVLocalizer.h"
#include "engine/base/Log.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"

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

// Whether a wallet of this balance can pay `total` in one payment.
bool CanPay(int64_t balance, int64_t total) {
    return total <= std::numeric_limits<int32_t>::max() && balance >= total;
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

}  // namespace

void InventoryItem::Purchase(ItemCurrencyUsage Currency, int32_t Count, SuccessCallback OnSuccess,
                             FailedCallback OnFailed) const {
    int64_t total = 0;
    switch (Currency) {
        case ItemCurrencyUsage::Money:
            engine::Log::Info(Name);
            total = Total(MoneyPrice, Count);
            if (!CanPay(Money::Main().Balance(), total)) {
                if (OnFailed) OnFailed(PurchaseError::NotEnoughMoney);
                return;
            }
            break;
        case ItemCurrencyUsage::Diamond:
            total = Total(DiamondPrice, Count);
            if (!CanPay(Diamond::Main().Balance(), total)) {
                if (OnFailed) OnFailed(PurchaseError::NotEnoughDiamond);
                return;
            }
            break;
        case ItemCurrencyUsage::InAppPurchase:
            // Real-money items are bought through the store; here it is only a failure.
            if (OnFailed) OnFailed(PurchaseError::InAppPurchaseFailed);
            return;
        default:
            return;
    }
    const int32_t charge = static_cast<int32_t>(total);
    Store(*this, Count, [Currency, charge, OnSuccess = std::move(OnSuccess)] {
        if (Currency == ItemCurrencyUsage::Money) Money::Main() = Money::Main() - charge;
        else Diamond::Main() = Diamond::Main() - charge;
        if (OnSuccess) OnSuccess();
    });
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
