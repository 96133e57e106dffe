#pragma once
// A scroll view: moves `content` inside `viewport` (its own rectangle when none). The
// normalized position is (0, 0) at the bottom-left end of the content and (1, 1) at the
// top-right; verticalNormalizedPosition 1 shows the top of a list. Content smaller than the
// viewport does not scroll on that axis (its position reads 0 and setting it does nothing).
// onValueChanged runs when the position is set or scrolled.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect : public Behaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 1.0f;
    UiEvent<Vec2> onValueChanged;

    template <class V>
    void Visit(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("scrollSensitivity", scrollSensitivity);
    }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // A wheel or drag: moves the content by delta canvas units (positive y shows what is
    // further down), kept within the content's ends.
    void Scroll(Vec2 delta);

private:
    Rect ViewRect() const;
};

}  // namespace engine::ui
