#include "engine/base/Runtime.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/LogEvents.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_current) {
        // A programming error: game code ran with no runtime made.
        std::fprintf(stderr, "engine: no Runtime is current\n");
        std::terminate();
    }
    return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

size_t Runtime::NewPerRunTag() {
    static size_t last = 0;  // tag 0 stands for "not given yet"
    return ++last;
}

Runtime::Runtime() : previous_(g_current) {
    g_current = this;
    Time::Reset();
}

Runtime::~Runtime() {
    // Objects first (their OnDestroy may still use services), then waits, then services.
    stepping_ = false;
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->transform().parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) DestroyNow(r.get());
    needsCompact_ = true;
    Compact();
    routines_.Clear();
    tasks_.Clear();
    // Objects made by OnDestroy during teardown go without callbacks.
    for (auto& o : objects_) {
        o->MarkDead();
        for (auto& c : o->components_) c->MarkDead();
    }
    needsCompact_ = true;
    Compact();
    objects_.clear();
    ComponentsRemoved();
    // Newest first. Each is taken out of the map before it is destroyed, so its destructor
    // finds it gone (Find gives null) and may still use the older services.
    while (!serviceOrder_.empty()) {
        auto type = serviceOrder_.back();
        serviceOrder_.pop_back();
        auto node = services_.extract(type);
    }
    // Per-run values last, newest first; one made while another goes is destroyed too.
    while (!slotOrder_.empty()) {
        size_t tag = slotOrder_.back();
        slotOrder_.pop_back();
        auto slot = std::move(slots_[tag]);
    }
    g_current = previous_;
}

template <class Fn>
void Runtime::SafeCall(Behaviour* b, Fn&& fn) {
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(callbackDepth_);
    try {
        fn();
    } catch (const std::exception& ex) {
        LogEvents::Exception("Exception in " + (b ? b->name() : std::string("?")) + ": " + ex.what());
    } catch (...) {
        LogEvents::Exception("Exception in " + (b ? b->name() : std::string("?")));
    }
}

GameObject* Runtime::CreateGameObject(std::string name, Transform* parent) {
    if (parent && !parent->IsAlive()) {
        Log::Error("CreateGameObject: the parent of '" + name + "' has been destroyed; made at the root");
        parent = nullptr;
    }
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = obj.get();
    go->scene_ = parent ? parent->gameObject().scene_ : &scenes_.GetActiveScene();
    objects_.push_back(std::move(obj));
    auto t = std::unique_ptr<Transform>(new Transform());
    Transform* tr = t.get();
    go->transform_ = tr;
    tr->gameObject_ = go;
    tr->transform_ = tr;
    go->components_.push_back(std::move(t));
    ComponentAdded(tr);
    if (parent) {
        tr->parent_ = parent;
        parent->children_.push_back(tr);
        go->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return go;
}

// A component just added (the newest of its object): each kept answer of a search by type
// takes it in where a search would put it, after the components of older objects and the
// older ones of its own, so making objects in play does not send every search over the scene.
void Runtime::ComponentAdded(Component* c) {
    StructureEpoch::Bump();
    const uint64_t kept = componentsEpoch_++;
    const uint64_t id = c->gameObject().GetInstanceID();
    for (auto& [type, found] : foundOfType_) {
        if (found.epoch != kept) continue;
        found.epoch = componentsEpoch_;
        void* typed = found.cast(c);
        if (!typed) continue;
        auto at = std::upper_bound(found.items.begin(), found.items.end(), id, [](uint64_t i, const Found& f) {
            return i < f.component->gameObject().GetInstanceID();
        });
        found.items.insert(at, {c, typed});
    }
}

// Components gone (or their objects freed): kept answers are searched for again when asked.
void Runtime::ComponentsRemoved() {
    StructureEpoch::Bump();
    ++componentsEpoch_;
}

bool Runtime::Counts(const Component& c, bool includeInactive) {
    const GameObject& o = c.gameObject();
    return c.IsAlive() && o.IsAlive() && (includeInactive || o.activeInHierarchy_) && !o.IsDestroyPending();
}

void Runtime::RegisterComponent(Component* c) {
    ComponentAdded(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    for (int m = 0; m < kMessageCount; ++m) {
        b->messageSlot_[m] = static_cast<int>(receivers_[m].size());
        receivers_[m].push_back(b);
    }
    if (!b->gameObject().activeInHierarchy()) return;  // awoken on first activation
    if (batchDepth_ > 0) {
        batchQueue_.push_back(b);
        return;
    }
    Awaken(b);
    if (b->IsAlive()) Enable(b);  // Awake may have destroyed it
}

void Runtime::Awaken(Behaviour* b) {
    if (b->awoken_) return;
    b->awoken_ = true;
    SafeCall(b, [b] { b->Awake(); });
}

void Runtime::Enable(Behaviour* b) {
    if (!b->IsAlive() || b->enableCalled_ || !b->enabled_ || !b->awoken_ || !b->gameObject().activeInHierarchy()) return;
    if (b->destroyPending_) return;
    b->enableCalled_ = true;
    SafeCall(b, [b] { b->OnEnable(); });
    if (b->IsAlive() && !b->started_ && !b->startQueued_ && b->enableCalled_) {
        b->startQueued_ = true;
        startQueue_.push_back(b);
    }
}

void Runtime::Disable(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    SafeCall(b, [b] { b->OnDisable(); });
}

void Runtime::OnActivated(GameObject* root) {
    std::vector<GameObject*> sub;
    root->CollectSubtree(sub);
    std::vector<Ref<Behaviour>> list;
    for (auto* o : sub) {
        if (!o->activeInHierarchy_) continue;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    }
    if (batchDepth_ > 0) {
        for (auto& r : list)
            if (r) batchQueue_.push_back(r.get());
        return;
    }
    for (auto& r : list) {
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        Awaken(r.get());
        if (r) Enable(r.get());
    }
}

void Runtime::OnDeactivated(GameObject* root) {
    std::vector<GameObject*> sub;
    root->CollectSubtree(sub);
    std::vector<Ref<Behaviour>> list;
    for (auto* o : sub)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    for (auto& r : list) {
        if (!r) continue;
        routines_.StopAll(r.get());
        Disable(r.get());
    }
}

void Runtime::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Ref<Behaviour>> list;
    list.reserve(batchQueue_.size());
    for (auto* b : batchQueue_) list.emplace_back(b);
    batchQueue_.clear();
    for (auto& r : list) {
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        Awaken(r.get());
        if (r) Enable(r.get());
    }
}

void Runtime::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    if (delaySeconds > 0.0f) {
        delayedDestroy_.emplace_back(obj, delaySeconds);
        return;
    }
    if (obj->IsDestroyPending()) return;
    // Only the object is marked: its children count as pending through it, and one moved
    // away before the destruction step is not destroyed.
    obj->destroyPending_ = true;
    destroyQueue_.emplace_back(obj);
}

void Runtime::Destroy(Component* comp) {
    if (!comp || !comp->IsAlive() || comp->destroyPending_) return;
    if (dynamic_cast<Transform*>(comp)) {
        Log::Error("A Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    comp->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(comp);
}

void Runtime::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    DestroyNow(obj);
    if (CanFreeNow()) Compact();
}

void Runtime::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects");
        return;
    }
    std::vector<GameObject*> sub;
    obj->CollectSubtree(sub);
    for (auto* o : sub) o->scene_ = &scenes_.PersistentScene();
}

void Runtime::ForgetBehaviour(Behaviour* b) {
    if (b->slot_ >= 0 && static_cast<size_t>(b->slot_) < behaviours_.size() && behaviours_[b->slot_] == b)
        behaviours_[b->slot_] = nullptr;
    b->slot_ = -1;
    for (int m = 0; m < kMessageCount; ++m) {
        int slot = b->messageSlot_[m];
        if (slot >= 0 && static_cast<size_t>(slot) < receivers_[m].size() && receivers_[m][slot] == b)
            receivers_[m][slot] = nullptr;
        b->messageSlot_[m] = -1;
    }
    if (b->hasRoutines_) routines_.MarkDirty();
    // Routines see the dead host and stop; tasks holding its token end on their next wait.
    b->destroySource_.Cancel();
    needsCompact_ = true;
}

void Runtime::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    GameObject& go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Disable(b);
        if (b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            SafeCall(b, [b] { b->OnDestroy(); });
        }
        if (!c->IsAlive()) return;
        ForgetBehaviour(b);
    }
    c->MarkDead();
    // Kept allocated until Compact: queues may still hold its address.
    auto& list = go.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            graveyard_.push_back(std::move(*it));
            list.erase(it);
            ComponentsRemoved();
            break;
        }
    needsCompact_ = true;
}

void Runtime::RunDestroyCallbacks(GameObject* obj, std::vector<Ref<GameObject>>* marked) {
    if (!obj->IsAlive()) return;
    std::vector<GameObject*> sub;
    obj->CollectSubtree(sub);
    std::vector<Ref<Behaviour>> list;
    for (auto* o : sub) {
        if (marked && o != obj) marked->emplace_back(o);
        o->destroyPending_ = true;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    }
    for (auto& r : list)
        if (r) Disable(r.get());
    const Transform* root = &obj->transform();
    for (auto& r : list) {
        if (!r || !r->awoken_ || r->destroyCalled_) continue;
        if (!obj->IsAlive()) break;
        // An earlier OnDestroy may have moved this one out of the dying subtree.
        if (!r->transform().IsChildOf(root)) continue;
        Behaviour* b = r.get();
        b->destroyCalled_ = true;
        SafeCall(b, [b] { b->OnDestroy(); });
    }
}

void Runtime::KillSubtree(GameObject* obj, bool detach) {
    if (!obj->IsAlive()) return;
    // OnDestroy may have re-parented things: take the subtree as it is now. An object that
    // joined it meanwhile gets its OnDisable/OnDestroy too.
    std::vector<GameObject*> sub;
    obj->CollectSubtree(sub);
    if (std::any_of(sub.begin(), sub.end(), [](GameObject* o) { return !o->destroyPending_; })) {
        RunDestroyCallbacks(obj);
        if (!obj->IsAlive()) return;
        sub.clear();
        obj->CollectSubtree(sub);
    }
    Transform* parent = obj->transform().parent();
    if (detach) obj->transform().DetachFromParent();
    else if (parent && !parent->childPurgePending_) {
        parent->childPurgePending_ = true;
        purgeParents_.push_back(parent);
    }
    for (auto* o : sub) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) ForgetBehaviour(b);
            c->MarkDead();
        }
        o->MarkDead();
    }
    needsCompact_ = true;
}

void Runtime::DestroyNow(GameObject* obj) {
    std::vector<Ref<GameObject>> marked;
    RunDestroyCallbacks(obj, &marked);
    KillSubtree(obj, true);
    ReleaseEscaped(marked);
}

void Runtime::ReleaseEscaped(const std::vector<Ref<GameObject>>& marked) {
    // Children that OnDestroy moved out of a dying subtree (back to a pool, say) live on:
    // they are no longer pending, so they can be found and destroyed later.
    for (auto& o : marked) {
        if (!o) continue;
        o->destroyPending_ = false;
        if (!o->activeInHierarchy_) continue;
        // Their OnDisable ran with the rest: enable them again.
        std::vector<Ref<Behaviour>> list;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
        for (auto& r : list)
            if (r) Enable(r.get());
    }
}

void Runtime::RunDestruction() {
    if (!delayedDestroy_.empty()) {
        for (auto& d : delayedDestroy_) d.second -= Time::deltaTime;
        std::vector<Ref<GameObject>> due;
        std::erase_if(delayedDestroy_, [&](auto& d) {
            if (d.first && d.second > 1e-6f) return false;  // float deltas fall a hair short
            due.push_back(d.first);
            return true;
        });
        for (auto& o : due)
            if (o) Destroy(o.get());
    }
    // OnDestroy may ask for more destruction: run until nothing is left.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps)
            if (c) DestroyComponentNow(c.get());
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Every callback of the pass first, while the objects still count; then they go,
        // and each parent drops its dead children in one sweep (emptying a list of n
        // children costs O(n), not O(n^2)).
        std::vector<Ref<GameObject>> marked;
        for (auto& o : objs)
            if (o) RunDestroyCallbacks(o.get(), &marked);
        for (auto& o : objs)
            if (o) KillSubtree(o.get(), false);
        ReleaseEscaped(marked);
        for (Transform* p : purgeParents_) {
            p->childPurgePending_ = false;
            std::erase_if(p->children_, [](Transform* t) { return !t->IsAlive(); });
        }
        purgeParents_.clear();
    }
    Compact();
}

void Runtime::UnloadSceneObjects(Scene* scene) {
    for (auto* root : scene->GetRootGameObjects()) {
        Ref<GameObject> r(root);
        if (r) DestroyNow(root);
    }
    if (CanFreeNow()) Compact();
}

void Runtime::MoveSceneObjects(Scene* from, Scene* to) {
    for (auto& o : objects_)
        if (o->IsAlive() && o->scene_ == from) o->scene_ = to;
}

void Runtime::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t kept = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        b->slot_ = static_cast<int>(kept);
        behaviours_[kept++] = b;
    }
    behaviours_.resize(kept);
    for (int m = 0; m < kMessageCount; ++m) {
        auto& list = receivers_[m];
        size_t k = 0;
        for (Behaviour* r : list) {
            if (!r) continue;
            r->messageSlot_[m] = static_cast<int>(k);
            list[k++] = r;
        }
        list.resize(k);
    }
    // Every address below is still allocated, so reading liveness is safe.
    auto dead = [](const Behaviour* b) { return !b || !b->IsAlive(); };
    std::erase_if(startQueue_, dead);
    std::erase_if(batchQueue_, dead);
    std::erase_if(delayedDestroy_, [](auto& d) { return !d.first; });
    // Routines and tasks of the dead go first, so that no coroutine frame (and no destructor
    // of its locals) outlives the object it ran on.
    routines_.Sweep();
    tasks_.EndCancelled();
    // Free the dead; their callbacks have all run. Lone components before objects, since a
    // component's destructor may still look at its object.
    // (Compacting also follows mere changes to who gets which message: only freeing anything
    // sends searches by type over the scene again.)
    const bool freed = !graveyard_.empty();
    graveyard_.clear();
    if (std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }) > 0 || freed)
        ComponentsRemoved();
}

ListenerId Runtime::AddHook(FramePhase phase, std::function<void()> fn) {
    ListenerId id = ++nextHookId_;
    hooks_[static_cast<int>(phase)].push_back({id, std::make_unique<std::function<void()>>(std::move(fn))});
    return id;
}

void Runtime::RemoveHook(FramePhase phase, ListenerId id) {
    auto& list = hooks_[static_cast<int>(phase)];
    if (hookDepth_ > 0) {
        // A hook may remove itself while it runs: drop it once no hook is running.
        for (auto& h : list)
            if (h.id == id) {
                h.id = 0;
                hooksRemoved_ = true;
            }
        return;
    }
    std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void Runtime::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    if (list.empty()) return;
    ++hookDepth_;
    // Hooks added while this runs wait for the next frame.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        if (list[i].id == 0) continue;
        std::function<void()>* fn = list[i].fn.get();  // stays put if the list grows
        try {
            (*fn)();
        } catch (const std::exception& ex) {
            LogEvents::Exception(std::string("Exception in frame hook: ") + ex.what());
        } catch (...) {
            LogEvents::Exception("Exception in frame hook");
        }
    }
    if (--hookDepth_ == 0 && hooksRemoved_) {
        hooksRemoved_ = false;
        for (auto& l : hooks_) std::erase_if(l, [](const Hook& h) { return h.id == 0; });
    }
}

template <int M>
void Runtime::SendMessage() {
    static constexpr uint8_t kBits[kMessageCount] = {Behaviour::kFixedUpdateBit, Behaviour::kUpdateBit,
                                                     Behaviour::kLateUpdateBit};
    auto& list = receivers_[M];
    // By index and to the size at the start: behaviours made now join from the next pass.
    const size_t n = list.size();
    // One callback scope for the whole pass (nothing is freed while it is open).
    ++callbackDepth_;
    for (size_t i = 0; i < n; ++i) {
        // Behaviours lie far apart in memory: ask for the ones a few steps ahead early.
        if (i + 16 < n) __builtin_prefetch(list[i + 16]);
        Behaviour* b = list[i];
        if (!b || !b->started_ || !b->enableCalled_) continue;
        try {
            if constexpr (M == kFixedUpdate) b->FixedUpdate();
            else if constexpr (M == kUpdate) b->Update();
            else b->LateUpdate();
        } catch (const std::exception& ex) {
            LogEvents::Exception("Exception in " + b->name() + ": " + ex.what());
        } catch (...) {
            LogEvents::Exception("Exception in " + b->name());
        }
        if ((b->notOverridden_ & kBits[M]) && list[i] == b) {
            list[i] = nullptr;
            b->messageSlot_[M] = -1;
            needsCompact_ = true;
        }
    }
    --callbackDepth_;
}

void Runtime::Step(float realDelta) {
    if (!(realDelta >= 0.0f)) realDelta = 0.0f;  // also NaN
    struct SteppingScope {
        bool& flag;
        bool was;
        explicit SteppingScope(bool& f) : flag(f), was(f) { flag = true; }
        ~SteppingScope() { flag = was; }
    } stepping(stepping_);
    Time::frameCount += 1;
    Time::unscaledDeltaTime = realDelta;
    Time::deltaTime = realDelta * Time::timeScale;
    Time::unscaledTime += realDelta;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup += realDelta;

    // 1. Fixed steps.
    fixedAccumulator_ += std::min(Time::deltaTime, Time::maximumDeltaTime);
    const float frameDelta = Time::deltaTime;
    while (Time::fixedDeltaTime > 0.0f && fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        SendMessage<kFixedUpdate>();
        RunHooks(FramePhase::PhysicsStep);
        RunHooks(FramePhase::PhysicsEvents);
        routines_.ResumeFixed();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }

    // 2. Input.
    RunHooks(FramePhase::Input);

    // 3. Start, then Update.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b || !b->IsAlive()) continue;  // destroyed at once by an earlier Start
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        SafeCall(b, [b] { b->Start(); });
    }
    startQueue_.clear();
    SendMessage<kUpdate>();

    // 4. Routines, tasks, then tweens and animators.
    routines_.ResumeFrame();
    tasks_.ResumeFrame();
    RunHooks(FramePhase::Animate);

    // 5. LateUpdate.
    SendMessage<kLateUpdate>();

    // 6. Drawing.
    RunHooks(FramePhase::Draw);

    // 7. End of frame.
    routines_.ResumeEndOfFrame();

    // 8. Destruction.
    RunDestruction();

    // 9. Scene change.
    scenes_.ProcessPendingLoad();
    Compact();
}

void Runtime::StepFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) Step(realDelta);
}

void ScheduleTaskWait(TaskWait wait) { Runtime::Current().Tasks().Add(std::move(wait)); }

GameObject* NewGameObject(std::string name, Transform* parent) {
    return Runtime::Current().CreateGameObject(std::move(name), parent);
}
void Destroy(GameObject* obj, float delaySeconds) { Runtime::Current().Destroy(obj, delaySeconds); }
void Destroy(Component* comp) { Runtime::Current().Destroy(comp); }
void DontDestroyOnLoad(GameObject* obj) { Runtime::Current().DontDestroyOnLoad(obj); }

}  // namespace engine
