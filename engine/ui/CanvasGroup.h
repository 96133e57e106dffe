#pragma once
// Opacity and input switches for a whole sub-tree. Groups multiply down the hierarchy:
// the effective alpha is the product of every group above a widget (up to one with
// ignoreParentGroups), and a widget is interactable / blocks pointer hits only when every
// such group allows it. A disabled group has no effect.
#include "engine/base/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    void Visit(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on this object and above it do to it.
    static Effect EffectOn(const GameObject& obj);
};

}  // namespace engine::ui
