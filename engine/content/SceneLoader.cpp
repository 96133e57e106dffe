/*
 * Turns scene names into files under content/scenes and builds their objects into the active
 * scene. InstallSceneLoader hands the runtime a build list and a callback; when a scene loads, the
 * callback runs BuildScene, which takes the parsed document from a process-wide cache or reads it,
 * then passes it to BuildSceneDocument, where a SceneBuilder creates the objects. Faults travel up
 * as false plus an error text, and InstallSceneLoader and its callback log them.
 */
#include "engine/content/SceneLoader.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneBuilder.h"

namespace engine::content {

namespace {

// Parsed scene documents by file: scenes are read once per run.
std::map<std::filesystem::path, std::shared_ptr<const data::Json>>& Cache() {
    static std::map<std::filesystem::path, std::shared_ptr<const data::Json>> cache;
    return cache;
}

}  // namespace

std::filesystem::path SceneFile(const std::string& name) {
    // A scene name comes from game code and travel portals: never let it leave the folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    return ContentPath("scenes") / (name + ".json");
}

bool ReadBuildList(std::vector<std::string>& scenes, std::string& error) {
    auto file = ContentPath("scenes/build.json");
    data::Json doc;
    if (!ReadJsonFile(file, doc, error)) return false;
    // Using end() for a document that is not an object lets the one test below catch a wrong root,
    // a missing member and a value that is not a list.
    auto it = doc.is_object() ? doc.find("scenes") : doc.end();
    if (it == doc.end() || !it->is_array()) {
        error = DisplayPath(file) + ": expected {\"scenes\": [\"Name\", ...]}";
        return false;
    }
    // Names gather in a local list, so the caller's list is unchanged when a later entry is bad.
    std::vector<std::string> out;
    for (const auto& s : *it) {
        if (!s.is_string() || SceneFile(s.get<std::string>()).empty()) {
            error = DisplayPath(file) + ": " + s.dump() + " is not a scene name";
            return false;
        }
        out.push_back(s.get<std::string>());
    }
    scenes = std::move(out);
    return true;
}

bool BuildSceneDocument(const data::Json& doc, const std::string& displayName, std::string& error) {
    if (!doc.is_object()) {
        error = displayName + ": a scene document is an object {\"objects\": [...]}";
        return false;
    }
    // A misspelt "objcts" is refused here, while "_note" passes as a comment. "name" is accepted
    // but not used.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && (it.key().empty() || it.key()[0] != '_')) {
            error = displayName + ": unknown member '" + it.key() + "'";
            return false;
        }
    auto objects = doc.find("objects");
    if (objects == doc.end()) return true;  // an empty scene
    SceneBuilder builder(displayName);
    if (!builder.BuildList(*objects, nullptr)) {
        error = builder.error();
        return false;
    }
    return true;
}

bool BuildScene(const std::string& name, std::string& error) {
    auto file = SceneFile(name);
    if (file.empty()) {
        error = "'" + name + "' is not a scene name";
        return false;
    }
    auto& cache = Cache();
    auto it = cache.find(file);
    if (it == cache.end()) {
        auto doc = std::make_shared<data::Json>();
        if (!ReadJsonFile(file, *doc, error)) return false;
        // Stored after a successful read, so a file that failed is read again on the next attempt.
        it = cache.emplace(file, std::move(doc)).first;
    }
    // Holding a share of its own keeps the document alive for the whole build, whatever happens to
    // the cache entry.
    std::shared_ptr<const data::Json> doc = it->second;
    return BuildSceneDocument(*doc, DisplayPath(file), error);
}

bool InstallSceneLoader(Runtime& runtime) {
    std::vector<std::string> scenes;
    std::string error;
    bool ok = ReadBuildList(scenes, error);
    if (ok) runtime.Scenes().SetBuildList(std::move(scenes), DisplayPath(ContentPath("scenes/build.json")));
    else Log::Error(error);
    // The prefabs load with the rest of the content, so that a broken one stops the start.
    if (!PrefabLibrary::SharedLoadError().empty()) ok = false;
    // The callback captures nothing, so it can outlive this call and the locals above.
    runtime.Scenes().SetLoader([](Scene& scene) {
        std::string sceneError;
        if (BuildScene(scene.name, sceneError)) return true;
        Log::Error("Scene '" + scene.name + "' could not be loaded: " + sceneError);
        return false;
    });
    return ok;
}

}  // namespace engine::content
