/*
 * Keeps entries in an ordered map and records writes for tests to inspect. Set logs its key both
 * as a write and as a transaction, while SetMany passes entries through Set and logs their keys as
 * one group. While failing_ is set, calls record an error and leave entries and logs untouched.
 */
#include "engine/data/MemoryStore.h"

namespace engine::data {

bool MemoryStore::Has(std::string_view key) {
    if (failing_) return Fail("memory store: failing on purpose");
    ClearError();
    return entries_.find(key) != entries_.end();
}

std::string MemoryStore::Get(std::string_view key) {
    if (failing_) {
        Fail("memory store: failing on purpose");
        return {};
    }
    ClearError();
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string() : it->second;
}

bool MemoryStore::Set(std::string_view key, std::string_view value) {
    if (failing_) return Fail("memory store: failing on purpose");
    ClearError();
    auto it = entries_.find(key);
    if (it == entries_.end()) entries_.emplace(std::string(key), std::string(value));
    else it->second.assign(value);
    writes_.emplace_back(key);
    // SetMany logs the group itself, so two entries there give two writes but one transaction.
    if (!inMany_) transactions_.push_back({std::string(key)});
    return true;
}

bool MemoryStore::Remove(std::string_view key) {
    if (failing_) return Fail("memory store: failing on purpose");
    ClearError();
    auto it = entries_.find(key);
    // Removing a missing key still succeeds, and removals enter neither log.
    if (it != entries_.end()) entries_.erase(it);
    return true;
}

bool MemoryStore::SetMany(std::span<const KeyValue> entries) {
    if (failing_) return Fail("memory store: failing on purpose");
    inMany_ = true;
    std::vector<std::string> keys;
    for (const auto& [k, v] : entries) {
        Set(k, v);
        keys.emplace_back(k);
    }
    inMany_ = false;
    transactions_.push_back(std::move(keys));
    return true;
}

}  // namespace engine::data
