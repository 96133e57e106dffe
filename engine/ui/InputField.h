#pragma once
// A text entry. A click focuses it (the event system keeps one focused field); typed text
// goes to the focused field one character at a time, each character checked against
// contentType and characterLimit (code points; 0 = no limit). onValueChanged runs once per
// accepted character (and on SetText with a different text). Submit (Enter on a single-line
// field) raises onSubmit and then ends the edit; ending the edit (submit, a click elsewhere,
// DeactivateInputField) raises onEndEdit with the text.
//
// textComponent shows the text (masked with '*' for Password and Pin); placeholder is
// enabled only while the text is empty.
#include <string>

#include "engine/base/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/data/Visit.h"

namespace engine::ui {

class InputField : public Selectable {
public:
    enum class ContentType {
        Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
        Name = 5, EmailAddress = 6, Password = 7, Pin = 8
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    template <class V>
    void Visit(V& v) {
        Selectable::Visit(v);
        v("text", text_);
        v("characterLimit", characterLimit);
        v("contentType", contentType);
        v("lineType", lineType);
        v("readOnly", readOnly);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
    }

    void Awake() override { UpdateDisplay(); }
    void OnDisable() override;

    const std::string& text() const { return text_; }
    // Sets the text as given (no character checks, the limit applies); notifies on change.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    // Keyboard input while focused (the event system routes it here).
    // Returns the number of characters accepted.
    int Type(const std::string& utf8);
    void Backspace();
    void Submit();

    // Whether `ch` (a code point, as UTF-8) may be added after `current`.
    static bool Accepts(ContentType type, const std::string& current, const std::string& ch);

    void OnPointerClick(Vec2) override { ActivateInputField(); }

private:
    void Set(std::string value, bool notify);
    void UpdateDisplay();
    std::string text_;
};

}  // namespace engine::ui

// Enum values by name, for scene documents.
template <>
struct engine::data::EnumNames<engine::ui::InputField::ContentType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Standard", 0}, {"Autocorrected", 1}, {"IntegerNumber", 2}, {"DecimalNumber", 3}, {"Alphanumeric", 4}, {"Name", 5}, {"EmailAddress", 6}, {"Password", 7}, {"Pin", 8}};
        return n;
    }
};
template <>
struct engine::data::EnumNames<engine::ui::InputField::LineType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}};
        return n;
    }
};
