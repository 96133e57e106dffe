/*
 * Holds this run's money wallet, bound to the CurrencyData record by Init, which must come before
 * Main, OnChanged or Set. Set bypasses the 32-bit operators, so it can reach any balance from 0
 * up.
 */
#include "state/currency/Money.h"

#include <stdexcept>

#include "core/core/Instance.h"
#include "core/core/InGameCurrencyExtension.h"
#include "state/data/CurrencyData.h"

using Solvane::Data::CurrencyData;

Money::Money() : Wallet(&CurrencyData::Money) {}

Money& Money::Main() {
    if (!*main_) throw std::logic_error("Money used before start-up made the wallet");
    return **main_;
}

void Money::Init() {
    main_->reset(new Money());
    (*main_)->currency = Instance::Get<CurrencyData>();
}

void Money::OnChanged(std::function<void(int64_t)> listener, const engine::Object* owner) {
    Main().OnChangedCallback.Add(owner, std::move(listener));
}

// Goes through Apply, so listeners and the save run even when the target equals the current
// balance.
void Money::Set(int64_t target) { Main().Apply(target < 0 ? 0 : target); }

std::string Money::ToString() const { return Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(Balance()); }
