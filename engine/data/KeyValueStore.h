#pragma once
// A key-value store of texts: where saves live (one entry per save record, under its key).
// SqliteStore keeps it in a file under the player's data folder; MemoryStore keeps it in
// memory for tests. Everything runs on the main thread.
//
// Failures never throw: a write answers false, a read answers "" , and ok() / LastError()
// tell the caller what went wrong (the store also writes the fault to the log).
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine::data {

using KeyValue = std::pair<std::string_view, std::string_view>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool Has(std::string_view key) = 0;
    // The stored text, "" when the key is missing (or the read failed: see ok()).
    virtual std::string Get(std::string_view key) = 0;
    // Writes one entry in its own transaction; true once it is stored.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    virtual bool Remove(std::string_view key) = 0;
    // Writes several entries in one transaction: all or none.
    virtual bool SetMany(std::span<const KeyValue> entries) = 0;

    // False after the last call failed (a missing key is not a failure).
    bool ok() const { return error_.empty(); }
    const std::string& LastError() const { return error_; }

    // The names save code uses.
    bool HasData(std::string_view key) { return Has(key); }
    std::string Load(std::string_view key) { return Get(key); }
    bool Save(std::string_view key, std::string_view value) { return Set(key, value); }

protected:
    void ClearError() { error_.clear(); }
    // Records the fault and logs it; returns false for `return Fail(...)`.
    bool Fail(std::string message);

private:
    std::string error_;
};

}  // namespace engine::data
