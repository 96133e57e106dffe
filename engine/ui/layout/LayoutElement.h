#pragma once
// Per-child layout wishes. A negative value means "not set" (the child's own content then
// decides: a nested layout group, a Text, or the child's current size). ignoreLayout takes
// the child out of its parent's layout group.
#include "engine/base/Component.h"

namespace engine::ui {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    template <class V>
    void Visit(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("minWidth", minWidth);
        v("minHeight", minHeight);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
    }
};

}  // namespace engine::ui
