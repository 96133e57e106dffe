#pragma once
// Typed definition assets (items, products, missions, timer ranges, ...) loaded from JSON
// files under content/ and found by key.
//
// A file holds one definition (an object) or a list of them. Each definition has a unique
// "key" (or "Key", when the type names its key field so; a file of one definition without
// one is keyed by its file name, "anim/Door.json" -> "Door"); its other members are the type's
// Visit fields, decoded over a default-made T (JSON rules of engine/data/Json.h, content
// form: a member no field has is an error naming file, entry and field; "_" members are
// comments). A duplicate key is an error that names both files. A class family keyed by
// "type" loads through FamilyDefinitions (Family.h); every type registers its folder in
// ContentTypes.h so the content test reads each file as its type.
//
//   struct TimerRange { int Min = 0; int Max = 0; template <class V> void Visit(V& v) {...} };
//   content::Definitions<TimerRange> timers;
//   if (!timers.Load(content::ContentPath("tenants/timers"), error)) ...
//   const TimerRange* r = timers.Find("Antri");
//
// Definitions<T>::Shared() is the process-wide set that Asset<T> handles resolve through;
// when T declares `static constexpr const char* kContentPath = "store/products";` it loads
// that path (relative to the content root) on first use.
#include <concepts>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/ContentFaults.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/data/Json.h"

namespace engine::content {

template <class T>
concept HasContentPath = requires { T::kContentPath; };
// A type may check what its fields cannot say alone (a limit on a list, a reference inside
// the definition); false with `error` refuses the entry.
template <class T>
concept HasValidate = requires(const T& t, std::string& e) {
    { t.Validate(e) } -> std::same_as<bool>;
};

template <class T>
class Definitions {
public:
    struct Entry {
        std::string key;
        std::filesystem::path file;
        T value;
    };

    // Adds the definitions of every *.json file below `path` (or of that one file). All or
    // nothing: on a fault nothing of this call is kept and `error` names the file, the entry
    // and the field.
    bool Load(const std::filesystem::path& path, std::string& error) {
        std::vector<std::unique_ptr<Entry>> added;
        std::map<std::string, const Entry*, std::less<>> addedIndex;
        auto files = ListFiles(path, ".json");
        if (files.empty() && !std::filesystem::exists(path)) {
            error = DisplayPath(path) + ": no such file or folder";
            return false;
        }
        for (const auto& file : files) {
            data::Json doc;
            if (!ReadJsonFile(file, doc, error)) return false;
            if (doc.is_object()) {
                if (!LoadEntry(doc, file, -1, added, addedIndex, error)) return false;
            } else if (doc.is_array()) {
                for (size_t i = 0; i < doc.size(); ++i)
                    if (!LoadEntry(doc[i], file, static_cast<int>(i), added, addedIndex, error)) return false;
            } else {
                error = DisplayPath(file) + ": expected a definition object or a list of them";
                return false;
            }
        }
        for (auto& e : added) {
            index_.emplace(e->key, e.get());
            entries_.push_back(std::move(e));
        }
        return true;
    }

    const T* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }
    const Entry* FindEntry(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    bool Has(std::string_view key) const { return index_.find(key) != index_.end(); }
    size_t size() const { return entries_.size(); }
    // In load order (files sorted by path, entries in file order).
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries_; }
    void Clear() {
        index_.clear();
        entries_.clear();
    }

    static Definitions& Shared() {
        static Definitions shared = FromContent();
        return shared;
    }
    // The definitions of T's content folder (none when T names none). Read when first asked
    // for, often long after the scene was built: a fault here ends the run as a broken scene
    // does (ContentFaults.h).
    static Definitions FromContent() {
        Definitions d;
        if constexpr (HasContentPath<T>) {
            std::string error;
            if (!d.Load(ContentPath(T::kContentPath), error)) ContentFaults::Report(error);
        }
        return d;
    }

private:
    bool LoadEntry(const data::Json& j, const std::filesystem::path& file, int index,
                   std::vector<std::unique_ptr<Entry>>& added,
                   std::map<std::string, const Entry*, std::less<>>& addedIndex, std::string& error) {
        std::string where = DisplayPath(file) + (index >= 0 ? "[" + std::to_string(index) + "]" : "");
        if (!j.is_object()) {
            error = where + ": expected a definition object";
            return false;
        }
        auto k = j.find("key");
        if (k == j.end()) k = j.find("Key");
        const std::string stem = file.stem().string();
        if (k == j.end() && index < 0 && !stem.empty()) {
            // A file of one definition is keyed by its name.
        } else if (k == j.end() || !k->is_string() || k->get_ref<const std::string&>().empty()) {
            error = where + ": a definition needs a text \"key\"";
            return false;
        }
        const std::string& key = k == j.end() ? stem : k->get_ref<const std::string&>();
        const Entry* other = FindEntry(key);
        if (!other) {
            auto it = addedIndex.find(key);
            if (it != addedIndex.end()) other = it->second;
        }
        if (other) {
            error = "definition key '" + key + "' is used twice: in " + DisplayPath(other->file) + " and in " +
                    DisplayPath(file);
            return false;
        }
        auto e = std::make_unique<Entry>(Entry{key, file, T{}});
        static constexpr std::string_view kRootKeys[] = {"key", "Key"};
        if (auto status = data::FromContentJsonValue(j, e->value, kRootKeys); !status) {
            error = where + " '" + key + "': " + status.ToString();
            return false;
        }
        if constexpr (HasValidate<T>) {
            std::string why;
            if (!e->value.Validate(why)) {
                error = where + " '" + key + "': " + why;
                return false;
            }
        }
        addedIndex.emplace(e->key, e.get());
        added.push_back(std::move(e));
        return true;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<std::string, const Entry*, std::less<>> index_;
};

}  // namespace engine::content
