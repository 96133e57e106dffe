/*
 * Holds this run's diamond wallet, which Init creates and binds to the CurrencyData record. Main,
 * and so OnChanged, throws until Init has run; HasMain is the test to make first.
 */
#include "state/currency/Diamond.h"

#include <stdexcept>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "state/data/CurrencyData.h"

using Solvane::Data::CurrencyData;

Diamond::Diamond() : Wallet(&CurrencyData::Diamond) {}

Diamond& Diamond::Main() {
    if (!*main_) throw std::logic_error("Diamond used before start-up made the wallet");
    return **main_;
}

void Diamond::Init() {
    // A repeated Init replaces the wallet object, and listeners added to the old one go with it.
    main_->reset(new Diamond());
    (*main_)->currency = Instance::Get<CurrencyData>();
}

void Diamond::OnChanged(std::function<void(int64_t)> listener, const engine::Object* owner) {
    Main().OnChangedCallback.Add(owner, std::move(listener));
}

std::string Diamond::ToString() const { return Solvane::Core::Extensions::InGameCurrencyExtension::Grouped(Balance()); }
