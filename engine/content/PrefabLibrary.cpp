#include "engine/content/PrefabLibrary.h"

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"

namespace engine::content {

bool PrefabLibrary::Load(const std::filesystem::path& folder, std::string& error) {
    std::vector<std::unique_ptr<PrefabDocument>> added;
    std::map<std::string, const PrefabDocument*, std::less<>> addedIndex;
    for (const auto& file : ListFiles(folder, kSuffix)) {
        auto doc = std::make_unique<PrefabDocument>();
        doc->file = file;
        if (!ReadJsonFile(file, doc->root, error)) return false;
        if (!doc->root.is_object()) {
            error = DisplayPath(file) + ": a prefab file holds one object";
            return false;
        }
        if (auto k = doc->root.find("key"); k != doc->root.end()) {
            if (!k->is_string() || k->get_ref<const std::string&>().empty()) {
                error = DisplayPath(file) + ": \"key\" must be a text";
                return false;
            }
            doc->key = k->get<std::string>();
        } else {
            std::string name = file.filename().string();
            doc->key = name.substr(0, name.size() - kSuffix.size());
        }
        const PrefabDocument* other = Find(doc->key);
        if (!other) {
            auto it = addedIndex.find(doc->key);
            if (it != addedIndex.end()) other = it->second;
        }
        if (other) {
            error = "prefab key '" + doc->key + "' is used twice: in " + DisplayPath(other->file) + " and in " +
                    DisplayPath(file);
            return false;
        }
        addedIndex.emplace(doc->key, doc.get());
        added.push_back(std::move(doc));
    }
    for (auto& d : added) {
        index_.emplace(d->key, d.get());
        docs_.push_back(std::move(d));
    }
    return true;
}

bool PrefabLibrary::Add(std::string key, data::Json root, const std::filesystem::path& file, std::string& error) {
    if (const auto* other = Find(key)) {
        error = "prefab key '" + key + "' is used twice: in " + DisplayPath(other->file) + " and in " +
                DisplayPath(file);
        return false;
    }
    auto doc = std::make_unique<PrefabDocument>(PrefabDocument{std::move(key), file, std::move(root)});
    index_.emplace(doc->key, doc.get());
    docs_.push_back(std::move(doc));
    return true;
}

const PrefabDocument* PrefabLibrary::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
}

Prefab PrefabLibrary::Get(std::string_view key) const {
    const PrefabDocument* doc = Find(key);
    return doc ? Prefab(doc->key, doc) : Prefab();
}

void PrefabLibrary::Clear() {
    index_.clear();
    docs_.clear();
}

PrefabLibrary& PrefabLibrary::Shared() {
    static PrefabLibrary shared = [] {
        PrefabLibrary lib;
        std::string error;
        if (!lib.Load(ContentRoot(), error)) Log::Error(error);
        return lib;
    }();
    return shared;
}

// Prefab handle

Prefab Prefab::Find(const std::string& key) { return PrefabLibrary::Shared().Get(key); }

const PrefabDocument* Prefab::document() const {
    if (!doc_ && !key_.empty()) doc_ = PrefabLibrary::Shared().Find(key_);
    return doc_;
}

void Prefab::WriteJson(std::string& out) const {
    if (key_.empty()) out += "null";
    else data::AppendJson(out, key_);
}

bool Prefab::CheckJson(const data::Json& j, std::string& error) {
    if (j.is_null() || j.is_string()) return true;
    if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) return true;
    error = "expected a prefab {\"prefab\": \"key\"}";
    return false;
}

void Prefab::ReadJson(const data::Json& j) {
    doc_ = nullptr;
    if (j.is_null()) key_.clear();
    else if (j.is_string()) key_ = j.get<std::string>();
    else key_ = j["prefab"].get<std::string>();
}

}  // namespace engine::content
