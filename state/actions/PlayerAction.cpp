/*
 * Words refusals for callers without a popup, and checks and takes payments. CanPay and Pay share
 * one range test, but only CanPay looks at the balance, so a Query has to allow the price before
 * Execute pays it. Pay then assigns one computed change to the matching wallet.
 */
#include "state/actions/PlayerAction.h"

#include <limits>
#include <stdexcept>

#include "state/currency/Diamond.h"
#include "state/currency/Money.h"

namespace griya::state {

namespace {
// Wallet changes take a 32-bit amount, so 3000000000 is refused however large the balance.
// Negative amounts are refused because the wallet would subtract their magnitude.
bool FitsOnePayment(int64_t amount) { return amount >= 0 && amount <= std::numeric_limits<int32_t>::max(); }
}  // namespace

std::string ActionQuery::text() const {
    if (ok()) return {};
    // The most specific wording wins: popup text, popup title, the caller's own text, then a stock
    // sentence for the reason.
    if (!popup_.text.empty()) return popup_.text;
    if (!popup_.title.empty()) return popup_.title;
    if (!text_.empty()) return text_;
    switch (refusal_) {
        case Refusal::NotEnoughMoney: return "Uangmu tidak cukup";
        case Refusal::NotEnoughDiamond: return "Diamondmu tidak cukup";
        case Refusal::InAppPurchaseFailed: return "Pembelian gagal";
        default: return "Tidak bisa sekarang";
    }
}

engine::Status PlayerAction::DecodeFields(const engine::data::Json& fields) {
    // Only an empty object passes; a JSON null is refused even though it also counts as empty.
    if (fields.is_object() && fields.empty()) return {};
    return engine::Status::Error("this action takes no fields");
}

ActionQuery CanPay(const Price& price) {
    switch (price.currency) {
        case ItemCurrencyUsage::Money:
            if (!FitsOnePayment(price.amount) || Money::Main().Balance() < price.amount)
                return ActionQuery::Refuse(Refusal::NotEnoughMoney);
            return ActionQuery::Allowed();
        case ItemCurrencyUsage::Diamond:
            if (!FitsOnePayment(price.amount) || Diamond::Main().Balance() < price.amount)
                return ActionQuery::Refuse(Refusal::NotEnoughDiamond);
            return ActionQuery::Allowed();
        case ItemCurrencyUsage::InAppPurchase:
        default: return ActionQuery::Refuse(Refusal::InAppPurchaseFailed);
    }
}

ActionQuery CanPayMoney(int64_t amount, Solvane::UI::PopupDef refusal) {
    // Tested first because Money::Main() throws when there is no wallet.
    if (!Money::HasMain()) return ActionQuery::Refuse(Refusal::Unavailable, std::string("no wallet"));
    ActionQuery q = CanPay({ItemCurrencyUsage::Money, amount});
    // The given popup replaces a plain refusal only if it has a title or text; otherwise the
    // menu's own money popup is used.
    if (q || (refusal.title.empty() && refusal.text.empty())) return q;
    return ActionQuery::Refuse(Refusal::NotEnoughMoney, std::move(refusal));
}

void Pay(const Price& price) {
    // Reaching here without an allowed CanPay is a programming error.
    if (!FitsOnePayment(price.amount)) throw std::logic_error("Pay: the amount is not one payment");
    // The narrowing is exact after the range test above. The balance is not tested again: paying
    // 500 from 300 would leave 0.
    const auto charge = static_cast<int32_t>(price.amount);
    switch (price.currency) {
        case ItemCurrencyUsage::Money: Money::Main() = Money::Main() - charge; return;
        case ItemCurrencyUsage::Diamond: Diamond::Main() = Diamond::Main() - charge; return;
        case ItemCurrencyUsage::InAppPurchase:
        default: throw std::logic_error("Pay: a real-money price is paid through the store");
    }
}

void PayMoney(int64_t amount) { Pay({ItemCurrencyUsage::Money, amount}); }

}  // namespace griya::state
