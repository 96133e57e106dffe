#pragma once
// An on/off widget. A click flips it; onValueChanged runs only when the value changes.
// `graphic` (the check mark) is enabled exactly while the toggle is on. In a group that does
// not allow switching off, the only toggle on stays on when asked to switch off (it goes
// off when another one of the group comes on).
#include "engine/base/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    template <class V>
    void Visit(V& v) {
        Selectable::Visit(v);
        v("isOn", isOn_);
        v("graphic", graphic);
        v("group", group_);
    }

    void Awake() override { UpdateGraphic(); }

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Joins a group (null leaves it); joining while on switches the group's others off.
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(Vec2) override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
