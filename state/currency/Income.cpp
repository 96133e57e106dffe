/*
 * Applies gains and losses to the wallets, ignoring amounts of 0 or below and doing nothing
 * without a wallet. Amounts that fit 32 bits use the wallet's own operators; larger money amounts
 * are worked out here and set as a new balance.
 */
#include "state/currency/Income.h"

#include <algorithm>
#include <limits>

#include "state/currency/Diamond.h"
#include "state/currency/Money.h"

namespace griya::state {

void EarnMoney(int64_t amount) {
    if (!Money::HasMain() || amount <= 0) return;
    if (amount <= std::numeric_limits<int32_t>::max()) {
        Money::Main() = Money::Main() + static_cast<int32_t>(amount);
        return;
    }
    // Comparing with the maximum minus amount avoids overflowing the sum.
    Money::Set(Money::Main().Balance() > std::numeric_limits<int64_t>::max() - amount
                   ? std::numeric_limits<int64_t>::max()
                   : Money::Main().Balance() + amount);
}

void LoseMoney(int64_t amount) {
    if (!Money::HasMain() || amount <= 0) return;
    if (amount <= std::numeric_limits<int32_t>::max()) {
        Money::Main() = Money::Main() - static_cast<int32_t>(amount);
        return;
    }
    // Taking 3000000000 from 2500000000 takes only what is there and leaves 0.
    Money::Set(Money::Main().Balance() - std::min(amount, Money::Main().Balance()));
}

void EarnDiamond(int32_t amount) {
    if (!Diamond::HasMain() || amount <= 0) return;
    Diamond::Main() = Diamond::Main() + amount;
}

void CapMoney(int64_t cap) {
    // A balance already within the cap causes no event and no save.
    if (Money::HasMain() && Money::Main() > cap) Money::Set(cap);
}

}  // namespace griya::state
