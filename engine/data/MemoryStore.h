#pragma once
// The key-value store in memory, for tests. SetFailing makes every call fail, to test what
// callers do when the disk refuses a save.
#include <functional>
#include <map>
#include <vector>

#include "engine/data/KeyValueStore.h"

namespace engine::data {

class MemoryStore final : public KeyValueStore {
public:
    bool Has(std::string_view key) override;
    std::string Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;
    bool SetMany(std::span<const KeyValue> entries) override;

    void SetFailing(bool failing) { failing_ = failing; }
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }
    // Keys in the order they were written (one per write), for tests of save order.
    const std::vector<std::string>& WriteLog() const { return writes_; }
    // The keys of each write call (one transaction each), in order.
    const std::vector<std::vector<std::string>>& Transactions() const { return transactions_; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    std::vector<std::string> writes_;
    std::vector<std::vector<std::string>> transactions_;
    bool failing_ = false;
    bool inMany_ = false;
};

}  // namespace engine::data
