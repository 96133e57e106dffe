/*
 * Answers which live objects belong to a scene, and switches the current runtime from one scene to
 * the next. LoadScene only checks a request against the build list and stores its name in
 * pending_; ProcessPendingLoad later hands that name to LoadSceneNow, which unloads, swaps and
 * builds. Failures are logged or kept in failedLoad_.
 */
#include "engine/base/Scene.h"

#include "engine/base/Frame.h"
#include "engine/base/Log.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : Runtime::Current().Objects())
        if (o->IsAlive() && o->scene() == this && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::GetAllGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : Runtime::Current().Objects())
        if (o->IsAlive() && o->scene() == this) out.push_back(o.get());
    return out;
}

SceneManager::SceneManager() : activeOwned_(std::make_unique<Scene>()), active_(activeOwned_.get()) {
    persistent_.name = "DontDestroyOnLoad";
    active_->name = "Untitled";
    active_->isLoaded = true;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

// The scene asked for is not in the build list: the designer data lacks a scene the game
// needs, and the run cannot go where it was asked to.
void SceneManager::FailMissing(const std::string& scene, const std::string& what) {
    std::string where = buildListSource_.empty() ? std::string() : buildListSource_ + ": field 'scenes': ";
    Log::Error(where + what + " is not in the build list");
    failedLoad_ = scene;
}

// With three scenes, 0 to 2 are valid; 3 fails as "#3" and leaves an earlier pending request
// standing.
void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        const std::string index = std::to_string(buildIndex);
        FailMissing("#" + index, "the scene of build index " + index);
        return;
    }
    pending_ = buildList_[static_cast<size_t>(buildIndex)];
}

void SceneManager::LoadScene(const std::string& name) {
    if (BuildIndexOf(name) < 0) {
        FailMissing(name, "scene '" + name + "'");
        return;
    }
    pending_ = name;
}

void SceneManager::ProcessPendingLoad() {
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    // Cleared before loading, so a LoadScene call made by a callback during the load stays
    // pending.
    pending_.clear();
    LoadSceneNow(name);
}

// The old scene is gone before the loader runs, so a false return does not bring it back.
bool SceneManager::LoadSceneNow(const std::string& name) {
    auto& rt = Runtime::Current();
    Scene* old = active_;
    rt.UnloadSceneObjects(old);
    old->isLoaded = false;
    sceneUnloaded.Invoke(*old);

    auto next = std::make_unique<Scene>();
    next->name = name;
    next->buildIndex = BuildIndexOf(name);
    // Objects made by OnDestroy during the unload would point at the freed scene: they
    // join the new one.
    rt.MoveSceneObjects(old, next.get());
    // This frees the old scene; `old` dangles from here on.
    activeOwned_ = std::move(next);
    active_ = activeOwned_.get();

    bool ok = true;
    if (loader_) {
        rt.BeginBatch();
        ok = loader_(*active_);
        // If this closes the outermost batch, Awake runs here, while isLoaded is still unset and
        // before sceneLoaded listeners.
        rt.EndBatch();
    }
    active_->isLoaded = true;
    if (ok) sceneLoaded.Invoke(*active_);
    else failedLoad_ = name;
    return ok;
}

}  // namespace engine
