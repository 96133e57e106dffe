#pragma once
// A value between minValue and maxValue (rounded when wholeNumbers). Setting a value
// clamps it; onValueChanged runs only when the value changes. A click or drag sets the
// value from the pointer's place along the slider's rectangle. fillRect (anchored to the
// value) and handleRect (placed at it) follow the value when set.
#include "engine/base/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/data/Visit.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    template <class V>
    void Visit(V& v) {
        Selectable::Visit(v);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value", value_);
        v("direction", direction);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
    }

    void Awake() override;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerClick(Vec2 canvasPoint) override { OnDrag(canvasPoint); }
    void OnDrag(Vec2 canvasPoint) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace engine::ui

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::ui::Slider::Direction> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
        return n;
    }
};
