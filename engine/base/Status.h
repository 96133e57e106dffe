#pragma once
// The outcome of reading outside input (content files, saves, the command line, scene
// documents): ok, or a message saying what was wrong and where. Faults in what comes from
// outside are answered this way, so the caller decides (log, refuse, keep the old value);
// exceptions are kept for programming errors.
//
//   engine::Result<Json> doc = ReadJsonFile(file);
//   if (!doc) return doc.status().Within(name);      // "Game.json: line 3: ..."
//   Use(*doc);
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
public:
    Status() = default;  // ok
    static Status Ok() { return {}; }
    static Status Error(std::string message) {
        Status s;
        s.error_ = message.empty() ? std::string("failed") : std::move(message);
        return s;
    }

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // Empty when ok.
    const std::string& message() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }
    // The same fault with where it was met in front ("saves/Currency: " + message); ok
    // stays ok.
    Status Within(std::string_view where) const {
        if (ok() || where.empty()) return *this;
        return Error(std::string(where) + ": " + *error_);
    }

private:
    std::optional<std::string> error_;
};

// A value read from outside input, or the Status saying why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value reads as success
    Result(Status failure) : status_(std::move(failure)) {  // NOLINT: so does a failure
        if (status_.ok()) throw std::logic_error("Result: made from an ok Status without a value");
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }

    // Reading the value of a failed result is a programming error.
    T& value() {
        if (!value_) throw std::logic_error("Result: no value (" + status_.message() + ")");
        return *value_;
    }
    const T& value() const {
        if (!value_) throw std::logic_error("Result: no value (" + status_.message() + ")");
        return *value_;
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }

private:
    Status status_;
    std::optional<T> value_;
};

}  // namespace engine
