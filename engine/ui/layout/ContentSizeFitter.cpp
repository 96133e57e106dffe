/*
 * Resizes the object's own RectTransform on each axis that has a fit mode, asking LayoutRebuilder
 * for the wanted size. A rebuild runs this before the object's layout group, so the group places
 * its children in the new rectangle.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/base/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

void ContentSizeFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    FitMode modes[2] = {horizontalFit, verticalFit};
    for (int a = 0; a < 2; ++a) {
        if (modes[a] == FitMode::Unconstrained) continue;
        Vec2 want = modes[a] == FitMode::PreferredSize ? LayoutRebuilder::PreferredSize(gameObject())
                                                       : LayoutRebuilder::MinSize(gameObject());
        // The cast relies on RectTransform::Axis numbering its values in the order of modes.
        rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(a), want[a]);
    }
}

GRIYA_COMPONENT(ContentSizeFitter);

}  // namespace engine::ui
