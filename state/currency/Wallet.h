#pragma once
// What the two wallets share. The balance lives in CurrencyData; the wallet changes it with
// exact 64-bit arithmetic, never below 0 and never past the 64-bit maximum, tells its
// listeners and saves the record at once. Every change, also one of 0, does both.
//
// `+` and `-` only compute a WalletChange; assigning it to its wallet applies it:
//   Money::Main() = Money::Main() - price;    // one event, one save
// A change is not a number, so `Money::Main() - price < 0` does not compile: test the
// balance first (`Money::Main() >= price`), then change it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Event.h"

namespace Solvane::Data {
class CurrencyData;
}

class Wallet;

// A balance worked out for one wallet, not yet applied.
class WalletChange {
public:
    WalletChange(const WalletChange&) = default;
    WalletChange& operator=(const WalletChange&) = delete;

private:
    friend class Wallet;
    WalletChange(const Wallet& wallet, int64_t target) : wallet_(&wallet), target_(target) {}
    const Wallet* wallet_;
    int64_t target_;
};

class Wallet {
public:
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;
    virtual ~Wallet() = default;

    Solvane::Data::CurrencyData* currency = nullptr;
    engine::Event<int64_t> OnChangedCallback;

    // A positive amount adds, 0 or below takes |n| (see Added and Taken).
    WalletChange operator+(int32_t n) const { return {*this, Added(Balance(), n)}; }
    WalletChange operator-(int32_t n) const { return {*this, Taken(Balance(), n)}; }
    // Applies a change worked out for this wallet; one worked out for another is a
    // programming error (std::logic_error).
    Wallet& operator=(const WalletChange& change);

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
