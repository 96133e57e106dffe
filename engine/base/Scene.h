#pragma once
// Scenes: a named set of root objects. Scenes are loaded by build index or by name; the
// loading itself (building objects from a scene document) is done by a loader the content
// layer installs. Objects marked DontDestroyOnLoad live in a scene of their own that no load
// unloads.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    // Root objects of this scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object of this scene (roots and descendants), in creation order.
    std::vector<GameObject*> GetAllGameObjects() const;
};

// Builds the objects of the named scene into the given (now active) scene. False with a log
// line when the scene cannot be built.
using SceneLoader = std::function<bool(Scene& scene)>;

class SceneManager {
public:
    // The build list: scene names by build index; `source` (the file it was read from) is
    // named when the game asks for a scene the list does not hold.
    void SetBuildList(std::vector<std::string> names, std::string source = {}) {
        buildList_ = std::move(names);
        buildListSource_ = std::move(source);
    }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    void SetLoader(SceneLoader loader) { loader_ = std::move(loader); }

    // Asks for a scene change; it takes place at the end of the current frame.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Changes scene at once (start-up and tests).
    bool LoadSceneNow(const std::string& name);

    Scene& GetActiveScene() { return *active_; }
    Scene& PersistentScene() { return persistent_; }
    bool HasPendingLoad() const { return !pending_.empty(); }
    // The last scene whose loader failed (its objects could not be built) or that the build
    // list does not hold ("#2" for a build index), or empty. A run that cannot build a scene
    // it asked for cannot go on: the executable ends on it.
    const std::string& FailedLoad() const { return failedLoad_; }

    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Called by the frame loop after the destruction step.
    void ProcessPendingLoad();

private:
    friend class Runtime;
    SceneManager();
    void FailMissing(const std::string& scene, const std::string& what);
    std::vector<std::string> buildList_;
    std::string buildListSource_;
    SceneLoader loader_;
    std::string pending_;
    std::string failedLoad_;
    Scene persistent_;
    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
};

}  // namespace engine
