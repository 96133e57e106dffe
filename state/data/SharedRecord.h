#pragma once
// A nested record held by shared reference, so several owners (a room and its tenants) work
// on the one object, and which may be none. Stored as the record's JSON object, or null for
// none; decoding an object works over the existing record in place.
#include <memory>
#include <string>

#include "engine/data/Json.h"
#include "engine/data/JsonCache.h"

namespace Solvane::Data {

template <class T>
class SharedRecord {
public:
    SharedRecord() : ptr_(std::make_shared<T>()) {}
    SharedRecord(std::nullptr_t) {}
    SharedRecord(std::shared_ptr<T> p) : ptr_(std::move(p)) {}

    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return ptr_; }
    void reset() { ptr_.reset(); }
    friend bool operator==(const SharedRecord& a, std::nullptr_t) { return !a.ptr_; }

    void WriteJson(std::string& out) const {
        if (ptr_) engine::data::AppendJson(out, *ptr_);
        else out += "null";
    }
    static bool CheckJson(const engine::data::Json& j, std::string& error) {
        if (j.is_null()) return true;
        T probe;
        auto s = engine::data::FromJsonValue(j, probe);
        if (!s) error = s.ToString();
        return s.ok();
    }
    // Compared and copied through what it points at (engine/data/JsonCache.h).
    bool SameValue(const SharedRecord& other) const {
        if (!ptr_ || !other.ptr_) return !ptr_ == !other.ptr_;
        return engine::data::json_cache_detail::Same(*ptr_, *other.ptr_);
    }
    void AssignValue(const SharedRecord& other) {
        if (!other.ptr_) {
            ptr_.reset();
            return;
        }
        if (!ptr_ || ptr_ == other.ptr_) ptr_ = std::make_shared<T>();
        engine::data::json_cache_detail::Assign(*ptr_, *other.ptr_);
    }
    void ReadJson(const engine::data::Json& j) {
        if (j.is_null()) {
            ptr_.reset();
            return;
        }
        if (!ptr_) ptr_ = std::make_shared<T>();
        (void)engine::data::FromJsonValue(j, *ptr_);
    }

private:
    std::shared_ptr<T> ptr_;
};

}  // namespace Solvane::Data
