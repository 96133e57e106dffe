#pragma once
// The Runtime: the frame loop and everything that lives for one run of the game (objects,
// scenes, routines, tasks, services, and the per-run values of PerRun.h: registries, hooks,
// events, main records). One Runtime is current at a time; tests make a fresh one per case,
// and a fresh Runtime is a clean slate. Process-wide statics hold only read-only caches.
//
// One frame, in this fixed order (Step):
//   1. fixed steps of Time::fixedDeltaTime, as many as the accumulated game time asks
//      (at most Time::maximumDeltaTime worth): FixedUpdate on behaviours, then the
//      PhysicsStep hooks, then the PhysicsEvents hooks (trigger/collision callbacks), then
//      routines waiting for the fixed update;
//   2. Input hooks;
//   3. Start for behaviours enabled since the last frame, then Update on every active and
//      enabled behaviour in creation order (FixedUpdate, Update and LateUpdate go only to
//      behaviours that override them);
//   4. routines, then tasks, waiting for the next frame, a time or a condition, each in the
//      order they started; then the Animate hooks (tweens, animators);
//   5. LateUpdate;
//   6. Draw hooks (the window build only);
//   7. routines waiting for the end of the frame;
//   8. pending destruction (OnDisable, OnDestroy, then the objects are gone and every Ref to
//      them reads null);
//   9. a scene change asked for during the frame.
// A wait begun during frame N is first tested in frame N+1 (end-of-frame waits: at the end
// of frame N). Timed waits count each frame's delta once; a wait within a microsecond of its
// end counts as done, since float deltas do not add up exactly.
//
// Destroy(obj) marks the object; it and its children as they are at step 8 go then (all
// OnDisable/OnDestroy of the pass first, while they still count, then all of them at once).
// Routines and tasks of a destroyed behaviour end before its memory is freed, and memory is
// never freed while a frame step or a callback is under way, so code may destroy anything
// (DestroyImmediate included) from inside any callback.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/RoutineScheduler.h"
#include "engine/base/Scene.h"
#include "engine/base/Task.h"
#include "engine/base/Time.h"

namespace engine {

enum class FramePhase { PhysicsStep, PhysicsEvents, Input, Animate, Draw, Count };

// A per-run service (physics world, audio, UI, ...), made on first use with Runtime::Get.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // One frame of `realDeltaSeconds` real time (scaled by Time::timeScale for game time).
    void Step(float realDeltaSeconds);
    void StepFrames(int frames, float realDeltaSeconds);

    // Objects
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* obj, float delaySeconds = 0.0f);
    void Destroy(Component* comp);
    // Destroys at once, running OnDisable/OnDestroy now (tools and teardown only).
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // In creation order. Which components are of a type is kept until components are added or
    // removed; whether each is active or being destroyed is read at every ask, so asking every
    // frame costs a walk over that type's components, not a search of the whole scene.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps: no allocation once it has grown (per-frame asks).
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const Found& f : CandidatesOf<T>())
            if (Counts(*f.component, includeInactive)) out.push_back(static_cast<T*>(f.typed));
    }
    // The first found component `pick` says yes to.
    template <class T, class Pick>
    T* FirstObjectOfType(Pick&& pick, bool includeInactive = false) const {
        for (const Found& f : CandidatesOf<T>())
            if (Counts(*f.component, includeInactive) && pick(static_cast<T*>(f.typed)))
                return static_cast<T*>(f.typed);
        return nullptr;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const Found& f : CandidatesOf<T>())
            if (Counts(*f.component, includeInactive)) return static_cast<T*>(f.typed);
        return nullptr;
    }

    // While a batch is open (a scene or prefab being built), new components are not awoken;
    // closing the outermost batch awakes and enables them in creation order, so every field
    // is set before Awake runs.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    TaskScheduler& Tasks() { return tasks_; }

    // Hooks called at a fixed point of every frame (see the order above).
    ListenerId AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(FramePhase phase, ListenerId id);

    template <class T>
    T& Get() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto s = std::make_unique<T>();
            T& ref = *s;
            serviceOrder_.push_back(std::type_index(typeid(T)));
            services_.emplace(std::type_index(typeid(T)), std::move(s));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* Find() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Per-run values (see PerRun.h): one slot per tag, made on first use in this runtime
    // and destroyed with it, newest first, after the objects and services.
    static size_t NewPerRunTag();
    template <class T, class Make>
    T& PerRunSlot(size_t tag, Make&& make) {
        if (tag >= slots_.size()) slots_.resize(tag + 1);
        auto& slot = slots_[tag];
        if (!slot) {
            auto made = std::make_unique<PerRunValue<T>>(make());
            T& ref = made->value;
            slot = std::move(made);
            slotOrder_.push_back(tag);
            return ref;
        }
        return static_cast<PerRunValue<T>&>(*slot).value;
    }
    template <class T>
    T* FindPerRunSlot(size_t tag) {
        if (tag >= slots_.size() || !slots_[tag]) return nullptr;
        return &static_cast<PerRunValue<T>&>(*slots_[tag]).value;
    }

    // Number of frames stepped by this runtime.
    int FrameCount() const { return Time::frameCount; }

private:
    struct Found {
        const Component* component;
        void* typed;  // the same component as the asked type
    };
    struct FoundOfType {
        uint64_t epoch = ~uint64_t{0};
        void* (*cast)(Component*) = nullptr;  // the component as the type, or null
        std::vector<Found> items;             // by object creation, then component order
    };
    // Every component of type T, whatever its object's state, in creation order. Kept while
    // no component goes (componentsEpoch_); one added is filed in at once (ComponentAdded).
    template <class T>
    const std::vector<Found>& CandidatesOf() const {
        FoundOfType& found = foundOfType_[std::type_index(typeid(T))];
        if (found.epoch != componentsEpoch_) {
            found.cast = [](Component* c) -> void* {
                T* t = ComponentCast<T>(c);
                return t ? static_cast<void*>(t) : nullptr;
            };
            found.items.clear();
            for (auto& o : objects_)
                for (auto& c : o->components_)
                    if (void* t = found.cast(c.get())) found.items.push_back({c.get(), t});
            found.epoch = componentsEpoch_;
        }
        return found.items;
    }
    void ComponentAdded(Component* c);
    void ComponentsRemoved();
    static bool Counts(const Component& c, bool includeInactive);
    mutable std::unordered_map<std::type_index, FoundOfType> foundOfType_;
    uint64_t componentsEpoch_ = 0;
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class Transform;

    void RegisterComponent(Component* c);
    void Awaken(Behaviour* b);
    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void OnActivated(GameObject* root);
    void OnDeactivated(GameObject* root);
    void RunHooks(FramePhase phase);
    void RunDestruction();
    void DestroyNow(GameObject* obj);
    void RunDestroyCallbacks(GameObject* obj, std::vector<Ref<GameObject>>* marked = nullptr);
    void ReleaseEscaped(const std::vector<Ref<GameObject>>& marked);
    // Freeing is safe only with no frame step and no callback under way.
    bool CanFreeNow() const { return !stepping_ && callbackDepth_ == 0; }
    void KillSubtree(GameObject* obj, bool detach);
    void ForgetBehaviour(Behaviour* b);
    void DestroyComponentNow(Component* c);
    void UnloadSceneObjects(Scene* scene);
    void MoveSceneObjects(Scene* from, Scene* to);
    void Compact();
    template <class Fn>
    void SafeCall(Behaviour* b, Fn&& fn);

    // Dead objects and components stay allocated until Compact, which runs only where no
    // loop over them is under way (end of the destruction step, or outside a frame), so a
    // callback that destroys things never pulls memory from under the loop that called it.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> graveyard_;  // components destroyed on their own
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed (Behaviour::slot_)
    // Per message (FixedUpdate, Update, LateUpdate), the behaviours that may override it, in
    // creation order; one found not to override it leaves that list (null until Compact).
    enum Message { kFixedUpdate, kUpdate, kLateUpdate, kMessageCount };
    std::vector<Behaviour*> receivers_[kMessageCount];
    template <int M>
    void SendMessage();
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> batchQueue_;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::pair<Ref<GameObject>, float>> delayedDestroy_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Transform*> purgeParents_;  // parents that lost children in this pass
    bool needsCompact_ = false;
    bool stepping_ = false;
    int callbackDepth_ = 0;
    float fixedAccumulator_ = 0.0f;

    struct Hook {
        ListenerId id;  // 0 once removed while hooks were running
        std::unique_ptr<std::function<void()>> fn;
    };
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    ListenerId nextHookId_ = 0;
    int hookDepth_ = 0;
    bool hooksRemoved_ = false;

    SceneManager scenes_;
    RoutineScheduler routines_;
    TaskScheduler tasks_;
    std::map<std::type_index, std::unique_ptr<RuntimeService>> services_;
    std::vector<std::type_index> serviceOrder_;

    struct PerRunBase {
        virtual ~PerRunBase() = default;
    };
    template <class T>
    struct PerRunValue final : PerRunBase {
        explicit PerRunValue(T v) : value(std::move(v)) {}
        T value;
    };
    std::vector<std::unique_ptr<PerRunBase>> slots_;  // by tag
    std::vector<size_t> slotOrder_;
    Runtime* previous_ = nullptr;
};

// Free forms for game code: they act on the current runtime.
GameObject* NewGameObject(std::string name, Transform* parent = nullptr);
void Destroy(GameObject* obj, float delaySeconds = 0.0f);
void Destroy(Component* comp);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
