/*
 * Keeps prefab documents by key, reads them from files and answers the lookups behind the Prefab
 * handle. Load gathers a folder in temporary containers, refuses repeated keys and prefabs made of
 * themselves, and only then moves the documents into docs_, which owns them, while index_ points
 * at them by key. The shared library fills itself from the content root on the first call of
 * Shared, and a handle that carries only a key finds its document there. CheckJson has to accept a
 * value before ReadJson is given it.
 */
#include "engine/content/PrefabLibrary.h"

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"

namespace engine::content {

namespace {

// The prefabs a prefab's object tree is made of (object documents {"prefab": key}), walked
// without recursion so a deep document cannot exhaust the stack here. Component fields that
// hold a prefab handle are references, not parts, and do not count.
std::vector<std::string> InstancedPrefabs(const data::Json& root) {
    std::vector<std::string> out;
    std::vector<const data::Json*> stack{&root};
    while (!stack.empty()) {
        const data::Json* j = stack.back();
        stack.pop_back();
        // Parts of the wrong kind are passed over here, because the builder reports them when it
        // builds the object.
        if (!j->is_object()) continue;
        if (auto p = j->find("prefab"); p != j->end() && p->is_string()) out.push_back(p->get<std::string>());
        if (auto c = j->find("children"); c != j->end() && c->is_array())
            for (const auto& child : *c) stack.push_back(&child);
        // An instance's overrides may add children below the prefab's objects.
        if (auto o = j->find("overrides"); o != j->end() && o->is_object())
            for (const auto& entry : *o) stack.push_back(&entry);
    }
    return out;
}

}  // namespace

std::string PrefabLibrary::FindCycle(const std::map<std::string, const PrefabDocument*, std::less<>>& index) {
    // Depth-first over "is made of", with an explicit stack; grey keys are on the current
    // path, so meeting one again closes a cycle.
    enum class Mark { White, Grey, Black };
    std::map<std::string, Mark, std::less<>> marks;
    std::map<std::string, std::vector<std::string>, std::less<>> edges;
    // The references taken from this map below stay valid while the path grows: map nodes do not
    // move, and each key on the path comes from the index and so has an entry.
    for (const auto& [key, doc] : index) edges[key] = InstancedPrefabs(doc->root);
    for (const auto& [start, unused] : index) {
        if (marks[start] != Mark::White) continue;
        struct Frame {
            std::string key;
            size_t next = 0;
        };
        std::vector<Frame> path{{start}};
        marks[start] = Mark::Grey;
        while (!path.empty()) {
            Frame& f = path.back();
            const auto& out = edges[f.key];
            if (f.next >= out.size()) {
                marks[f.key] = Mark::Black;
                path.pop_back();
                continue;
            }
            const std::string& to = out[f.next++];
            if (!index.count(to)) continue;  // a missing prefab is the builder's error
            Mark m = marks[to];
            if (m == Mark::Grey) {
                // The chain starts where the cycle does, not where the walk did. With A made of B,
                // B of C and C of B, the path is A, B, C when B is met again, and the text becomes
                // "B -> C -> B".
                std::string chain;
                bool on = false;
                for (const auto& p : path) {
                    on = on || p.key == to;
                    if (on) chain += p.key + " -> ";
                }
                chain += to;
                return "prefab '" + to + "' contains itself (" + chain + ") in " +
                       DisplayPath(index.find(to)->second->file);
            }
            if (m == Mark::White) {
                marks[to] = Mark::Grey;
                // This may move the frames, so f must not be used after it. Its next was advanced
                // already, and the walk goes on with the following edge once that frame is on top
                // again.
                path.push_back({to});
            }
        }
    }
    return {};
}

bool PrefabLibrary::Load(const std::filesystem::path& folder, std::string& error) {
    // New documents wait here until the whole folder has passed, so an early return leaves docs_
    // and index_ as they were. Moving the owning pointers later does not move the documents, which
    // keeps addedIndex valid.
    std::vector<std::unique_ptr<PrefabDocument>> added;
    std::map<std::string, const PrefabDocument*, std::less<>> addedIndex;
    for (const auto& file : ListFiles(folder, kSuffix)) {
        auto doc = std::make_unique<PrefabDocument>();
        doc->file = file;
        if (!ReadJsonFile(file, doc->root, error)) return false;
        if (!doc->root.is_object()) {
            error = DisplayPath(file) + ": a prefab file holds one object";
            return false;
        }
        if (auto k = doc->root.find("key"); k != doc->root.end()) {
            if (!k->is_string() || k->get_ref<const std::string&>().empty()) {
                error = DisplayPath(file) + ": \"key\" must be a text";
                return false;
            }
            doc->key = k->get<std::string>();
        } else {
            std::string name = file.filename().string();
            // "door.prefab.json" has 16 characters and the suffix 12, which leaves "door".
            doc->key = name.substr(0, name.size() - kSuffix.size());
        }
        const PrefabDocument* other = Find(doc->key);
        if (!other) {
            auto it = addedIndex.find(doc->key);
            if (it != addedIndex.end()) other = it->second;
        }
        if (other) {
            error = "prefab key '" + doc->key + "' is used twice: in " + DisplayPath(other->file) + " and in " +
                    DisplayPath(file);
            return false;
        }
        addedIndex.emplace(doc->key, doc.get());
        added.push_back(std::move(doc));
    }
    // A prefab made of itself, directly or through others, could never be built: refuse it
    // now rather than when a scene first asks for it.
    auto all = addedIndex;
    // Documents held from earlier calls take part, since a new one may close a cycle with them: a
    // loaded A may name B long before a B that names A arrives.
    for (const auto& [key, doc] : index_) all.emplace(key, doc);
    if (std::string cycle = FindCycle(all); !cycle.empty()) {
        error = cycle;
        return false;
    }
    for (auto& d : added) {
        index_.emplace(d->key, d.get());
        docs_.push_back(std::move(d));
    }
    return true;
}

bool PrefabLibrary::Add(std::string key, data::Json root, const std::filesystem::path& file, std::string& error) {
    if (const auto* other = Find(key)) {
        error = "prefab key '" + key + "' is used twice: in " + DisplayPath(other->file) + " and in " +
                DisplayPath(file);
        return false;
    }
    auto doc = std::make_unique<PrefabDocument>(PrefabDocument{std::move(key), file, std::move(root)});
    // The parameter was moved into the document, so the index takes the key from there.
    index_.emplace(doc->key, doc.get());
    docs_.push_back(std::move(doc));
    return true;
}

// Returns null for an unknown key. The document stays owned by the library and is gone after
// Clear.
const PrefabDocument* PrefabLibrary::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
}

Prefab PrefabLibrary::Get(std::string_view key) const {
    const PrefabDocument* doc = Find(key);
    return doc ? Prefab(doc->key, doc) : Prefab();
}

void PrefabLibrary::Clear() {
    index_.clear();
    docs_.clear();
}

namespace {
std::string g_sharedLoadError;
}

PrefabLibrary& PrefabLibrary::Shared() {
    static PrefabLibrary shared = [] {
        PrefabLibrary lib;
        // Load keeps nothing on a fault, so one bad file leaves the shared library empty, and the
        // static is initialised only once, so loading is not tried again.
        if (!lib.Load(ContentRoot(), g_sharedLoadError)) Log::Error(g_sharedLoadError);
        else g_sharedLoadError.clear();
        return lib;
    }();
    return shared;
}

const std::string& PrefabLibrary::SharedLoadError() {
    Shared();
    return g_sharedLoadError;
}

// Prefab handle

Prefab Prefab::Find(const std::string& key) { return PrefabLibrary::Shared().Get(key); }

const PrefabDocument* Prefab::document() const {
    // The result is cached in the handle. A key that was not found is looked up again on the next
    // call.
    if (!doc_ && !key_.empty()) doc_ = PrefabLibrary::Shared().Find(key_);
    return doc_;
}

void Prefab::WriteJson(std::string& out) const {
    if (key_.empty()) out += "null";
    else data::AppendJson(out, key_);
}

bool Prefab::CheckJson(const data::Json& j, std::string& error) {
    if (j.is_null() || j.is_string()) return true;
    if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) return true;
    error = "expected a prefab {\"prefab\": \"key\"}";
    return false;
}

void Prefab::ReadJson(const data::Json& j) {
    // The cached document belongs to the old key; without this, document() would go on returning
    // it.
    doc_ = nullptr;
    if (j.is_null()) key_.clear();
    else if (j.is_string()) key_ = j.get<std::string>();
    else key_ = j["prefab"].get<std::string>();
}

}  // namespace engine::content
