#pragma once
// The shape of every player action that costs something (buy, upgrade, hire, rent, renew):
// it tests first and changes once.
//
//   Query()    changes nothing. It answers Allowed, or a refusal with what the player is
//              shown: the game's own popups for a short wallet, a PopupDef for the rest.
//   Execute()  runs only after an allowed Query. It pays once (Pay: one wallet change, so
//              one wallet event and one save of the currency record) and saves what else it
//              changed once.
//
//   struct HireGuard : griya::state::PlayerAction {
//       griya::state::ActionQuery Query() const override { return CanPay(Wage()); }
//       void Execute() override { Pay(Wage()); site->Guards += 1; site->Save(); }
//   };
//   griya::state::Run(hire);   // a refusal shows its popup and changes nothing
//
// InventoryItem::Purchase is built this way; its Execute pays from the storage's success
// callback, so a placement the storage refuses costs nothing.
#include <cstdint>
#include <string>

#include "core/ui/PopupDef.h"
#include "state/items/ItemCurrencyUsage.h"

namespace griya::state {

enum class Refusal { None, NotEnoughMoney, NotEnoughDiamond, InAppPurchaseFailed, Unavailable };

// What Query answers.
class ActionQuery {
public:
    static ActionQuery Allowed() { return {}; }
    // A wallet refusal shows the game's popup for it; any other shows `popup`.
    static ActionQuery Refuse(Refusal why, Solvane::UI::PopupDef popup = {}) {
        ActionQuery q;
        q.refusal_ = why == Refusal::None ? Refusal::Unavailable : why;
        q.popup_ = std::move(popup);
        return q;
    }
    bool ok() const { return refusal_ == Refusal::None; }
    explicit operator bool() const { return ok(); }
    Refusal refusal() const { return refusal_; }
    const Solvane::UI::PopupDef& popup() const { return popup_; }

private:
    Refusal refusal_ = Refusal::None;
    Solvane::UI::PopupDef popup_;
};

// An amount of one currency. Money and diamonds are paid from their wallets; a real-money
// price is paid through the store and never by Pay.
struct Price {
    ItemCurrencyUsage currency = ItemCurrencyUsage::Money;
    int64_t amount = 0;
};

// Allowed when the wallet holds the amount and can pay it in one payment (the 32-bit range
// of a wallet change); a real-money price is refused as InAppPurchaseFailed.
ActionQuery CanPay(const Price& price);
// One payment of an allowed price: one wallet change, one event, one save.
void Pay(const Price& price);

class PlayerAction {
public:
    virtual ~PlayerAction() = default;
    virtual ActionQuery Query() const = 0;
    virtual void Execute() = 0;
};

// Shows what the player is told of a refusal (nothing for an allowed query).
void ShowRefusal(const ActionQuery& query);
// Query, then Execute when allowed; a refusal is shown and changes nothing. True when the
// action ran.
bool Run(PlayerAction& action);

}  // namespace griya::state
