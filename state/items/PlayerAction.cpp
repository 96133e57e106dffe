/*
 * Decides whether a price can be paid, takes the payment and runs actions built on those two
 * steps. Run asks Query first and calls Execute only on an allowed answer; otherwise ShowRefusal
 * turns the refusal into a popup. CanPay and Pay share the same range test, so an amount that one
 * turns down is not charged by the other.
 */
#include "state/items/PlayerAction.h"

#include <limits>
#include <stdexcept>

#include "core/ui/MenuManager.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"

namespace griya::state {

namespace {
// The upper bound keeps the cast in Pay from losing digits: 3,000,000,000 exceeds 2,147,483,647
// and is refused even when the balance covers it. A negative amount is refused because subtracting
// it would add to the wallet.
bool FitsOnePayment(int64_t amount) { return amount >= 0 && amount <= std::numeric_limits<int32_t>::max(); }
}  // namespace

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

// Only the range is tested again here, not the balance, so the wallet must still hold what CanPay
// saw.
void Pay(const Price& price) {
    // Reaching here without an allowed CanPay is a programming error.
    if (!FitsOnePayment(price.amount)) throw std::logic_error("Pay: the amount is not one payment");
    const auto charge = static_cast<int32_t>(price.amount);
    switch (price.currency) {
        case ItemCurrencyUsage::Money: Money::Main() = Money::Main() - charge; return;
        case ItemCurrencyUsage::Diamond: Diamond::Main() = Diamond::Main() - charge; return;
        case ItemCurrencyUsage::InAppPurchase:
        default: throw std::logic_error("Pay: a real-money price is paid through the store");
    }
}

void ShowRefusal(const ActionQuery& query) {
    using Solvane::UI::MenuManager;
    switch (query.refusal()) {
        case Refusal::None: return;
        case Refusal::NotEnoughMoney: MenuManager::NotEnoughMoney(); return;
        case Refusal::NotEnoughDiamond: MenuManager::NotEnoughDiamond(); return;
        case Refusal::InAppPurchaseFailed:
        case Refusal::Unavailable:
            // A refusal that carries neither title nor text shows nothing, which avoids an empty
            // popup.
            if (!query.popup().title.empty() || !query.popup().text.empty()) MenuManager::Popup(query.popup());
            return;
    }
}

bool Run(PlayerAction& action) {
    // The answer is kept in a local because ShowRefusal needs the reason and popup from this same
    // Query.
    ActionQuery query = action.Query();
    if (!query) {
        ShowRefusal(query);
        return false;
    }
    action.Execute();
    return true;
}

}  // namespace griya::state
