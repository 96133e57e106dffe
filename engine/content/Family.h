#pragma once
// A family of definition classes sharing a base, loaded from content files whose entries say
// which class they are in "type" (absent: the family's default class):
//
//   [ { "type": "BedItem", "Key": "Bed_Kayu", "MoneyPrice": 90000 }, ... ]
//
// Each class registers itself in its own .cpp, so a new subsystem adds classes to a family
// without editing the family's owner:
//
//   GRIYA_FAMILY_MEMBER(InventoryItem, BedItem);   // {"type": "BedItem"}
//
// FamilyDefinitions<Base> loads such files with the rules of Definitions.h (one definition
// or a list per file, all or nothing, a repeated key names both files, content decoding
// refuses unknown fields); `Base::kFamilyNoun` names the family in messages ("item").
// A name registered by two classes is recorded in Clashes(); the first stays.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/content/ContentFile.h"
#include "engine/data/Json.h"

namespace engine::content {

template <class Base>
class Family {
public:
    struct Member {
        std::string name;
        std::unique_ptr<Base> (*make)();
        // Content decoding over `into`, which must be of this member's class.
        data::JsonStatus (*decode)(const data::Json& j, Base& into);
    };

    static Family& Instance() {
        static Family family;
        return family;
    }

    template <class T>
    bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Base, T>, "a family member derives from the family's base");
        if (const Member* m = Find(name)) {
            if (m->make == &Make<T>) return true;
            clashes_.push_back(std::string(name) + ": registered twice in the family of " + typeid(Base).name());
            return false;
        }
        members_.push_back(std::make_unique<Member>(Member{std::string(name), &Make<T>, &Decode<T>}));
        index_.emplace(members_.back()->name, members_.back().get());
        return true;
    }

    const Member* Find(std::string_view name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<Member>>& Members() const { return members_; }
    const std::vector<std::string>& Clashes() const { return clashes_; }

private:
    template <class T>
    static std::unique_ptr<Base> Make() {
        return std::make_unique<T>();
    }
    template <class T>
    static data::JsonStatus Decode(const data::Json& j, Base& into) {
        static constexpr std::string_view kRootKeys[] = {"key", "Key", "type"};
        return data::FromContentJsonValue(j, static_cast<T&>(into), kRootKeys);
    }
    std::vector<std::unique_ptr<Member>> members_;
    std::map<std::string, const Member*, std::less<>> index_;
    std::vector<std::string> clashes_;
};

template <class Base>
class FamilyDefinitions {
public:
    struct Entry {
        std::string key;
        std::filesystem::path file;
        std::unique_ptr<Base> value;
    };

    // Adds the definitions below `path` (a folder or one file); `defaultType` is the class of
    // an entry without "type". All or nothing; `error` names the file, entry and field.
    bool Load(const std::filesystem::path& path, std::string_view defaultType, std::string& error) {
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
                if (!LoadEntry(doc, file, -1, defaultType, added, addedIndex, error)) return false;
            } else if (doc.is_array()) {
                for (size_t i = 0; i < doc.size(); ++i)
                    if (!LoadEntry(doc[i], file, static_cast<int>(i), defaultType, added, addedIndex, error))
                        return false;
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

    // Files a definition made in code (tools and tests); false when its key is taken.
    bool Add(std::string key, std::unique_ptr<Base> value, std::filesystem::path file = {}) {
        if (!value || index_.count(key)) return false;
        entries_.push_back(std::make_unique<Entry>(Entry{std::move(key), std::move(file), std::move(value)}));
        index_.emplace(entries_.back()->key, entries_.back().get());
        return true;
    }

    const Base* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second->value.get();
    }
    size_t size() const { return entries_.size(); }
    // Hands every entry over and forgets them.
    std::vector<std::unique_ptr<Entry>> Release() {
        index_.clear();
        return std::move(entries_);
    }
    // In load order (files sorted by path, entries in file order).
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries_; }

private:
    bool LoadEntry(const data::Json& j, const std::filesystem::path& file, int index, std::string_view defaultType,
                   std::vector<std::unique_ptr<Entry>>& added,
                   std::map<std::string, const Entry*, std::less<>>& addedIndex, std::string& error) {
        const std::string noun = Base::kFamilyNoun;
        std::string where = DisplayPath(file) + (index >= 0 ? "[" + std::to_string(index) + "]" : "");
        if (!j.is_object()) {
            error = where + ": expected a definition object";
            return false;
        }
        auto k = j.find("key");
        if (k == j.end()) k = j.find("Key");
        if (k == j.end() || !k->is_string() || k->template get_ref<const std::string&>().empty()) {
            error = where + ": an " + noun + " needs a text \"Key\"";
            return false;
        }
        const std::string& key = k->template get_ref<const std::string&>();
        std::string type(defaultType);
        if (auto t = j.find("type"); t != j.end()) {
            if (!t->is_string()) {
                error = where + " '" + key + "': \"type\" must be a text";
                return false;
            }
            type = t->template get<std::string>();
        }
        const auto* member = Family<Base>::Instance().Find(type);
        if (!member) {
            error = where + " '" + key + "': unknown " + noun + " type '" + type + "'";
            return false;
        }
        const Entry* other = nullptr;
        if (auto it = index_.find(key); it != index_.end()) other = it->second;
        if (auto it = addedIndex.find(key); !other && it != addedIndex.end()) other = it->second;
        if (other) {
            error = noun + " key '" + key + "' is used twice: in " +
                    (other->file.empty() ? std::string("an earlier catalogue") : DisplayPath(other->file)) +
                    " and in " + DisplayPath(file);
            return false;
        }
        auto value = member->make();
        if (auto status = member->decode(j, *value); !status) {
            error = where + " '" + key + "': " + status.ToString();
            return false;
        }
        added.push_back(std::make_unique<Entry>(Entry{key, file, std::move(value)}));
        addedIndex.emplace(added.back()->key, added.back().get());
        return true;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<std::string, const Entry*, std::less<>> index_;
};

}  // namespace engine::content

#define GRIYA_FAMILY_MEMBER_CAT2(a, b) a##b
#define GRIYA_FAMILY_MEMBER_CAT(a, b) GRIYA_FAMILY_MEMBER_CAT2(a, b)
#define GRIYA_FAMILY_MEMBER(Base, Type)                                                                \
    [[maybe_unused]] static const bool GRIYA_FAMILY_MEMBER_CAT(griyaFamilyMemberRegistered_, __LINE__) = \
        ::engine::content::Family<Base>::Instance().Register<Type>(#Type)
