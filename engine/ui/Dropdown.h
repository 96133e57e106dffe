#pragma once
// A choice among options. value is the chosen index (clamped to the options; 0 with no
// options); onValueChanged runs only when it changes. A click opens the list (IsExpanded;
// the window build draws it), Select(i) picks an option and closes it. captionText /
// captionImage show the chosen option.
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::string image;  // sprite key
        template <class V>
        void Visit(V& v) {
            v("text", text);
            v("image", image);
        }
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    template <class V>
    void Visit(V& v) {
        Selectable::Visit(v);
        v("options", options);
        v("value", value_);
        v("captionText", captionText);
        v("captionImage", captionImage);
    }

    void Awake() override {
        if (value_ < 0 || value_ >= static_cast<int>(options.size())) value_ = 0;
        RefreshShownValue();
    }

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    // Writes the chosen option into the caption widgets.
    void RefreshShownValue();

    bool IsExpanded() const { return expanded_; }
    void Show() { expanded_ = true; }
    void Hide() { expanded_ = false; }
    // Picks option i from the open list and closes it; false when i is out of range.
    bool Select(int index);

    void OnPointerClick(Vec2) override { expanded_ = !expanded_; }
    void OnDisable() override { expanded_ = false; }

private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine::ui
