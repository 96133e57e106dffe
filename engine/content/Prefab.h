#pragma once
// A handle to a prefab (a reusable object document under content/), by key. Scene fields of
// this type are written {"prefab": "key"}; Instantiate (Instantiate.h) builds a copy.
#include <string>
#include <utility>

namespace engine::content {

struct PrefabDocument;

class Prefab {
public:
    Prefab() = default;
    // The prefab of this key among the loaded prefabs (PrefabLibrary); an invalid handle when
    // there is none.
    static Prefab Find(const std::string& key);

    const std::string& key() const { return key_; }
    bool valid() const { return doc_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const PrefabDocument* document() const { return doc_; }

    friend bool operator==(const Prefab& a, const Prefab& b) { return a.doc_ == b.doc_ && a.key_ == b.key_; }

private:
    friend class PrefabLibrary;
    Prefab(std::string key, const PrefabDocument* doc) : key_(std::move(key)), doc_(doc) {}
    std::string key_;
    const PrefabDocument* doc_ = nullptr;
};

}  // namespace engine::content
