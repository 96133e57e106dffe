#pragma once
// What the two wallets share. The balance lives in CurrencyData; the wallet changes it with
// exact 64-bit arithmetic, never below 0 and never past the 64-bit maximum, tells its
// listeners and saves the record at once. Every change, also one of 0, does both.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Event.h"

namespace Solvane::Data {
class CurrencyData;
}

class Wallet {
public:
    Wallet(const Wallet&) = delete;
    virtual ~Wallet() = default;

    Solvane::Data::CurrencyData* currency = nullptr;
    engine::Event<int64_t> OnChangedCallback;

    // Callers write `Money::Main() = Money::Main() + n`: the operators change the balance and
    // hand back the wallet itself, so the assignment is only ever to itself.
    Wallet& operator=(const Wallet&) { return *this; }

    int64_t Balance() const;
    explicit operator int64_t() const { return Balance(); }
    bool operator>(int64_t n) const { return Balance() > n; }
    bool operator>=(int64_t n) const { return Balance() >= n; }
    bool operator<(int64_t n) const { return Balance() < n; }
    bool operator<=(int64_t n) const { return Balance() <= n; }

    // The arithmetic, free of the record: a positive amount adds, 0 or below takes |n|.
    static int64_t Added(int64_t balance, int32_t amount);
    static int64_t Taken(int64_t balance, int32_t amount);

protected:
    explicit Wallet(int64_t Solvane::Data::CurrencyData::*field) : field_(field) {}
    void Apply(int64_t newBalance);

private:
    int64_t Solvane::Data::CurrencyData::*field_;
};
