/*
 * Edits UTF-8 text by whole code points and keeps the shown text in step with it. Typed input
 * passes the limit and content checks one character at a time, while Set applies only the limit.
 * Each change to text_ is followed by UpdateDisplay and then, where wanted, by onValueChanged, so
 * listeners find the display already current. Focus is not stored here: the event system holds it,
 * and the field only asks for it or gives it up.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/ui/EventSystem.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Splits UTF-8 text into code points (each kept as its bytes).
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
        // The empty test gives text that begins with a continuation byte an element to go into,
        // since back() needs one.
        if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
        out.back() += static_cast<char>(c);
    }
    return out;
}

std::string TruncateTo(const std::string& s, size_t limit) {
    std::string out;
    size_t n = 0;
    for (auto& cp : Split(s)) {
        // With limit 3 the fourth code point finds n at 3 and ends the loop, so three are kept.
        if (n++ == limit) break;
        out += cp;
    }
    return out;
}

}  // namespace

bool InputField::Accepts(ContentType type, const std::string& current, const std::string& ch) {
    if (ch.empty()) return false;
    bool ascii = ch.size() == 1;
    // For a multi-byte character this is its lead byte, which equals no ASCII character, so the
    // tests for '-', '.' and space fail on it.
    char c = ch[0];
    auto isDigit = [&] { return ascii && c >= '0' && c <= '9'; };
    // Counts every non-ASCII code point as a letter, so Name takes accented and non-Latin text.
    auto isLetter = [&] { return ascii ? std::isalpha(static_cast<unsigned char>(c)) != 0 : true; };
    if (ascii && (c == '\n' || c == '\r')) return false;
    switch (type) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password: return !(ascii && std::iscntrl(static_cast<unsigned char>(c)));
        case ContentType::IntegerNumber: return isDigit() || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            // The sign is taken only as the first character and the point only once: after "-1.5"
            // another '-' or '.' is refused.
            return isDigit() || (c == '-' && current.empty()) || (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Pin: return isDigit();
        case ContentType::Alphanumeric: return ascii && std::isalnum(static_cast<unsigned char>(c));
        case ContentType::Name: return isLetter() || c == ' ' || c == '\'';
        case ContentType::EmailAddress:
            return ascii && (std::isalnum(static_cast<unsigned char>(c)) ||
                             std::string("!#$%&'*+-/=?^_`{|}~.@").find(c) != std::string::npos);
    }
    return false;
}

void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0 && CodePoints(value) > static_cast<size_t>(characterLimit))
        value = TruncateTo(value, static_cast<size_t>(characterLimit));
    // Compared after the cut: with limit 3 and "abc" held, setting "abcd" changes nothing and
    // notifies no one.
    if (value == text_) return;
    text_ = std::move(value);
    UpdateDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

int InputField::Type(const std::string& utf8) {
    if (readOnly) return 0;
    int accepted = 0;
    for (auto& cp : Split(utf8)) {
        if (cp == "\n" || cp == "\r") {
            if (lineType == LineType::MultiLineNewline) {
                // Skips this character but goes on, as a later line break may still submit or a
                // listener may have shortened the text.
                if (characterLimit > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit)) continue;
                text_ += '\n';
                ++accepted;
                UpdateDisplay();
                onValueChanged.Invoke(text_);
                continue;
            }
            // Both other line types submit here, and whatever follows the line break in utf8 is
            // dropped.
            Submit();
            return accepted;
        }
        if (characterLimit > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit)) continue;
        if (!Accepts(contentType, text_, cp)) continue;
        text_ += cp;
        ++accepted;
        UpdateDisplay();
        onValueChanged.Invoke(text_);
    }
    return accepted;
}

void InputField::Backspace() {
    if (readOnly || text_.empty()) return;
    // Splitting first removes a whole code point; dropping one byte could leave a broken sequence.
    auto cps = Split(text_);
    cps.pop_back();
    std::string s;
    for (auto& cp : cps) s += cp;
    text_ = s;
    UpdateDisplay();
    onValueChanged.Invoke(text_);
}

void InputField::Submit() {
    // Listeners get a reference, so the copy keeps the submitted text unchanged even if one of
    // them sets the field's text.
    std::string copy = text_;
    onSubmit.Invoke(copy);
    DeactivateInputField();
}

bool InputField::isFocused() const { return EventSystem::Current().focused() == this; }

void InputField::ActivateInputField() { EventSystem::Current().Focus(this); }

void InputField::DeactivateInputField() {
    // Without this test, a field that is not focused would take the focus away from another one.
    if (!isFocused()) return;
    EventSystem::Current().Focus(nullptr);
}

void InputField::OnDisable() {
    // Exists is tested first because isFocused goes through Current.
    if (EventSystem::Exists() && isFocused()) DeactivateInputField();
}

void InputField::UpdateDisplay() {
    if (auto* t = textComponent.get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            t->text = std::string(CodePoints(text_), '*');
        else t->text = text_;
    }
    if (auto* p = placeholder.get()) p->SetEnabled(text_.empty());
}

GRIYA_COMPONENT(InputField);

}  // namespace engine::ui
