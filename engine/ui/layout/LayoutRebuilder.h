#pragma once
// Runs the layout of a widget tree: top-down, each object's ContentSizeFitter sizes it,
// then its layout group places its children, then its children are laid out. Preferred
// sizes are asked bottom-up from the content (LayoutElement values first, then a nested
// layout group, then a Text; otherwise nothing: 0). Layout groups that do not control a
// child's size on an axis use the child's current size there instead.
#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out the object and everything below it (active objects only).
    static void ForceRebuildLayoutImmediate(GameObject& root);
    static void ForceRebuildLayoutImmediate(RectTransform& root);

    // What the layout wants for this object: preferred, minimum and flexible sizes.
    static Vec2 PreferredSize(const GameObject& obj);
    static Vec2 MinSize(const GameObject& obj);
    static Vec2 FlexibleSize(const GameObject& obj);
};

}  // namespace engine::ui
