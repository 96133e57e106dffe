#pragma once
// The prefabs: every "*.prefab.json" file below the content root. A prefab file is one object
// document (the format of SceneBuilder.h) with an optional "key"; without one the key is the
// file name without ".prefab.json". A key used by two files is an error naming both, and so
// is a prefab made of itself (directly or through other prefabs), found when it loads.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/data/Json.h"

namespace engine::content {

struct PrefabDocument {
    std::string key;
    std::filesystem::path file;
    data::Json root;  // the object document
};

class PrefabLibrary {
public:
    static constexpr std::string_view kSuffix = ".prefab.json";

    // Adds every prefab file below `folder` (or that one file). All or nothing: on a fault
    // nothing of this call is kept and `error` names the file.
    bool Load(const std::filesystem::path& folder, std::string& error);
    // Adds one prefab from an already parsed document (tools and tests).
    bool Add(std::string key, data::Json root, const std::filesystem::path& file, std::string& error);

    const PrefabDocument* Find(std::string_view key) const;
    Prefab Get(std::string_view key) const;
    size_t size() const { return docs_.size(); }
    const std::vector<std::unique_ptr<PrefabDocument>>& Documents() const { return docs_; }
    void Clear();

    // The prefabs below the content root, loaded on first use (faults are logged).
    static PrefabLibrary& Shared();
    // Why loading the shared prefabs failed (loads them first); empty when they loaded.
    static const std::string& SharedLoadError();

private:
    // A message naming a prefab that is made of itself, or empty.
    static std::string FindCycle(const std::map<std::string, const PrefabDocument*, std::less<>>& index);
    std::vector<std::unique_ptr<PrefabDocument>> docs_;
    std::map<std::string, const PrefabDocument*, std::less<>> index_;
};

}  // namespace engine::content
