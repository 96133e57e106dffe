#pragma once
// A text label. With richText on, a small tag subset styles parts of the text:
//   <color=#rrggbb>...</color> (or #rrggbbaa), <b>...</b>; tags nest.
// Anything else that looks like a tag (unknown names, a bad colour, a closing tag with no
// opening one) is shown as written. A tag left open runs to the end of the text.
// PlainText() is the text with the tags stripped; Runs() the styled pieces the drawer draws
// in order ("\n" inside a run breaks the line).
//
// Preferred size (used by layout groups and size fitters): the window build installs a
// measurer that asks the font; headless, a line is 0.5 x fontSize per character wide and
// 1.2 x fontSize high, so layouts are deterministic in tests.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/data/Visit.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
// Fractions of the free space to the left / below for an anchor: UpperLeft = (0, 1).
Vec2 AnchorFraction(TextAnchor a);

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the Text's own colour
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class Text : public Graphic {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("fontStyle", fontStyle);
        v("richText", richText);
    }

    void SetText(std::string value) { text = std::move(value); }
    // The text without tags (the whole text when richText is off).
    std::string PlainText() const;
    // Kept until the text or richText changes: the window measures and draws every label every
    // frame.
    const std::vector<TextRun>& Runs() const;
    Vec2 PreferredSize() const;

    static std::vector<TextRun> ParseRichText(const std::string& text);
    static std::string StripRichText(const std::string& text);

    using Measurer = std::function<Vec2(const Text&)>;
    // Replaces the headless estimate (none restores it).
    static void SetMeasurer(Measurer m);
    static Vec2 EstimateSize(const std::string& plain, int fontSize);

private:
    // The plain text of `plainOf_`, kept because layouts measure every label every frame.
    const std::string& CachedPlainText() const;
    mutable std::string plainOf_, plain_;
    mutable std::string runsOf_;
    mutable bool runsRich_ = false;  // with runsOf_ "": the runs of an empty text either way
    mutable std::vector<TextRun> runs_;
};

// Sets a label's text when there is a label: the one helper for menus whose labels are
// optional fields.
inline void SetText(const Ref<Text>& label, std::string value) {
    if (auto* t = label.get()) t->SetText(std::move(value));
}

}  // namespace engine::ui

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::ui::TextAnchor> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}};
        return n;
    }
};
template <>
struct engine::data::EnumNames<engine::ui::Text::FontStyle> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
        return n;
    }
};
