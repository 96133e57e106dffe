#pragma once
// A player change (buy, build, upgrade, unlock, hire, renew, rent out, collect, place) as a
// value: a struct of named fields that can be checked, run once, written as text and run
// again from that text (a mission's reward, a gift code, the store, a console line, a co-op
// peer's request all run the same action by name).
//
//   Query()    changes nothing. It answers Allowed, or a refusal that carries what the
//              player is shown (a PopupDef) and its text.
//   Execute()  runs only after an allowed Query, inside one save group opened by Run: it
//              pays once (Pay: one wallet change, one wallet event), changes once, and every
//              record it touches is stored in one store transaction and one cloud generation.
//
//   struct HireGuard : griya::state::Action<HireGuard> {
//       static constexpr const char* kName = "HireGuard";
//       std::string Block;
//       template <class V> void Visit(V& v) { v("Block", Block); }
//       ActionQuery Query() const override { return CanPay(Wage()); }
//       void Execute() override { Pay(Wage()); site->Guards += 1; site->Save(); }
//   };
//   GRIYA_ACTION(HireGuard);
//   HireGuard hire;
//   hire.Block = "A";
//   griya::state::Run(hire);   // a refusal shows its popup and changes nothing
//
// The runner, the registry by name and the text form are in state/actions/Actions.h.
#include <cstdint>
#include <string>

#include "core/ui/PopupDef.h"
#include "engine/data/Json.h"
#include "state/currency/ItemCurrencyUsage.h"

namespace griya::state {

enum class Refusal { None, NotEnoughMoney, NotEnoughDiamond, InAppPurchaseFailed, Unavailable };

// What Query answers.
class ActionQuery {
public:
    static ActionQuery Allowed() { return {}; }
    // A refusal shows `popup`; a wallet refusal without a popup shows the game's own one for
    // its currency. The popup's text (or its title) is the refusal's text for callers that
    // show no popup (a console, a peer, a mission log).
    static ActionQuery Refuse(Refusal why, Solvane::UI::PopupDef popup = {}) {
        ActionQuery q;
        q.refusal_ = why == Refusal::None ? Refusal::Unavailable : why;
        q.popup_ = std::move(popup);
        return q;
    }
    // A refusal with no popup of its own to show: the text is for the log or the caller.
    static ActionQuery Refuse(Refusal why, std::string text) {
        ActionQuery q = Refuse(why);
        q.text_ = std::move(text);
        return q;
    }
    bool ok() const { return refusal_ == Refusal::None; }
    explicit operator bool() const { return ok(); }
    Refusal refusal() const { return refusal_; }
    const Solvane::UI::PopupDef& popup() const { return popup_; }
    bool HasPopup() const { return !popup_.title.empty() || !popup_.text.empty(); }
    // What the refusal says, in the player's words ("" when allowed).
    std::string text() const;

private:
    Refusal refusal_ = Refusal::None;
    Solvane::UI::PopupDef popup_;
    std::string text_;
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
// CanPay for money, refused with the given popup (the "Topup Yuk" one when none is given).
ActionQuery CanPayMoney(int64_t amount, Solvane::UI::PopupDef refusal = {});
// One payment of an allowed price: one wallet change, one event.
void Pay(const Price& price);
void PayMoney(int64_t amount);

// The interface every action has; derive from Action<Derived> (below), which writes the
// name and field parts from the struct's kName and Visit.
class PlayerAction {
public:
    virtual ~PlayerAction() = default;
    virtual ActionQuery Query() const = 0;
    virtual void Execute() = 0;
    // The registered name ("" for an action that is not registered, such as a test's).
    virtual const char* Name() const { return ""; }
    // The named fields as a JSON object ("{}" for an action with none).
    virtual std::string EncodeFields() const { return "{}"; }
    // Reads the named fields over the defaults; an unknown or ill-typed field is refused with
    // its name, and the action is then left as it was.
    virtual engine::Status DecodeFields(const engine::data::Json& fields);
};

template <class Derived>
class Action : public PlayerAction {
public:
    const char* Name() const override { return Derived::kName; }
    std::string EncodeFields() const override { return engine::data::ToJson(static_cast<const Derived&>(*this)); }
    engine::Status DecodeFields(const engine::data::Json& fields) override {
        Derived copy = static_cast<const Derived&>(*this);
        if (auto s = engine::data::FromContentJsonValue(fields, copy); !s)
            return engine::Status::Error(std::string(Derived::kName) + ": " + s.ToString());
        static_cast<Derived&>(*this) = std::move(copy);
        return {};
    }
};

}  // namespace griya::state
