#pragma once
// Scenes from content/scenes/: the build list in build.json ({"scenes": ["Boot", "Game"]},
// build index = position) and one document per scene, <name>.json:
//   { "objects": [ <object documents, see SceneBuilder.h> ] }
// InstallSceneLoader gives the runtime's SceneManager the build list and a loader that
// builds these documents (parsed once per run and kept).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/data/Json.h"

namespace engine::content {

// content/scenes/<name>.json; empty when the name is not a plain scene name (no folders).
std::filesystem::path SceneFile(const std::string& name);

bool ReadBuildList(std::vector<std::string>& scenes, std::string& error);

// Builds a scene document's objects into the active scene.
bool BuildSceneDocument(const data::Json& doc, const std::string& displayName, std::string& error);
// Reads (or takes from the cache) and builds content/scenes/<name>.json.
bool BuildScene(const std::string& name, std::string& error);

// Sets the build list and the loader. False (with the fault logged) when build.json cannot
// be read; the loader is installed anyway and logs each scene it cannot build.
bool InstallSceneLoader(Runtime& runtime);

}  // namespace engine::content
