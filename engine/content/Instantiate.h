#pragma once
// Copies of prefabs and of live objects.
//
// Instantiate(prefab, ...) builds the prefab's document. Instantiate(object, ...) copies a
// live object and its subtree: names, tags, layers, active flags, local poses, and every
// registered component (recreated through the ComponentRegistry, enabled flag and Visit
// fields copied). A reference field that points inside the copied subtree (to an object, its
// Transform or a component) is pointed at the matching part of the copy; one that points
// outside keeps its target. Components of unregistered types are not copied (a warning
// says which). The copy's root is named "<name>(Clone)"; with a position and rotation it is
// placed there in world space, else it keeps the original's local pose under `parent`. The
// copy is built in a batch: all fields are in place before any Awake. Null (with an error
// logged) when the prefab is unknown or its document is broken.
#include <type_traits>

#include "engine/base/GameObject.h"
#include "engine/base/Math.h"
#include "engine/content/Prefab.h"

namespace engine::content {

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

namespace detail {
// The component of `copy` that matches `original` (the same type, the same place among those).
Component* MatchingComponent(const Component& original, GameObject& copy);
}  // namespace detail

// Copies the component's object and answers the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T& original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original.gameObject(), parent);
    return copy ? static_cast<T*>(detail::MatchingComponent(original, *copy)) : nullptr;
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T& original, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original.gameObject(), position, rotation, parent);
    return copy ? static_cast<T*>(detail::MatchingComponent(original, *copy)) : nullptr;
}

}  // namespace engine::content
