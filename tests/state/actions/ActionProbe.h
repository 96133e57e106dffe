#pragma once
// What one action run left behind, for the action tables: the store transactions since the
// probe was made (each a list of record names), the wallet changes and the actions reported.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/MemoryStore.h"
#include "state/actions/Actions.h"
#include "state/currency/Money.h"

namespace griya::test {

class ActionProbe {
public:
    explicit ActionProbe(std::shared_ptr<engine::data::MemoryStore> store)
        : store_(std::move(store)), from_(store_->Transactions().size()) {
        // The listeners outlive the probe (they go with the run): they count into shared tallies.
        Money::OnChanged([c = counts_](int64_t) { ++c->wallet; });
        griya::state::OnActionExecuted.Add([c = counts_](const griya::state::PlayerAction& a) {
            if (c->listening) c->reported.push_back(a.Name());
        });
    }
    ~ActionProbe() { counts_->listening = false; }
    ActionProbe(const ActionProbe&) = delete;
    ActionProbe& operator=(const ActionProbe&) = delete;
    int WalletEvents() const { return counts_->listening ? counts_->wallet : 0; }
    const std::vector<std::string>& Reported() const { return counts_->reported; }
    std::vector<std::vector<std::string>> Transactions() const {
        const auto& all = store_->Transactions();
        return {all.begin() + static_cast<long>(from_), all.end()};
    }
    // Whether the one transaction since the probe holds the record.
    bool OneTransactionWith(const std::string& record) const {
        auto t = Transactions();
        return t.size() == 1 && std::find(t[0].begin(), t[0].end(), record) != t[0].end();
    }

private:
    struct Counts {
        bool listening = true;
        int wallet = 0;
        std::vector<std::string> reported;
    };
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
    std::shared_ptr<engine::data::MemoryStore> store_;
    size_t from_;
};

}  // namespace griya::test
