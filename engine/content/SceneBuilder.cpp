/*
 * Turns JSON object documents into live game objects, including prefab instances, overrides and
 * components. BuildList and Build reset the shared state, open a runtime batch and recurse through
 * BuildObject and ApplyObjectMembers, which create the objects and set their values. Component
 * documents read on the way are queued in pending_, and ResolveAll goes through that queue once
 * the objects exist to set references by path. Every document has a Scope, so a path is read with
 * the names and roots of the document that wrote it. The first fault is kept in error_, and the
 * build then destroys what it made.
 */
#include "engine/content/SceneBuilder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <variant>

#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Prefab.h"
#include "engine/content/PrefabLibrary.h"

namespace engine::content {

using data::Json;
using data::json_detail::DecodeContext;
using data::json_detail::PathPart;

// One document being built: the outermost one, or one placement of a prefab. A prefab placed twice
// gets two scopes, since its roots are different objects each time.
struct SceneBuilder::Scope {
    std::string file;
    // The document's roots under the names the document gives them (an instance may rename
    // a prefab's root; paths inside the prefab still use the prefab's name).
    std::vector<std::pair<std::string, GameObject*>> roots;
    // The document that places this one as an instance (none for the outermost).
    size_t outer = kNoScope;
    static constexpr size_t kNoScope = static_cast<size_t>(-1);
};

// A component document waiting for its references. The JSON is not owned, so it has to stay in
// place until ResolveAll is done. The paths in doc start at owner and use the names of scope.
struct SceneBuilder::Pending {
    Component* component;
    const ComponentType* type;
    const Json* doc;
    GameObject* owner;
    size_t scope;
    // Override documents given to the same component later: the references they name are
    // theirs to set, so this document's are skipped.
    std::vector<const Json*> masks;
};

namespace {

enum class Pass { Values, Refs };

std::string ShortTypeName(std::type_index t) {
    int status = 0;
    // The demangler allocates the text, so it is freed below; free accepts null, and after a
    // failure the raw type name is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    return ComponentRegistry::ShortName(name);
}

// A key such as "_note" is skipped by the checks for unknown members, so documents can carry
// remarks. The empty key is not one of these, because in "overrides" it means the instance's root.
bool IsComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// Collects the names a Visit lists, to find which member of a document nothing read.
class NameCollector final : public FieldVisitor {
public:
    // Only the pointers are kept, so the names have to outlive the collector.
    std::vector<const char*> names;
#define GRIYA_COLLECT(T) \
    void Field(const char* n, T&) override { names.push_back(n); }
    GRIYA_PLAIN_FIELD_TYPES(GRIYA_COLLECT)
    GRIYA_COLLECT(EnumField)
    GRIYA_COLLECT(NestedField)
    GRIYA_COLLECT(NestedListField)
    GRIYA_COLLECT(RefField)
    GRIYA_COLLECT(RefListField)
    GRIYA_COLLECT(Prefab)
    GRIYA_COLLECT(std::vector<Prefab>)
    GRIYA_COLLECT(AssetField)
    GRIYA_COLLECT(AssetListField)
#undef GRIYA_COLLECT
};

// A reference member: null, or {"path": "A/B"}.
bool RefShape(const Json& j, const std::string** path) {
    *path = nullptr;
    if (j.is_null()) return true;
    // Exactly one member is allowed, so a stray key beside "path" is a fault and not silently
    // ignored. When the result is true, a null *path means that the document said null; otherwise
    // it points into j.
    if (!j.is_object() || j.size() != 1) return false;
    auto it = j.find("path");
    if (it == j.end() || !it->is_string()) return false;
    *path = &it->get_ref<const std::string&>();
    return true;
}

// A handle member: null, "key" or {"<kind>": "key"}; `key` is empty for null.
bool KeyShape(const Json& j, const char* kind, std::string_view& key) {
    // The view points into j and must not outlive it. An empty text gives the same result as null,
    // which ReadPrefab turns into an empty handle.
    key = {};
    if (j.is_null()) return true;
    if (j.is_string()) {
        key = j.get_ref<const std::string&>();
        return true;
    }
    if (!j.is_object() || j.size() != 1) return false;
    auto it = j.find(kind);
    if (it == j.end() || !it->is_string()) return false;
    key = it->get_ref<const std::string&>();
    return true;
}

}  // namespace

// Reads one JSON object's members into the fields a Visit lists. The Values pass sets
// everything but references (and checks their shape); the Refs pass, run once every object
// exists, sets only references.
class SceneBuilder::Reader final : public FieldVisitor {
public:
    // Shared by the reader of a component and the readers of its nested objects. path names the
    // place being read. A push is undone only on success: after a fault, failed stops all further
    // reading, so the leftover parts no longer matter.
    struct Context {
        SceneBuilder& builder;
        GameObject* owner;
        size_t scope;
        std::string_view typeName;
        std::vector<PathPart> path;
        bool failed = false;
    };

    // Masks matter in the Refs pass alone. Values readers get none, because there the documents
    // are applied in order and a later one simply writes over an earlier one.
    Reader(const Json& obj, Pass pass, Context& ctx, std::vector<const Json*> masks = {})
        : obj_(obj), pass_(pass), ctx_(ctx), masks_(std::move(masks)) {}
    // The reader of a component document: "type" and "enabled" there are the component's
    // own; fields of those names are given in its "fields" object, as may be any other.
    static Reader ForComponent(const Json& obj, Pass pass, Context& ctx, std::vector<const Json*> masks = {}) {
        Reader r(obj, pass, ctx, std::move(masks));
        r.top_ = true;
        // A "fields" that is no object is not handled here, as AddComponent and OverrideComponent
        // refuse it before they make a reader.
        if (auto f = obj.find("fields"); f != obj.end() && f->is_object()) r.fields_ = &*f;
        return r;
    }
    static bool IsComponentMember(std::string_view key) {
        return key == "type" || key == "enabled" || key == "fields";
    }

#define GRIYA_PLAIN(T) \
    void Field(const char* n, T& f) override { Plain(n, f); }
    GRIYA_PLAIN_FIELD_TYPES(GRIYA_PLAIN)
#undef GRIYA_PLAIN

    void Field(const char* n, EnumField& f) override {
        const Json* j = Member(n);
        if (!j || pass_ != Pass::Values) return;
        DecodeContext dc;
        int64_t v = 0;
        // ReadEnum checks the document against the names, and Set can still refuse the number it
        // gives, so each has its own message.
        if (!data::json_detail::ReadEnum(*j, f.Names(), v, dc)) return Fail(n, dc);
        if (!f.Set(v)) return Fail(n, "value " + std::to_string(v) + " is out of range");
    }

    void Field(const char* n, NestedField& f) override {
        // An override of a nested object changes only the members it gives.
        const Json* j = Member(n, false);
        if (!j) return;
        if (!j->is_object()) return Fail(n, "expected an object");
        ctx_.path.push_back({n});
        std::vector<const Json*> masks;
        // Masks are handed down one level. If a prefab gives "grip" with left and right and an
        // override gives "grip" with left only, the prefab's document skips left in the Refs pass
        // but still sets right.
        for (const Json* m : MaskMembers(n))
            if (m->is_object()) masks.push_back(m);
        Reader sub(*j, pass_, ctx_, std::move(masks));
        f.Visit(sub);
        if (pass_ == Pass::Values) sub.CheckUnknown([&](FieldVisitor& v) { f.Visit(v); });
        if (!ctx_.failed) ctx_.path.pop_back();
    }

    void Field(const char* n, NestedListField& f) override {
        const Json* j = Member(n);
        if (!j) return;
        if (!j->is_array()) return Fail(n, "expected a list");
        if (pass_ == Pass::Values) {
            // A list is replaced as a whole, and emptying it first keeps old elements from showing
            // through where the new document leaves members out. The Refs pass must not do this,
            // or it would lose the values just read.
            f.Resize(0);
            f.Resize(j->size());
        }
        ctx_.path.push_back({n});
        for (size_t i = 0; i < j->size() && i < f.Size() && !ctx_.failed; ++i) {
            const Json& e = (*j)[i];
            ctx_.path.push_back({{}, i, true});
            if (!e.is_object()) return Fail(nullptr, "expected an object");
            // The elements need no masks: if a later override gives this list, Member has already
            // returned null for all of it.
            Reader sub(e, pass_, ctx_);
            f.VisitElement(i, sub);
            if (pass_ == Pass::Values) sub.CheckUnknown([&](FieldVisitor& v) { f.VisitElement(i, v); });
            if (!ctx_.failed) ctx_.path.pop_back();
        }
        if (!ctx_.failed) ctx_.path.pop_back();
    }

    void Field(const char* n, RefField& f) override {
        const Json* j = Member(n);
        if (!j) return;
        const std::string* path = nullptr;
        if (!RefShape(*j, &path)) return Fail(n, "expected a reference {\"path\": \"A/B\"} or null");
        // An explicit null is stored at once and left alone in the Refs pass. For a path only the
        // shape is checked now, since the object it names may not be built yet.
        if (pass_ == Pass::Values) {
            if (!path) f.Set(nullptr);
            return;
        }
        if (!path) return;
        Object* target = Target(n, *path, f.TargetType(), [&](Object* o) { return f.Accepts(o); });
        if (target) f.Set(target);
    }

    void Field(const char* n, RefListField& f) override {
        const Json* j = Member(n);
        if (!j) return;
        if (!j->is_array()) return Fail(n, "expected a list of references");
        if (pass_ == Pass::Values) {
            // Every entry is checked before the list is touched. The resize then makes one slot
            // for each entry, and the Refs pass fills slot i from entry i, leaving the slots of
            // null entries as they are.
            for (size_t i = 0; i < j->size(); ++i) {
                const std::string* path = nullptr;
                if (!RefShape((*j)[i], &path)) {
                    ctx_.path.push_back({n});
                    return Fail(i, "expected a reference {\"path\": \"A/B\"} or null");
                }
            }
            f.Resize(0);
            f.Resize(j->size());
            return;
        }
        for (size_t i = 0; i < j->size() && i < f.Size() && !ctx_.failed; ++i) {
            const std::string* path = nullptr;
            RefShape((*j)[i], &path);
            if (!path) continue;
            // Target adds only the index when it fails, so the field's name has to be on the path
            // during the call, and has to come off again before the next entry.
            ctx_.path.push_back({n});
            Object* target = Target(i, *path, f.TargetType(), [&](Object* o) { return f.Accepts(o); });
            if (!target) return;
            ctx_.path.pop_back();
            f.Set(i, target);
        }
    }

    void Field(const char* n, Prefab& f) override {
        const Json* j = Member(n);
        if (!j || pass_ != Pass::Values) return;
        Prefab p;
        if (ReadPrefab(*j, p, [&](std::string m) { Fail(n, std::move(m)); })) f = std::move(p);
    }

    void Field(const char* n, std::vector<Prefab>& f) override {
        const Json* j = Member(n);
        if (!j || pass_ != Pass::Values) return;
        if (!j->is_array()) return Fail(n, "expected a list of prefabs");
        // The handles are gathered aside and swapped in at the end, so a fault at one entry leaves
        // the field unchanged.
        std::vector<Prefab> list(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            bool ok = ReadPrefab((*j)[i], list[i], [&](std::string m) {
                ctx_.path.push_back({n});
                Fail(i, std::move(m));
            });
            if (!ok) return;
        }
        f.swap(list);
    }

    void Field(const char* n, AssetField& f) override {
        const Json* j = Member(n);
        if (!j || pass_ != Pass::Values) return;
        std::string_view key;
        if (!KeyShape(*j, "asset", key)) return Fail(n, "expected an asset {\"asset\": \"key\"} or null");
        if (!f.Set(key)) return Fail(n, "no definition '" + std::string(key) + "' of this asset type");
    }

    void Field(const char* n, AssetListField& f) override {
        const Json* j = Member(n);
        if (!j || pass_ != Pass::Values) return;
        if (!j->is_array()) return Fail(n, "expected a list of assets");
        std::vector<std::string_view> keys(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            if (!KeyShape((*j)[i], "asset", keys[i])) {
                ctx_.path.push_back({n});
                return Fail(i, "expected an asset {\"asset\": \"key\"} or null");
            }
        }
        // Resizing waits until all entries have the right shape. A key without a definition shows
        // up later, in Set, when the list may be half filled; the build then fails and destroys
        // the object that holds it.
        f.Resize(0);
        f.Resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            if (!f.Set(i, keys[i])) {
                ctx_.path.push_back({n});
                return Fail(i, "no definition '" + std::string(keys[i]) + "' of this asset type");
            }
    }

    // After a Values pass: a member that no field read is a typo or a removed field.
    template <class Revisit>
    void CheckUnknown(Revisit&& revisit) {
        if (ctx_.failed) return;
        auto counted = [&](const std::string& key, bool inFields) {
            return !IsComment(key) && (inFields || !top_ || !IsComponentMember(key));
        };
        // Counting settles the usual case without a second Visit, as matched_ grew by one for each
        // member handed out. For {"speed": 3, "sped": 4, "_note": "x"} and a single field speed,
        // expected is 2 and matched_ is 1, so the names are collected and "sped" is reported.
        size_t expected = 0;
        for (auto it = obj_.begin(); it != obj_.end(); ++it) expected += counted(it.key(), false);
        if (fields_)
            for (auto it = fields_->begin(); it != fields_->end(); ++it) expected += counted(it.key(), true);
        if (matched_ == expected) return;
        // Unequal counts alone are no fault. A field given both directly and in "fields" counts
        // twice but is read once, from the direct member, and passes here because its name is
        // known.
        NameCollector names;
        revisit(names);
        auto check = [&](const Json& o, bool inFields) {
            for (auto it = o.begin(); it != o.end(); ++it) {
                const std::string& key = it.key();
                if (!counted(key, inFields)) continue;
                bool known =
                    std::any_of(names.names.begin(), names.names.end(), [&](const char* s) { return key == s; });
                if (!known) {
                    Fail(nullptr, "unknown field '" + key + "'");
                    return false;
                }
            }
            return true;
        };
        if (check(obj_, false) && fields_) check(*fields_, true);
    }

    bool failed() const { return ctx_.failed; }

private:
    // The members of the masking documents that give `name`.
    std::vector<const Json*> MaskMembers(std::string_view name) const {
        // A component's override may give a field directly or in its "fields", so both places are
        // searched. Its own "type" and "enabled" do not mask fields of the same names.
        std::vector<const Json*> out;
        for (const Json* m : masks_) {
            if (!top_ || !IsComponentMember(name))
                if (auto it = m->find(name); it != m->end()) out.push_back(&*it);
            if (!top_) continue;
            if (auto f = m->find("fields"); f != m->end() && f->is_object())
                if (auto it = f->find(name); it != f->end()) out.push_back(&*it);
        }
        return out;
    }

    // This document's member `name`, or null; a member a later override gives as a whole is
    // left to that override (`masked` false for members read piece by piece).
    const Json* Member(const char* name, bool masked = true) {
        // A Visit cannot be stopped halfway, so after a fault each lookup gives null and the
        // remaining fields are passed without effect.
        if (ctx_.failed) return nullptr;
        std::string_view key(name);
        // A masked member is not counted in matched_. CheckUnknown is not affected, because it
        // runs only after a Values pass, which has no masks.
        if (masked && !masks_.empty() && !MaskMembers(key).empty()) return nullptr;
        if (!top_ || !IsComponentMember(key)) {
            if (auto it = obj_.find(key); it != obj_.end()) {
                ++matched_;
                return &*it;
            }
        }
        if (fields_) {
            if (auto it = fields_->find(key); it != fields_->end()) {
                ++matched_;
                return &*it;
            }
        }
        return nullptr;
    }

    template <class T>
    void Plain(const char* name, T& f) {
        const Json* j = Member(name);
        if (!j || pass_ != Pass::Values) return;
        DecodeContext dc;
        // The first Read reports what is wrong with the value; the second runs only on a value
        // that the first accepted.
        if (!data::json_detail::Read<false>(*j, f, dc)) return Fail(name, dc);
        data::json_detail::Read<true>(*j, f, dc);
    }

    template <class Accepts>
    Object* Target(std::variant<const char*, size_t> at, const std::string& path, std::type_index type,
                   Accepts&& accepts) {
        GameObject* go = ctx_.builder.ResolvePath(path, *ctx_.owner, ctx_.scope);
        if (!go) {
            Fail(at, "no object at path '" + path + "'");
            return nullptr;
        }
        // The object itself comes first, so a field that accepts game objects gets it. Otherwise
        // the first component the field accepts is taken, in the object's own order. The type
        // serves only the message.
        if (accepts(go)) return go;
        for (auto& c : go->components())
            if (accepts(c.get())) return c.get();
        Fail(at, "object '" + path + "' has no " + ShortTypeName(type));
        return nullptr;
    }

    template <class OnError>
    bool ReadPrefab(const Json& j, Prefab& out, OnError&& onError) {
        std::string_view key;
        if (!KeyShape(j, "prefab", key)) {
            onError("expected a prefab {\"prefab\": \"key\"} or null");
            return false;
        }
        if (key.empty()) {
            out = Prefab();
            return true;
        }
        // Looking the key up now, and not when the handle is first used, lets a wrong key fail the
        // build with a message that names the field.
        out = PrefabLibrary::Shared().Get(key);
        if (!out.valid()) {
            onError("no prefab '" + std::string(key) + "'");
            return false;
        }
        return true;
    }

    void Fail(std::variant<const char*, size_t> at, const DecodeContext& dc) {
        // The field's name goes first and the decoder's path below it second, so that the combined
        // path reads from the outside in.
        if (auto* n = std::get_if<const char*>(&at); n && *n) ctx_.path.push_back({*n});
        for (const auto& p : dc.path) ctx_.path.push_back(p);
        Fail(nullptr, dc.message);
    }
    void Fail(std::variant<const char*, size_t> at, std::string message) {
        if (ctx_.failed) return;
        if (auto* n = std::get_if<const char*>(&at)) {
            if (*n) ctx_.path.push_back({*n});
        } else {
            ctx_.path.push_back({{}, std::get<size_t>(at), true});
        }
        DecodeContext text;
        // The text made here has the form "component X, field 'F': message". SceneBuilder::Fail
        // puts the file and the object's path in front of it.
        text.path = ctx_.path;
        ctx_.failed = true;
        std::string where = "component " + std::string(ctx_.typeName);
        std::string field = text.PathText();
        if (!field.empty()) where += ", field '" + field + "'";
        ctx_.builder.Fail(ctx_.scope, ctx_.owner, where + ": " + message);
    }

    const Json& obj_;
    const Json* fields_ = nullptr;
    bool top_ = false;
    Pass pass_;
    Context& ctx_;
    std::vector<const Json*> masks_;
    size_t matched_ = 0;
};

SceneBuilder::SceneBuilder(std::string file) : file_(std::move(file)) {}
SceneBuilder::~SceneBuilder() = default;

// Returns false in every case, so that callers can return its result directly. Only the first
// message is kept, as later ones may merely follow from it. A scope without an entry falls back to
// the builder's own file.
bool SceneBuilder::Fail(size_t scope, const GameObject* go, std::string message) {
    if (!error_.empty()) return false;
    error_ = scope < scopes_.size() ? scopes_[scope]->file : file_;
    if (go) error_ += ": object '" + go->transform().Path() + "'";
    error_ += ": " + message;
    return false;
}

void SceneBuilder::DestroyBuilt() {
    auto& rt = Runtime::Current();
    // The list holds the tops of the built trees, and their subtrees go with them. An object may
    // be dead already, so each is asked first.
    for (GameObject* go : built_)
        if (go->IsAlive()) rt.DestroyImmediate(go);
    built_.clear();
}

bool SceneBuilder::BuildList(const Json& objects, Transform* parent, std::vector<GameObject*>* roots) {
    error_.clear();
    scopes_.clear();
    pending_.clear();
    renames_.clear();
    built_.clear();
    // Index 0 has to be the outermost document, because the calls below pass 0 as the scope of the
    // objects given by the caller.
    scopes_.push_back(std::make_unique<Scope>(Scope{file_, {}, Scope::kNoScope}));
    if (!objects.is_array()) return Fail(0, nullptr, "\"objects\" must be a list of objects");
    auto& rt = Runtime::Current();
    // From here on every way out has to reach EndBatch, which is why the loop breaks and does not
    // return.
    rt.BeginBatch();
    bool ok = true;
    for (const auto& o : objects)
        if (!BuildObject(o, parent, 0, true)) {
            ok = false;
            break;
        }
    if (ok) ok = ResolveAll();
    // Faulty objects are destroyed while the batch is still open, so they are gone before it ends.
    if (!ok) DestroyBuilt();
    // built_ now has one object for each entry, in the order of the list. After a fault *roots is
    // left as it was.
    if (ok && roots) *roots = built_;
    rt.EndBatch();
    return ok;
}

GameObject* SceneBuilder::Build(const Json& object, Transform* parent,
                                const std::function<void(GameObject&)>& beforeAwake) {
    error_.clear();
    scopes_.clear();
    pending_.clear();
    renames_.clear();
    built_.clear();
    scopes_.push_back(std::make_unique<Scope>(Scope{file_, {}, Scope::kNoScope}));
    auto& rt = Runtime::Current();
    rt.BeginBatch();
    GameObject* go = BuildObject(object, parent, 0, true);
    bool ok = go && ResolveAll();
    if (!ok) {
        DestroyBuilt();
        go = nullptr;
    } else if (beforeAwake) {
        // The references are set by now and the batch is still open, so the callback gets the
        // complete tree and can change it before the batch ends.
        beforeAwake(*go);
    }
    rt.EndBatch();
    return go;
}

// Makes one object with its subtree, or records a fault and returns null, leaving the removal to
// DestroyBuilt. scope is the document that j belongs to; scopeRoot says that the object is one of
// that document's roots and has to be listed there for paths.
GameObject* SceneBuilder::BuildObject(const Json& j, Transform* parent, size_t scope, bool scopeRoot) {
    const GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    if (!j.is_object()) {
        Fail(scope, parentObject, "an object document must be a JSON object");
        return nullptr;
    }
    // A hierarchy deeper than any scene needs is refused before it can exhaust the stack
    // (here, and in every walk over the built tree).
    struct Nesting {
        int& d;
        explicit Nesting(int& v) : d(v) { ++d; }
        ~Nesting() { --d; }
    } nesting(nesting_);
    // A plain object counts one level and an instance two, its own and that of the prefab's root,
    // since both are calls on the stack. The counter goes down again on every return.
    if (nesting_ > kMaxNesting) {
        Fail(scope, nullptr, "objects and prefabs nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return nullptr;
    }
    // Objects made by the outermost call are what a fault destroys (with their subtrees).
    bool outermost = depth_ == 0;
    // Kept apart from nesting_, because this counter is taken back by one around a prefab's root,
    // where the stack still grows.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    GameObject* go = nullptr;
    if (auto pf = j.find("prefab"); pf != j.end()) {
        if (!pf->is_string()) {
            Fail(scope, parentObject, "\"prefab\" must be a prefab key");
            return nullptr;
        }
        const std::string& key = pf->get_ref<const std::string&>();
        const PrefabDocument* doc = PrefabLibrary::Shared().Find(key);
        if (!doc) {
            Fail(scope, parentObject, "no prefab '" + key + "'");
            return nullptr;
        }
        // The stack holds only prefabs whose root documents are being built at this moment, so the
        // same prefab may be used by several siblings. FindCycle runs in Load alone; a prefab that
        // came through Add is first checked here.
        if (std::find(prefabStack_.begin(), prefabStack_.end(), key) != prefabStack_.end()) {
            Fail(scope, parentObject, "prefab '" + key + "' contains itself");
            return nullptr;
        }
        scopes_.push_back(std::make_unique<Scope>(Scope{DisplayPath(doc->file), {}, scope}));
        size_t inner = scopes_.size() - 1;
        prefabStack_.push_back(key);
        // The prefab's root stands where this object stands: outermost if this is.
        --depth_;
        // For an instance at the top, depth_ went from 0 to 1 and is 0 again here, so the prefab's
        // root counts as outermost and enters built_. For an instance below a parent it is at
        // least 1, and the root stays out of the list.
        go = BuildObject(doc->root, parent, inner, true);
        ++depth_;
        // Popped before the test for null, so that the stack is also right after a fault.
        prefabStack_.pop_back();
        if (!go) return nullptr;
        if (scopeRoot) {
            // The object becomes a root of both documents, under the prefab's name in the inner
            // scope and under the instance's name in this one. A "name" that is no text is passed
            // over here and reported by ApplyObjectMembers.
            std::string name = go->name;
            if (auto n = j.find("name"); n != j.end() && n->is_string()) name = n->get<std::string>();
            scopes_[scope]->roots.emplace_back(std::move(name), go);
        }
        return ApplyObjectMembers(*go, j, scope, Members::Instance, inner) ? go : nullptr;
    }
    std::string name = "GameObject";
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) {
            Fail(scope, parentObject, "\"name\" must be a text");
            return nullptr;
        }
        name = n->get<std::string>();
    }
    go = Runtime::Current().CreateGameObject(std::move(name), parent);
    // Listed before its members are applied, so that a fault in them still gets the object
    // destroyed.
    if (outermost) built_.push_back(go);
    if (scopeRoot) scopes_[scope]->roots.emplace_back(go->name, go);
    return ApplyObjectMembers(*go, j, scope, Members::Object, Scope::kNoScope) ? go : nullptr;
}

namespace {

bool ReadVec3(const Json& j, Vec3& out, std::string& error) {
    DecodeContext dc;
    if (!data::json_detail::Read<false>(j, out, dc)) {
        error = dc.PathText().empty() ? dc.message : dc.PathText() + ": " + dc.message;
        return false;
    }
    data::json_detail::Read<true>(j, out, dc);
    return true;
}

}  // namespace

// Applies j to an object that exists, in the fixed order below and not in the document's.
// Members::Object is a plain object, Instance the document that places a prefab with go as its
// root, and Override one entry of "overrides". prefabScope is the placed prefab's scope and
// matters for an instance only.
bool SceneBuilder::ApplyObjectMembers(GameObject& go, const Json& j, size_t scope, Members kind, size_t prefabScope) {
    static const std::string_view known[] = {"name",  "tag",      "layer",      "active", "position", "rotation",
                                             "scale", "children", "components", "prefab", "key",      "overrides"};
    // An override entry changes an object that exists: it is no instance, and has no key.
    static const std::string_view notInOverride[] = {"prefab", "key", "overrides"};
    // All member names are checked before anything is changed. "prefab" and "key" pass without
    // being used here: BuildObject has dealt with the first, and PrefabLibrary::Load reads the
    // second.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key)) continue;
        bool ok = std::find(std::begin(known), std::end(known), key) != std::end(known);
        if (kind == Members::Override)
            ok = ok && std::find(std::begin(notInOverride), std::end(notInOverride), key) == std::end(notInOverride);
        if (ok && key == "overrides" && kind != Members::Instance)
            return Fail(scope, &go, "\"overrides\" belong to an instance of a prefab");
        if (!ok) return Fail(scope, &go, "unknown member '" + key + "'");
    }
    auto member = [&](const char* name) -> const Json* {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    };
    // A plain object got its name when it was created. An override records the old name and its
    // own scope, so that paths written in the prefab still find the object. An instance's name
    // needs no record, since the prefab's scope keeps the old one in roots.
    if (const Json* v = member("name"); v && kind != Members::Object) {
        if (!v->is_string()) return Fail(scope, &go, "\"name\" must be a text");
        if (kind == Members::Override) renames_[&go].emplace_back(scope, go.name);
        go.name = v->get<std::string>();
    }
    if (const Json* v = member("overrides")) {
        if (!v->is_object()) return Fail(scope, &go, "\"overrides\" must be an object keyed by paths in the prefab");
        // Done before this document's own components and children are added, so the paths meet
        // only what the prefab holds.
        if (!ApplyOverrides(go, *v, scope, prefabScope)) return false;
    }
    if (const Json* v = member("tag")) {
        if (!v->is_string()) return Fail(scope, &go, "\"tag\" must be a text");
        go.tag = v->get<std::string>();
    }
    if (const Json* v = member("layer")) {
        if (!v->is_number_integer() || !std::in_range<int>(v->get<int64_t>()) || v->get<int64_t>() < 0 ||
            v->get<int64_t>() > 31)
            return Fail(scope, &go, "\"layer\" must be a whole number from 0 to 31");
        go.layer = v->get<int>();
    }
    std::string error;
    Transform& t = go.transform();
    if (const Json* v = member("position")) {
        Vec3 p(0.0f);
        if (!ReadVec3(*v, p, error)) return Fail(scope, &go, "position: " + error);
        t.SetLocalPosition(p);
    }
    if (const Json* v = member("rotation")) {
        // The number of entries decides: four are a quaternion, anything else is read as Euler
        // degrees.
        if (v->is_array() && v->size() == 4) {
            Quat q = math::Identity();
            DecodeContext dc;
            if (!data::json_detail::Read<false>(*v, q, dc)) return Fail(scope, &go, "rotation: " + dc.message);
            data::json_detail::Read<true>(*v, q, dc);
            // A quaternion of length 0 has no direction and cannot be scaled to a unit rotation.
            if (glm::length(q) < 1e-6f) return Fail(scope, &go, "rotation: a quaternion of length 0");
            t.SetLocalRotation(q);
        } else {
            Vec3 e(0.0f);
            if (!ReadVec3(*v, e, error))
                return Fail(scope, &go, "rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            t.SetLocalEulerAngles(e);
        }
    }
    if (const Json* v = member("scale")) {
        if (v->is_number()) {
            float s = v->get<float>();
            // One number stands for all three axes: 2 means [2, 2, 2].
            t.SetLocalScale(Vec3(s));
        } else {
            Vec3 s(1.0f);
            if (!ReadVec3(*v, s, error)) return Fail(scope, &go, "scale: " + error);
            t.SetLocalScale(s);
        }
    }
    if (const Json* v = member("components")) {
        if (!v->is_array()) return Fail(scope, &go, "\"components\" must be a list");
        // An instance adds new components to the prefab's root. To change one that the root
        // already has, the document gives an "overrides" entry with the empty path, which arrives
        // here as Override.
        for (size_t i = 0; i < v->size(); ++i) {
            bool ok = kind == Members::Override ? OverrideComponent(go, (*v)[i], scope, i)
                                                : AddComponent(go, (*v)[i], scope, i);
            if (!ok) return false;
        }
    }
    if (const Json* v = member("children")) {
        if (!v->is_array()) return Fail(scope, &go, "\"children\" must be a list");
        // Children belong to the document that lists them, even below an object from a prefab, so
        // their paths are read in this scope. They are not roots of it.
        for (const auto& child : *v)
            if (!BuildObject(child, &t, scope, false)) return false;
    }
    if (const Json* v = member("active")) {
        if (!v->is_boolean()) return Fail(scope, &go, "\"active\" must be true or false");
        // Set last, when the object's components and children are in place.
        go.SetActive(v->get<bool>());
    }
    return true;
}

bool SceneBuilder::ApplyOverrides(GameObject& root, const Json& overrides, size_t scope, size_t prefabScope) {
    // Every path is found before any entry renames what a later path walks through.
    std::vector<std::pair<GameObject*, const Json*>> targets;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& path = it.key();
        if (IsComment(path)) continue;
        auto fail = [&](const std::string& why) { return Fail(scope, &root, "override '" + path + "': " + why); };
        if (!it->is_object()) return fail("expected an object");
        Transform* t = &root.transform();
        std::string_view rest = path;
        while (t && !rest.empty()) {
            size_t slash = rest.find('/');
            // For "Panel/Icon" the first turn finds "Panel" among the root's children and the
            // second "Icon" among the children of that. The empty path takes no turn and means the
            // root itself. Among children of equal name the first is taken.
            std::string_view seg = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") return fail("paths of overrides stay below the instance's root");
            Transform* next = nullptr;
            for (Transform* c : t->children())
                if (NameIn(c->gameObject(), prefabScope) == seg) {
                    next = c;
                    break;
                }
            t = next;
        }
        if (!t) return fail("no object at this path in " + scopes_[prefabScope]->file);
        targets.emplace_back(&t->gameObject(), &*it);
    }
    // The entries keep the scope of the placing document, so references and children in them use
    // its names and not the prefab's.
    for (const auto& [go, entry] : targets)
        if (!ApplyObjectMembers(*go, *entry, scope, Members::Override, Scope::kNoScope)) return false;
    return true;
}

bool SceneBuilder::OverrideComponent(GameObject& go, const Json& j, size_t scope, size_t index) {
    auto at = [index] { return "components[" + std::to_string(index) + "]"; };
    if (!j.is_object()) return Fail(scope, &go, at() + ": expected an object");
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) return Fail(scope, &go, at() + ": needs a \"type\"");
    const std::string& typeName = t->get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) return Fail(scope, &go, at() + ": unknown component type '" + typeName + "'");
    Component* c = nullptr;
    size_t count = 0;
    // An entry names a component by its type alone, so exactly one of that type has to be present;
    // the count tells a missing one from an ambiguous one.
    for (auto& own : go.components())
        if (ComponentRegistry::Instance().TypeOf(*own) == type) {
            c = own.get();
            ++count;
        }
    if (count == 0) return Fail(scope, &go, at() + ": the object has no " + typeName + " to override");
    if (count > 1)
        return Fail(scope, &go,
                    at() + ": the object has " + std::to_string(count) + " " + typeName +
                        " components; an override cannot tell them apart");
    if (auto e = j.find("enabled"); e != j.end()) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!e->is_boolean()) return Fail(scope, &go, "component " + typeName + ": \"enabled\" must be true or false");
        if (!b) return Fail(scope, &go, "component " + typeName + ": \"enabled\" is only for behaviours");
        b->SetEnabled(e->get<bool>());
    }
    if (auto f = j.find("fields"); f != j.end() && !f->is_object())
        return Fail(scope, &go, "component " + typeName + ": \"fields\" must be an object");
    Reader::Context ctx{*this, &go, scope, type->name, {}};
    Reader r = Reader::ForComponent(j, Pass::Values, ctx);
    type->visit(*c, r);
    r.CheckUnknown([&](FieldVisitor& v) { type->visit(*c, v); });
    if (ctx.failed) return false;
    // Earlier documents for this component must not set references that j gives. If the prefab has
    // {"path": "Door"} and j has null, the null is stored above, and without the mask ResolveAll
    // would put Door back. The loop runs before j is queued, so j does not mask itself.
    for (auto& p : pending_)
        if (p.component == c) p.masks.push_back(&j);
    pending_.push_back(Pending{c, type, &j, &go, scope, {}});
    return true;
}

bool SceneBuilder::AddComponent(GameObject& go, const Json& j, size_t scope, size_t index) {
    auto at = [index] { return "components[" + std::to_string(index) + "]"; };
    if (!j.is_object()) return Fail(scope, &go, at() + ": expected an object");
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) return Fail(scope, &go, at() + ": needs a \"type\"");
    const std::string& typeName = t->get_ref<const std::string&>();
    if (typeName == "Transform")
        return Fail(scope, &go, at() + ": the Transform is set by position, rotation and scale");
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) return Fail(scope, &go, at() + ": unknown component type '" + typeName + "'");
    // pending_ keeps a pointer to this component, so it has to stay at its address until
    // ResolveAll is done.
    Component& c = type->add(go);
    if (auto e = j.find("enabled"); e != j.end()) {
        auto* b = dynamic_cast<Behaviour*>(&c);
        if (!e->is_boolean()) return Fail(scope, &go, "component " + typeName + ": \"enabled\" must be true or false");
        if (!b) return Fail(scope, &go, "component " + typeName + ": \"enabled\" is only for behaviours");
        b->SetEnabled(e->get<bool>());
    }
    Reader::Context ctx{*this, &go, scope, type->name, {}};
    if (auto f = j.find("fields"); f != j.end() && !f->is_object())
        return Fail(scope, &go, "component " + typeName + ": \"fields\" must be an object");
    Reader r = Reader::ForComponent(j, Pass::Values, ctx);
    type->visit(c, r);
    r.CheckUnknown([&](FieldVisitor& v) { type->visit(c, v); });
    if (ctx.failed) return false;
    // Queued even if the document names no reference, in which case the Refs pass has nothing to
    // set.
    pending_.push_back(Pending{&c, type, &j, &go, scope, {}});
    return true;
}

bool SceneBuilder::ResolveAll() {
    // Runs in the order in which the documents were read, each with its own owner and scope. A
    // prefab's document and an override of it can therefore use the same path text for different
    // objects.
    for (const auto& p : pending_) {
        Reader::Context ctx{*this, p.owner, p.scope, p.type->name, {}};
        Reader r = Reader::ForComponent(*p.doc, Pass::Refs, ctx, p.masks);
        p.type->visit(*p.component, r);
        if (ctx.failed) return false;
    }
    return true;
}

// Finds the object a path means for a reference held by owner in the document of scope, or null. A
// leading slash starts at the document's roots and may go on to the documents placing it; other
// paths start at owner and stay within the document.
GameObject* SceneBuilder::ResolvePath(std::string_view path, GameObject& owner, size_t scope) const {
    const auto& roots = scopes_[scope]->roots;
    auto isRoot = [&](Transform* t) {
        return std::any_of(roots.begin(), roots.end(), [&](const auto& r) { return &r.second->transform() == t; });
    };
    // Walks the segments from `t`; a null `t` stands for the document itself, whose
    // children are its roots (so ".." from a root reaches the other roots).
    auto walk = [&](Transform* t, std::string_view rest) -> GameObject* {
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view seg = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            // Empty segments are skipped like ".", so a leading slash does no harm and "A//B/."
            // ends at the same object as "A/B".
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                // The document is the top: ".." from a root gives the document, and one more
                // fails. This keeps a prefab's relative paths from climbing into the scene around
                // it.
                if (!t) return nullptr;
                t = isRoot(t) ? nullptr : t->parent();
                continue;
            }
            Transform* next = nullptr;
            if (!t) {
                for (const auto& [name, go] : roots)
                    if (name == seg) {
                        next = &go->transform();
                        break;
                    }
            } else {
                for (Transform* c : t->children())
                    if (NameIn(c->gameObject(), scope) == seg) {
                        next = c;
                        break;
                    }
            }
            if (!next) return nullptr;
            t = next;
        }
        // A path that ends at the document itself, such as "/", names no object.
        return t ? &t->gameObject() : nullptr;
    };
    if (!path.empty() && path.front() == '/') {
        if (GameObject* go = walk(nullptr, path)) return go;
        // A prefab placed in a scene may name the scene's objects from its roots ("/Canvas/HUD"):
        // what the prefab itself does not hold is looked up in the document placing it.
        size_t outer = scopes_[scope]->outer;
        // The placing document is searched with its own roots and names, and passes the path
        // further out in turn until the outermost has been tried.
        return outer == Scope::kNoScope ? nullptr : ResolvePath(path, owner, outer);
    }
    // If the holder is Canvas with a child HUD, "HUD" is found here. "Canvas/HUD" is not, because
    // Canvas has no child Canvas, and is found from the roots below. An empty path gives the
    // holder itself.
    if (GameObject* go = walk(&owner.transform(), path)) return go;
    // Not below the holder: the path may start at a root of the document.
    if (path.find("..") != std::string_view::npos) return nullptr;
    return walk(nullptr, path);
}

// The name by which the document of scope knows the object, which differs from its present name if
// a document further out renamed it.
const std::string& SceneBuilder::NameIn(const GameObject& go, size_t scope) const {
    auto it = renames_.find(&go);
    if (it == renames_.end()) return go.name;
    // Undo the renames, outermost first, that the document of `scope` lies inside of.
    const std::string* name = &go.name;
    // Inner documents are applied first, so the last record is the outermost. Say scope 2 has
    // "Icon", scope 1 around it renames it "Badge" and scope 0 renames that "Star"; the records
    // are (1, "Icon") and (0, "Badge"). Scope 2 undoes both and gets "Icon", scope 1 undoes the
    // last and gets "Badge", and scope 0 undoes none and gets "Star".
    for (auto r = it->second.rbegin(); r != it->second.rend() && Inside(scope, r->first); ++r) name = &r->second;
    return *name;
}

// True if scope lies strictly within outer, at whatever distance; a scope is not inside itself, so
// a document sees its own renames. With scope 2 placed by 1 and 1 by 0, Inside(2, 0) steps to 1,
// then to 0, and is true.
bool SceneBuilder::Inside(size_t scope, size_t outer) const {
    if (scope == outer) return false;
    while (scope != Scope::kNoScope) {
        scope = scopes_[scope]->outer;
        if (scope == outer) return true;
    }
    return false;
}

}  // namespace engine::content
