#pragma once
// A handle to a prefab (a reusable object document under content/, see PrefabLibrary.h) by
// key. Scene fields of this type are written {"prefab": "key"}; in saves and definitions the
// key is written as a text. Instantiate (Instantiate.h) builds a copy.
#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace engine::content {

struct PrefabDocument;

class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::string key) : key_(std::move(key)) {}
    // The prefab of this key; an invalid handle when no loaded prefab has it.
    static Prefab Find(const std::string& key);

    const std::string& key() const { return key_; }
    // The document, looked up among the shared prefabs on first use; null when unknown.
    const PrefabDocument* document() const;
    bool valid() const { return document() != nullptr; }
    explicit operator bool() const { return valid(); }

    friend bool operator==(const Prefab& a, const Prefab& b) { return a.key_ == b.key_; }

    // JSON form (see engine/data/Json.h).
    void WriteJson(std::string& out) const;
    static bool CheckJson(const data::Json& j, std::string& error);
    void ReadJson(const data::Json& j);

private:
    friend class PrefabLibrary;
    Prefab(std::string key, const PrefabDocument* doc) : key_(std::move(key)), doc_(doc) {}
    std::string key_;
    mutable const PrefabDocument* doc_ = nullptr;
};

}  // namespace engine::content
