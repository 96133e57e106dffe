/*
 * Keeps the chosen index within the options and the caption widgets in step with it. Changes to
 * the index or the options end in a caption refresh.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

void Dropdown::Set(int v, bool notify) {
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // An unchanged index ends here, with no caption refresh and no event.
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Resets the index without raising onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (auto* t = captionText.get()) t->text = o ? o->text : "";
    if (auto* i = captionImage.get()) {
        i->sprite = o ? o->image : "";
        // Hides the image when there is no sprite to show.
        i->SetEnabled(o && !o->image.empty());
    }
}

bool Dropdown::Select(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return false;
    expanded_ = false;
    // Picking the current option again closes the list but raises no event.
    SetValue(index);
    return true;
}

GRIYA_COMPONENT(Dropdown);

}  // namespace engine::ui
