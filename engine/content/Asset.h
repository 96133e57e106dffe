#pragma once
// A handle to a definition asset by key (Definitions<T>::Shared(), see AssetLookup). Scene fields of this
// type are written {"asset": "key"}; in saves and definitions the key is written as a text
// (a plain "key" text is read too). The definition is looked up when first used, so a save
// that names a definition since removed still loads (the handle then reads null).
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Definitions.h"
#include "engine/content/FieldVisitor.h"

namespace engine::content {

// Where Asset<T> handles find their definitions: Definitions<T>::Shared() unless a family
// of definitions lives in a catalogue of its own (specialise this for that family).
template <class T>
struct AssetLookup {
    static const T* Find(std::string_view key) { return Definitions<T>::Shared().Find(key); }
};

template <class T>
class Asset {
public:
    Asset() = default;
    explicit Asset(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    bool empty() const { return key_.empty(); }
    // The definition, or null when the key is empty or names none.
    const T* get() const {
        if (!cached_ && !key_.empty()) cached_ = AssetLookup<T>::Find(key_);
        return cached_;
    }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Asset& a, const Asset& b) { return a.key_ == b.key_; }

    void SetKey(std::string key) {
        key_ = std::move(key);
        cached_ = nullptr;
    }

    // JSON form (see engine/data/Json.h).
    void WriteJson(std::string& out) const {
        if (key_.empty()) out += "null";
        else data::AppendJson(out, key_);
    }
    static bool CheckJson(const data::Json& j, std::string& error) {
        if (j.is_null() || j.is_string()) return true;
        if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) return true;
        error = "expected an asset {\"asset\": \"key\"}";
        return false;
    }
    void ReadJson(const data::Json& j) {
        if (j.is_null()) SetKey({});
        else if (j.is_string()) SetKey(j.get<std::string>());
        else SetKey(j["asset"].get<std::string>());
    }

    // What the type-erased field visitors see (FieldVisitor.h).
    class AccessOf final : public AssetField {
    public:
        explicit AccessOf(Asset& a) : a_(a) {}
        const std::string& Key() const override { return a_.key_; }
        bool Set(std::string_view key) override { return Resolve(a_, key); }
        void Assign(std::string_view key) override { a_.SetKey(std::string(key)); }

    private:
        Asset& a_;
    };
    class ListAccessOf final : public AssetListField {
    public:
        explicit ListAccessOf(std::vector<Asset>& l) : l_(l) {}
        size_t Size() const override { return l_.size(); }
        void Resize(size_t n) override { l_.resize(n); }
        const std::string& Key(size_t i) const override { return l_[i].key_; }
        bool Set(size_t i, std::string_view key) override { return Resolve(l_[i], key); }
        void Assign(size_t i, std::string_view key) override { l_[i].SetKey(std::string(key)); }

    private:
        std::vector<Asset>& l_;
    };
    AccessOf Access() { return AccessOf(*this); }
    static ListAccessOf ListAccess(std::vector<Asset>& list) { return ListAccessOf(list); }

private:
    static bool Resolve(Asset& a, std::string_view key) {
        if (key.empty()) {
            a.SetKey({});
            return true;
        }
        const T* found = AssetLookup<T>::Find(key);
        if (!found) return false;
        a.key_.assign(key);
        a.cached_ = found;
        return true;
    }
    std::string key_;
    mutable const T* cached_ = nullptr;
};

}  // namespace engine::content
