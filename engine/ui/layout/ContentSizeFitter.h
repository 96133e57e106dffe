#pragma once
// Sizes its own object to what its content wants (see LayoutRebuilder): per axis,
// Unconstrained leaves the size, PreferredSize takes the preferred size, MinSize the minimum
// size. Switching the component off leaves the last size in place.
#include "engine/base/Component.h"
#include "engine/data/Visit.h"

namespace engine::ui {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V>
    void Visit(V& v) {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }

    void SetLayout();
};

}  // namespace engine::ui

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::ui::ContentSizeFitter::FitMode> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}};
        return n;
    }
};
