/*
 * Makes copies of prefabs and of live objects. A prefab's document goes to a SceneBuilder; a live
 * object is copied in two passes. The first walks the subtree, creates objects and components, and
 * notes which copy stands for which original. The second visits each component pair twice: a
 * Recorder reads the original onto a tape, then an Applier plays the tape into the copy and
 * redirects references through the map. The passes cannot be merged, since a field may refer to a
 * part of the subtree that is created later.
 */
#include "engine/content/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFaults.h"
#include "engine/content/ContentFile.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneBuilder.h"

namespace engine::content {

namespace {

GameObject* FromPrefab(const Prefab& prefab, Transform* parent, const Vec3* position, const Quat* rotation) {
    const PrefabDocument* doc = prefab.document();
    // A prefab named by designer data that cannot be built now is a fault of that data, met
    // while the game runs: it ends the run (ContentFaults.h).
    if (!doc) {
        ContentFaults::Report("Instantiate: no prefab '" + prefab.key() + "'");
        return nullptr;
    }
    SceneBuilder builder(DisplayPath(doc->file));
    GameObject* go = builder.Build(doc->root, parent, [&](GameObject& root) {
        root.name += "(Clone)";
        if (position) root.transform().SetPositionAndRotation(*position, *rotation);
    });
    if (!go) ContentFaults::Report(builder.error());
    return go;
}

// Field values of one component, in Visit order, read back to fill its copy. Entries point
// at the original's fields, so nothing is copied twice.
struct TapeEntry {
    // The original's field for plain values and prefabs, the key string for assets, but the target
    // object itself for references, where null stands for an empty one.
    const void* ptr = nullptr;
    int64_t value = 0;
};

// The tape holds no names or type marks, so only the same visit calls in the same order can read
// it back. Lists of records, references or assets write their length first: two references take
// three entries, the count 2 and then each target. A plain list takes one entry, the address of
// the whole vector.
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<TapeEntry>& tape) : tape_(tape) {}
#define GRIYA_RECORD(T) \
    void Field(const char*, T& f) override { tape_.push_back({&f}); }
    GRIYA_PLAIN_FIELD_TYPES(GRIYA_RECORD)
    GRIYA_RECORD(Prefab)
    GRIYA_RECORD(std::vector<Prefab>)
#undef GRIYA_RECORD
    void Field(const char*, EnumField& f) override { tape_.push_back({nullptr, f.Get()}); }
    void Field(const char*, NestedField& f) override { f.Visit(*this); }
    void Field(const char*, NestedListField& f) override {
        tape_.push_back({nullptr, static_cast<int64_t>(f.Size())});
        for (size_t i = 0; i < f.Size(); ++i) f.VisitElement(i, *this);
    }
    // Get answers an Object*, and Remap casts the stored pointer back to exactly that type; a void
    // pointer made from a derived type might hold a different address.
    void Field(const char*, RefField& f) override { tape_.push_back({f.Get()}); }
    void Field(const char*, RefListField& f) override {
        tape_.push_back({nullptr, static_cast<int64_t>(f.Size())});
        for (size_t i = 0; i < f.Size(); ++i) tape_.push_back({f.Get(i)});
    }
    void Field(const char*, AssetField& f) override { tape_.push_back({&f.Key()}); }
    void Field(const char*, AssetListField& f) override {
        tape_.push_back({nullptr, static_cast<int64_t>(f.Size())});
        for (size_t i = 0; i < f.Size(); ++i) tape_.push_back({&f.Key(i)});
    }

private:
    std::vector<TapeEntry>& tape_;
};

using ObjectMap = std::unordered_map<const Object*, Object*>;

class Applier final : public FieldVisitor {
public:
    Applier(const std::vector<TapeEntry>& tape, const ObjectMap& map) : tape_(tape), map_(map) {}
#define GRIYA_APPLY(T) \
    void Field(const char*, T& f) override { f = *static_cast<const T*>(Next().ptr); }
    GRIYA_PLAIN_FIELD_TYPES(GRIYA_APPLY)
    GRIYA_APPLY(Prefab)
    GRIYA_APPLY(std::vector<Prefab>)
#undef GRIYA_APPLY
    void Field(const char*, EnumField& f) override { f.Set(Next().value); }
    void Field(const char*, NestedField& f) override { f.Visit(*this); }
    void Field(const char*, NestedListField& f) override {
        auto n = static_cast<size_t>(Next().value);
        // Emptying first makes each element fresh. If the copy's constructor had put three records
        // here and the original has two, Resize(2) alone would keep two old records, with their
        // values in members that Visit does not list.
        f.Resize(0);
        f.Resize(n);
        for (size_t i = 0; i < n; ++i) f.VisitElement(i, *this);
    }
    void Field(const char*, RefField& f) override { f.Set(Remap(Next().ptr)); }
    void Field(const char*, RefListField& f) override {
        auto n = static_cast<size_t>(Next().value);
        f.Resize(0);
        f.Resize(n);
        for (size_t i = 0; i < n; ++i) f.Set(i, Remap(Next().ptr));
    }
    void Field(const char*, AssetField& f) override { f.Assign(*static_cast<const std::string*>(Next().ptr)); }
    void Field(const char*, AssetListField& f) override {
        auto n = static_cast<size_t>(Next().value);
        f.Resize(0);
        f.Resize(n);
        for (size_t i = 0; i < n; ++i) f.Assign(i, *static_cast<const std::string*>(Next().ptr));
    }

private:
    // Has no end check: the position stays in range because both visits of a pair ask for the same
    // fields.
    const TapeEntry& Next() { return tape_[pos_++]; }
    // A target outside the copied subtree is not in the map and is kept. Null is not in it either,
    // so it stays null and Set clears the reference.
    Object* Remap(const void* p) const {
        auto* o = static_cast<Object*>(const_cast<void*>(p));
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    const std::vector<TapeEntry>& tape_;
    const ObjectMap& map_;
    size_t pos_ = 0;
};

struct CopyPair {
    Component* from;
    Component* to;
    const ComponentType* type;
};

GameObject* CopyObject(GameObject& src, Transform* parent, ObjectMap& map, std::vector<CopyPair>& pairs) {
    auto& rt = Runtime::Current();
    GameObject* go = rt.CreateGameObject(src.name, parent);
    go->tag = src.tag;
    go->layer = src.layer;
    Transform& t = go->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    map[&src] = go;
    // The component loop passes over the Transform, so it is mapped here; otherwise references to
    // it would still point at the original's.
    map[&src.transform()] = &t;
    auto& registry = ComponentRegistry::Instance();
    // The list may grow while we add to the copy only, never to the source.
    const auto& components = src.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c == &src.transform() || !c->IsAlive() || c->IsDestroyPending()) continue;
        const ComponentType* type = registry.TypeOf(*c);
        if (!type) {
            Log::Warning("Instantiate: a component of '" + src.transform().Path() +
                         "' is of an unregistered type and is not copied");
            continue;
        }
        Component& copy = type->add(*go);
        if (auto* b = dynamic_cast<Behaviour*>(c)) static_cast<Behaviour&>(copy).SetEnabled(b->enabled());
        map[c] = &copy;
        pairs.push_back({c, &copy, type});
    }
    const std::vector<Transform*> children = src.transform().children();
    for (Transform* child : children)
        if (!child->gameObject().IsDestroyPending()) CopyObject(child->gameObject(), &t, map, pairs);
    if (!src.activeSelf()) go->SetActive(false);
    return go;
}

GameObject* FromObject(GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the original is destroyed");
        return nullptr;
    }
    auto& rt = Runtime::Current();
    // Each path from here on must reach EndBatch, so early returns belong above this line.
    rt.BeginBatch();
    ObjectMap map;
    std::vector<CopyPair> pairs;
    // A parent inside the original would put the copy inside what is being copied: copy
    // first, then move it there.
    bool parentInside = parent && (parent == &original.transform() || parent->IsChildOf(&original.transform()));
    GameObject* root = CopyObject(original, parentInside ? nullptr : parent, map, pairs);
    if (parentInside) root->transform().SetParent(parent, false);
    root->name += "(Clone)";
    // The world pose is set after the move under parent, which would otherwise shift it.
    if (position) root->transform().SetPositionAndRotation(*position, *rotation);
    std::vector<TapeEntry> tape;
    for (const auto& p : pairs) {
        // The Applier reads from the start of the tape, so the previous component's entries must
        // be gone.
        tape.clear();
        Recorder rec(tape);
        p.type->visit(*p.from, rec);
        Applier app(tape, map);
        p.type->visit(*p.to, app);
    }
    rt.EndBatch();
    return root;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return FromPrefab(prefab, parent, nullptr, nullptr); }
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    return FromPrefab(prefab, parent, &position, &rotation);
}
GameObject* Instantiate(GameObject& original, Transform* parent) {
    return FromObject(original, parent, nullptr, nullptr);
}
GameObject* Instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return FromObject(original, parent, &position, &rotation);
}

namespace detail {
// Matches by exact type and by rank within that type. If the original's object holds A, B, A and
// `original` is the second A, rank is 1; in the copy the first A lowers it to 0 and the next A is
// returned.
Component* MatchingComponent(const Component& original, GameObject& copy) {
    const std::type_info& type = typeid(original);
    size_t rank = 0;
    for (const auto& c : original.gameObject().components()) {
        if (c.get() == &original) break;
        if (typeid(*c) == type) ++rank;
    }
    for (const auto& c : copy.components())
        if (typeid(*c) == type && rank-- == 0) return c.get();
    // Reached when the copy has too few components of this type, as when the type is unregistered
    // and was not copied.
    return nullptr;
}
}  // namespace detail

}  // namespace engine::content
