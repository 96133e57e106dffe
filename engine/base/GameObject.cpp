/*
 * Manages a game object's components and activation, finds live objects by name, path or tag, and
 * links behaviours to the Runtime. Activation is cached on every object, so a change is pushed
 * down the subtree before the Runtime hears of it. A pending destruction is instead looked up
 * through the parents at each query. Components read their name and tag from the owning object.
 */
#include "engine/base/GameObject.h"

#include "engine/base/Frame.h"
#include "engine/base/Log.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Marked dead before the components go, so a Ref to this object already reads as null while
    // their destructors run.
    MarkDead();
    // Components go first, the transform (always the first component) last.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->gameObject_ = this;
    c->transform_ = transform_;
    components_.push_back(std::move(c));
    // Comes last, when the component has its owner and is in the list, since registering may
    // already run its code. `ref` is used because the move above emptied `c`.
    Runtime::Current().RegisterComponent(&ref);
    return ref;
}

bool GameObject::IsDestroyPending() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject().destroyPending_) return true;
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy_;
    bool was = activeInHierarchy_;
    bool now = value && parentActive;
    // Under an inactive parent, SetActive(true) records activeSelf_ and stops here, as was and now
    // are both false. The object becomes active when the parent's own refresh reaches it.
    if (was == now) return;
    RefreshActiveInHierarchy(parentActive);
    if (now) Runtime::Current().OnActivated(this);
    else Runtime::Current().OnDeactivated(this);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (Transform* child : transform_->children_) child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_->children_) child->gameObject().CollectSubtree(out);
}

GameObject* GameObject::Find(const std::string& n) {
    auto usable = [](const GameObject& o) { return o.IsAlive() && o.activeInHierarchy_ && !o.IsDestroyPending(); };
    size_t slash = n.find('/');
    if (slash == std::string::npos) {
        for (auto& o : Runtime::Current().Objects())
            if (usable(*o) && o->name == n) return o.get();
        return nullptr;
    }
    // A path: "Canvas/Panel" names Panel under an object named Canvas; a leading "/" asks
    // for Canvas to be a root.
    const bool rootOnly = slash == 0;
    std::string path = rootOnly ? n.substr(1) : n;
    slash = path.find('/');
    // "/Canvas/Panel/Icon" gives first "Canvas" and rest "Panel/Icon". For "/Canvas" slash is npos
    // here, so first takes the whole path and rest stays empty.
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // If one match lacks the rest of the path, the search goes on to the next object of that name.
    for (auto& o : Runtime::Current().Objects()) {
        if (!usable(*o) || o->name != first || (rootOnly && o->transform_->parent())) continue;
        Transform* t = rest.empty() ? o->transform_ : o->transform_->Find(rest);
        if (t && usable(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    for (auto& o : Runtime::Current().Objects())
        if (o->IsAlive() && o->activeInHierarchy_ && o->tag == t && !o->IsDestroyPending()) return o.get();
    return nullptr;
}

// ---- Component / Behaviour ---------------------------------------------------------------------

Component::~Component() { MarkDead(); }

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }
bool Component::IsDestroyPending() const { return destroyPending_ || gameObject_->IsDestroyPending(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the Runtime is called, so code run from there reads the new value.
    enabled_ = value;
    auto& rt = Runtime::Current();
    if (value) rt.Enable(this);
    else rt.Disable(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    // Tests the object's activity and not enabled_, so a disabled behaviour on an active object
    // gets past this check.
    if (!gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return Runtime::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& handle) { Runtime::Current().Routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { Runtime::Current().Routines().StopAll(this); }
CancellationToken Behaviour::destroyCancellationToken() { return destroySource_.Token(); }

}  // namespace engine
