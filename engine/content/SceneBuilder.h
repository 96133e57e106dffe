#pragma once
// Builds objects from scene and prefab documents.
//
// An object document:
//   { "name": "Gate", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "children": [ { "name": "Sign", "position": [0, 2, 0] } ],
//     "components": [ { "type": "Gate", "enabled": true, "Sign": { "path": "Sign" }, "OpenSeconds": 2.0 } ] }
// Every member is optional. "rotation" is Euler degrees [x, y, z] or a quaternion
// [x, y, z, w]; "scale" may be one number. An object {"prefab": "key", ...} is an instance of
// that prefab: its own name, tag, layer, active flag and pose replace the prefab root's, its
// children and components are added. Members starting with "_" are comments.
//
// An instance changes the prefab's own objects through "overrides", keyed by paths below the
// prefab's root as the prefab names them ("." is the root itself):
//   { "prefab": "Room", "name": "A2", "position": [4.2, 0, 0],
//     "overrides": { ".": { "components": [ { "type": "Room", "Upper": { "path": "../A6" } } ] },
//                    "Built/Sign": { "name": "Label", "components": [ { "type": "Text", "text": "A2" } ] } } }
// An entry's "name", "tag", "layer", "active", "position", "rotation" and "scale" replace the
// object's; its "components" give values to the object's component of each type named (only
// the fields given change; a nested object changes only in the members given, a list is
// replaced whole; "enabled" too); its "children" are added below the object. An override
// belongs to the document that writes it: its references resolve there, relative to the
// object it changes. A renamed object keeps its old name for the prefab's own paths.
//
// Component fields are the type's Visit fields (ComponentRegistry.h), with the JSON forms of
// engine/data/Json.h. "type" and "enabled" in a component document are the component's type
// name and enabled flag; a field of one of those names (an Image's "type") goes into the
// component's "fields" object, which may hold any field:
//   { "type": "Image", "sprite": "Panel", "fields": { "type": "Filled" } }
// Fields may also be references:
//   {"path": "A/B"}    another object of the same document: relative to the object holding
//                      the component ("..", "." allowed), else from the document's roots;
//                      "/A/B" is always from the roots; inside a prefab placed by another
//                      document, a root path the prefab does not hold is looked up in
//                      the placing document (a menu naming the scene's HUD button). The
//                      field gets the object, its
//                      Transform or its first component of the field's type.
//   {"prefab": "key"}  a Prefab handle;   {"asset": "key"}  an Asset<T> handle;   null.
// References are resolved once every object of the document is built; all of it runs in a
// batch, so every field is set before any Awake. Unknown members are errors (content is
// checked, unlike saves), as are unknown component types, fields of the wrong type and paths
// that lead nowhere; the error names the file, the object path and the field, and nothing
// of the failed document is left in the scene.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/data/Json.h"

namespace engine::content {

class SceneBuilder {
public:
    // Deepest nesting of objects (prefab instances count as a level) a document may have.
    static constexpr int kMaxNesting = 128;

    // `file` is how errors name the document ("content/scenes/Game.json").
    explicit SceneBuilder(std::string file);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds a list of object documents under `parent` (null: scene roots of the active
    // scene). False on the first fault, with error(); then nothing built is left.
    bool BuildList(const data::Json& objects, Transform* parent, std::vector<GameObject*>* roots = nullptr);
    // Builds one object document; null on a fault. `beforeAwake` runs on the built root
    // while the batch is still open (Instantiate places the copy there).
    GameObject* Build(const data::Json& object, Transform* parent,
                      const std::function<void(GameObject&)>& beforeAwake = {});

    const std::string& error() const { return error_; }

private:
    struct Scope;
    struct Pending;
    class Reader;
    friend class Reader;

    // What an object document's members do: build a plain object, finish a prefab instance
    // (whose "components" and "children" are added) or change an object an override names.
    enum class Members { Object, Instance, Override };

    GameObject* BuildObject(const data::Json& j, Transform* parent, size_t scope, bool scopeRoot);
    bool ApplyObjectMembers(GameObject& go, const data::Json& j, size_t scope, Members kind, size_t prefabScope);
    bool ApplyOverrides(GameObject& root, const data::Json& overrides, size_t scope, size_t prefabScope);
    bool AddComponent(GameObject& go, const data::Json& j, size_t scope, size_t index);
    bool OverrideComponent(GameObject& go, const data::Json& j, size_t scope, size_t index);
    bool ResolveAll();
    GameObject* ResolvePath(std::string_view path, GameObject& owner, size_t scope) const;
    // The object's name as the document of `scope` knows it (an outer override may have
    // renamed it since).
    const std::string& NameIn(const GameObject& go, size_t scope) const;
    bool Inside(size_t scope, size_t outer) const;
    bool Fail(size_t scope, const GameObject* go, std::string message);
    void DestroyBuilt();

    std::string file_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<Pending> pending_;
    // Names replaced by overrides, per object in the order given: the override's scope and
    // the name before it.
    std::unordered_map<const GameObject*, std::vector<std::pair<size_t, std::string>>> renames_;
    std::vector<GameObject*> built_;  // outermost objects built, destroyed on a fault
    std::vector<std::string> prefabStack_;
    int depth_ = 0;
    int nesting_ = 0;
    std::string error_;
};

}  // namespace engine::content
