#pragma once
// Runs the layout of a widget tree: top-down, each object's ContentSizeFitter sizes it,
// then its layout group places its children, then its children are laid out. Preferred
// sizes are asked bottom-up from the content (LayoutElement values first, then a nested
// layout group, then a Text; otherwise nothing: 0). Layout groups that do not control a
// child's size on an axis use the child's current size there instead.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;
class ContentSizeFitter;
class LayoutGroup;

// The layout controllers below one root in the order a rebuild visits them, whatever their
// state; kept while the scene's structure stands still (StructureEpoch), so laying out a
// canvas every frame walks its few controllers rather than every widget's components.
struct LayoutPlan {
    struct Step {
        GameObject* object;
        ContentSizeFitter* fitter;  // the object's first, or null
        uint32_t firstGroup, groupCount;
    };
    uint64_t epoch = ~uint64_t{0};
    std::vector<Step> steps;
    std::vector<LayoutGroup*> groups;
};

class LayoutRebuilder {
public:
    // Lays out the object and everything below it (active objects only).
    static void ForceRebuildLayoutImmediate(GameObject& root);
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The same through a plan the caller keeps for this root (made again when out of date).
    static void Rebuild(GameObject& root, LayoutPlan& plan);

    // What the layout wants for this object: preferred, minimum and flexible sizes.
    static Vec2 PreferredSize(const GameObject& obj);
    static Vec2 MinSize(const GameObject& obj);
    static Vec2 FlexibleSize(const GameObject& obj);
};

}  // namespace engine::ui
