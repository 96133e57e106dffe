#pragma once
// The money wallet over CurrencyData.Money.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/PerRun.h"
#include "state/currency/Wallet.h"

class Money : public Wallet {
public:
    static Money& Main();
    static bool HasMain() { return *main_ != nullptr; }
    // Makes the wallet and binds it to the CurrencyData registered in Instance.
    static void Init();
    static void OnChanged(std::function<void(int64_t)> listener, const engine::Object* owner = nullptr);
    // Replaces the balance (0 for a negative target).
    static void Set(int64_t target);

    using Wallet::operator=;
    // The balance as money text ("750.000  ZR").
    std::string ToString() const;

private:
    Money();
    static inline engine::PerRun<std::unique_ptr<Money>> main_;  // this run's wallet
};
