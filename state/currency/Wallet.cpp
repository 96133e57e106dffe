/*
 * Computes balances clamped between 0 and the 64-bit maximum, and applies them to the bound
 * record. Without a record the balance reads as 0.
 */
#include "state/currency/Wallet.h"

#include <limits>
#include <stdexcept>

#include "state/data/CurrencyData.h"

int64_t Wallet::Balance() const { return currency ? currency->*field_ : 0; }

int64_t Wallet::Added(int64_t balance, int32_t amount) {
    if (amount <= 0) return Taken(balance, amount);
    if (balance < 0) balance = 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    return balance > kMax - amount ? kMax : balance + amount;
}

int64_t Wallet::Taken(int64_t balance, int32_t amount) {
    // Widened before negating, because the lowest 32-bit value has no positive 32-bit counterpart.
    // Both 30 and -30 turn 100 into 70.
    int64_t take = amount < 0 ? -static_cast<int64_t>(amount) : static_cast<int64_t>(amount);
    if (balance <= take) return 0;
    return balance - take;
}

Wallet& Wallet::operator=(const WalletChange& change) {
    if (change.wallet_ != this) throw std::logic_error("A wallet change was applied to another wallet");
    Apply(change.target_);
    return *this;
}

void Wallet::Apply(int64_t newBalance) {
    if (newBalance < 0) newBalance = 0;
    currency->*field_ = newBalance;
    // The field is written first, so listeners that read the balance see the new value.
    OnChangedCallback.Invoke(newBalance);
    currency->Save();
}
