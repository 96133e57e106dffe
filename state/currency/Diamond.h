#pragma once
// The diamond wallet over CurrencyData.Diamond.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/PerRun.h"
#include "state/currency/Wallet.h"

class Diamond : public Wallet {
public:
    static Diamond& Main();
    static bool HasMain() { return *main_ != nullptr; }
    static void Init();
    static void OnChanged(std::function<void(int64_t)> listener, const engine::Object* owner = nullptr);

    using Wallet::operator=;
    // The balance with thousands grouping and no decimals ("1.500").
    std::string ToString() const;

private:
    Diamond();
    static inline engine::PerRun<std::unique_ptr<Diamond>> main_;  // this run's wallet
};
