/*
 * Turns label text into styled runs and plain text, and gives a label's preferred size. The parser
 * makes one pass, keeping the open tags on a stack and starting a new run at each tag it accepts.
 * Stripping joins the parsed runs, so both views agree on what counts as a tag. The results for
 * the current text are cached and checked by comparing strings, so code may assign `text` directly
 * without telling the label.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

#include <algorithm>
#include "engine/base/PerRun.h"
#include "engine/content/ComponentRegistry.h"

namespace engine::ui {

namespace {

// Installed by the run's window (its UI renderer); a headless run has none.
Text::Measurer& MeasurerSlot() {
    static PerRun<Text::Measurer> m;
    return *m;
}

// An open tag on the parser's stack; `color` is filled only for the Color kind.
struct Style {
    enum Kind { Color, Bold } kind;
    std::optional<engine::Color> color;
};

// Reads a tag at text[i] == '<'. Returns its length, or 0 when it is not a known tag.
size_t ReadTag(const std::string& text, size_t i, std::string& name, std::string& value, bool& closing) {
    size_t end = text.find('>', i);
    if (end == std::string::npos) return 0;
    std::string body = text.substr(i + 1, end - i - 1);
    closing = !body.empty() && body[0] == '/';
    if (closing) body.erase(0, 1);
    size_t eq = body.find('=');
    name = body.substr(0, eq);
    value = eq == std::string::npos ? "" : body.substr(eq + 1);
    // Quotes come off only as a matching pair, so color="#ff0000" reads like the unquoted form.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'') && value.size() >= 2 &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name != "color" && name != "b") return 0;
    if (closing && !value.empty()) return 0;
    if (!closing && name == "b" && eq != std::string::npos) return 0;
    // Checked here so that the parser pushes only colours that convert.
    if (!closing && name == "color" && !Color::FromHex(value)) return 0;
    // Counts both brackets: "<b>" at 0 has its end at 2 and gives 3.
    return end - i + 1;
}

}  // namespace

Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    // The enum runs in rows of three from the top: MiddleRight is 5, so column 2 gives x = 1 and
    // row 1 (integer division) gives y = 0.5.
    float x = (i % 3) * 0.5f;
    float y = 1.0f - (i / 3) * 0.5f;
    return {x, y};
}

namespace {
// Most labels hold no tag and no entity: they are their own plain text, read every frame by
// the layout, so they skip the parse (and its copies).
bool HasMarkup(const std::string& text) { return text.find_first_of("<&") != std::string::npos; }
}  // namespace

std::vector<TextRun> Text::ParseRichText(const std::string& text) {
    if (!HasMarkup(text)) return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{TextRun{text, {}, false}};
    std::vector<TextRun> runs;
    std::vector<Style> stack;
    TextRun current;
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
    };
    // Rebuilds the style from the whole stack, outermost first, so the innermost colour wins and
    // the outer one returns once the inner is closed.
    auto restyle = [&] {
        current.color.reset();
        current.bold = false;
        for (auto& s : stack) {
            if (s.kind == Style::Color) current.color = s.color;
            else current.bold = true;
        }
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::string name, value;
            bool closing = false;
            size_t len = ReadTag(text, i, name, value, closing);
            Style::Kind kind = name == "b" ? Style::Bold : Style::Color;
            if (len && closing) {
                // Searches from the innermost tag outwards and may close one that is not on top:
                // in "<b><color=#ff0000>x</b>y" the y is no longer bold but stays red.
                auto it = std::find_if(stack.rbegin(), stack.rend(), [&](const Style& s) { return s.kind == kind; });
                if (it == stack.rend()) len = 0;  // nothing to close: shown as written
                else {
                    // The text gathered so far must leave with the old style before the stack
                    // changes.
                    flush();
                    // Turns the reverse iterator into a forward one to the same element, as erase
                    // requires.
                    stack.erase(std::next(it).base());
                    restyle();
                }
            } else if (len) {
                flush();
                stack.push_back({kind, kind == Style::Color ? Color::FromHex(value) : std::nullopt});
                restyle();
            }
            if (len) {
                i += len;
                continue;
            }
        }
        // Decoded output is not scanned again, so "&amp;lt;" yields the literal text "&lt;" and
        // not a bracket.
        if (text[i] == '&' && text.compare(i, 4, "&lt;") == 0) {
            current.text += '<';
            i += 4;
            continue;
        }
        if (text[i] == '&' && text.compare(i, 5, "&amp;") == 0) {
            current.text += '&';
            i += 5;
            continue;
        }
        current.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

// Escapes both characters the parser reacts to, so the result parses back to the same text as one
// unstyled run.
std::string EscapeRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

std::string Text::StripRichText(const std::string& text) {
    if (!HasMarkup(text)) return text;
    std::string out;
    for (auto& r : ParseRichText(text)) out += r.text;
    return out;
}

const std::string& Text::CachedPlainText() const {
    // Without markup the label's own string is returned and the cache stays untouched. Either way
    // the reference is good only until the text changes.
    if (!HasMarkup(text)) return text;
    if (plainOf_ != text) {
        plainOf_ = text;
        plain_ = StripRichText(text);
    }
    return plain_;
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

const std::vector<TextRun>& Text::Runs() const {
    // The returned reference points at the cache, which a later call overwrites if the text or
    // richText has changed.
    if (runsRich_ == richText && runsOf_ == text) return runs_;
    runs_ = !richText ? (text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{TextRun{text, {}, false}})
                      : ParseRichText(text);
    runsOf_ = text;
    runsRich_ = richText;
    return runs_;
}

void Text::SetMeasurer(Measurer m) { MeasurerSlot() = std::move(m); }

Vec2 Text::EstimateSize(const std::string& plain, int size) {
    if (plain.empty()) return {0.0f, 0.0f};
    size_t longest = 0, current = 0, lines = 1;
    for (size_t i = 0; i < plain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "ab\ncde" at size 20
        // has a longest line of 3 and 2 lines, giving 30 by 48.
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++current);  // count code points
    }
    return {static_cast<float>(longest) * size * 0.5f, static_cast<float>(lines) * size * 1.2f};
}

Vec2 Text::PreferredSize() const {
    // An empty std::function tests false, which selects the estimate.
    if (auto& m = MeasurerSlot()) return m(*this);
    return EstimateSize(richText ? CachedPlainText() : text, fontSize);
}

GRIYA_COMPONENT(Text);

}  // namespace engine::ui
