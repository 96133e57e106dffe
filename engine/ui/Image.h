#pragma once
// A coloured rectangle, optionally showing a sprite (named by key; the window build maps
// keys to textures and draws a plain rectangle for an unknown or empty key).
//
// Filled images show a part of the rectangle: fillAmount 0..1 of it, growing from
// fillOrigin along fillMethod. Horizontal: origin 0 left, 1 right. Vertical: 0 bottom,
// 1 top. Radial360: a pie from origin 0 bottom, 1 right, 2 top, 3 left, clockwise when
// fillClockwise. FilledRect gives the drawer the part of a linear fill.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/Visit.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("sprite", sprite);
        v("type", type);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
    }

    void SetFillAmount(float amount);
    // Fraction shown, 0..1 (1 unless the image is filled).
    float ShownFraction() const;
    // For Horizontal / Vertical fills: the shown part of `full`; other images: `full`.
    Rect FilledRect(const Rect& full) const;
};

}  // namespace engine::ui

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::ui::Image::Type> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
        return n;
    }
};
template <>
struct engine::data::EnumNames<engine::ui::Image::FillMethod> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
        return n;
    }
};
