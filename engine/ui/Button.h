#pragma once
// A clickable widget. onClick's listeners run in the order they were added.
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    template <class V>
    void Visit(V& v) {
        Selectable::Visit(v);
    }

    void OnPointerClick(Vec2) override { onClick.Invoke(); }
};

}  // namespace engine::ui
