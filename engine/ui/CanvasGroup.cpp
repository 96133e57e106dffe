/*
 * Works out a sub-tree's opacity and input switches by climbing from the object to the root on
 * each call, with nothing cached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& obj) {
    Effect e;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so the other groups on the same object still count.
        if (stop) break;
    }
    return e;
}

GRIYA_COMPONENT(CanvasGroup);

}  // namespace engine::ui
