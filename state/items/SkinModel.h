#pragma once
// Showing a skin's model on a scene object: what stood under the parent goes, a copy of the
// skin's visual takes its place at the parent's origin, and the copy's first direct child named
// like "collider" becomes the object's solid shape (a unit box on the "Building" layer, its
// renderer hidden; with stillBody also a kinematic body, for shapes that must stop bodies).
#include "engine/content/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace griya::state {

// The copy, or null when the visual is unset or cannot be built (the parent is left empty).
engine::GameObject* ShowSkinModel(const engine::content::Prefab& visual, engine::Transform& parent, bool stillBody);

}  // namespace griya::state
