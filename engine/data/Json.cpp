/*
 * Converts single values between C++ and JSON text. The Append functions add text to the end of a
 * caller's string; the Read functions take an already parsed value, check its kind and range, and
 * report a mismatch through the DecodeContext, whose path records where in the document the reader
 * stands. Parse turns the JSON library's exceptions into a status, and NestsWithin measures the
 * depth of raw text without parsing it.
 */
#include "engine/data/Json.h"

#include <cstring>

#include <cstdio>

namespace engine::data::json_detail {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    // char may be signed, so bytes are widened as unsigned before they are compared or shifted.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // The lead byte gives the length and the top bits of the code point; each following byte adds
    // six more. For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xe0) == 0xc0) n = 2, cp = c & 0x1f;
    else if ((c & 0xf0) == 0xe0) n = 3, cp = c & 0x0f;
    else if ((c & 0xf8) == 0xf0) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0 in two bytes, below the minimum 0x80, so
    // it is refused.
    if (cp < minimum[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

}  // namespace

void AppendEscapedKey(std::string& out, const char* name, bool first) {
    if (!first) out += ',';
    AppendString(out, name);
    out += ':';
}

// Copies unchanged bytes in whole runs and breaks a run just where something must be replaced. For
// a"b, the quote at index 1 flushes a, writes the escape and sets run to 2; the tail b is appended
// after the loop.
void AppendString(std::string& out, std::string_view s) {
    out += '"';
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // A valid sequence stays in the current run and is copied as it is. An invalid byte
            // falls through to the replacement below.
            size_t n = Utf8Length(s, i);
            if (n) {
                i += n;
                continue;
            }
        }
        out.append(s.data() + run, i - run);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
                }
        }
        // One byte is consumed even for broken UTF-8, so each bad byte gets its own U+FFFD and
        // scanning resumes at the very next byte.
        ++i;
        run = i;
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void AppendDouble(std::string& out, double d) {
    // JSON has no NaN or infinity. ReadDouble turns the null back into NaN, so an infinity does
    // not keep its sign or kind.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    // Gives the shortest text that reads back as the same double, independent of locale. It needs
    // at most 24 characters, so the buffer is large enough.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void AppendFloat(std::string& out, float f) {
    if (!std::isfinite(f)) {
        out += "null";
        return;
    }
    char buf[32];
    // The float overload matters: 0.1f is written as 0.1, where widening to double first would
    // give 0.10000000149011612.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

std::string DecodeContext::PathText() const {
    std::string s;
    for (const auto& p : path) {
        if (p.isIndex) {
            s += '[';
            s += std::to_string(p.index);
            s += ']';
        } else {
            // Keys are joined by dots and indexes attach directly, so key a, index 2, key b reads
            // a[2].b.
            if (!s.empty()) s += '.';
            s.append(p.key);
        }
    }
    return s;
}

const char* TypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "another kind of value";
    }
}

bool ReadDouble(const Json& j, double& out, DecodeContext& ctx) {
    if (j.is_null()) {
        // Written for a value that was not finite.
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!j.is_number()) return ctx.Fail(std::string("expected a number, found ") + TypeName(j));
    out = j.get<double>();
    return true;
}

namespace {
// A float holding a whole number that a double represents exactly.
bool WholeFloat(const Json& j, double& d) {
    d = j.get<double>();
    // The bound is 2^53; past it, neighbouring integers share one double. It also keeps the
    // callers' casts within range. 1e3 passes as 1000, 3.5 does not.
    return std::isfinite(d) && std::trunc(d) == d && std::abs(d) <= 9007199254740992.0;
}
}  // namespace

bool ReadInt64(const Json& j, int64_t& out, DecodeContext& ctx) {
    switch (j.type()) {
        case Json::value_t::number_integer: out = j.get<int64_t>(); return true;
        // The parser stores non-negative integers as unsigned, so ordinary positive numbers arrive
        // here. 9223372036854775808, one past the int64_t maximum, is refused.
        case Json::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            if (!std::in_range<int64_t>(u)) return ctx.Fail("integer " + std::to_string(u) + " is out of range");
            out = static_cast<int64_t>(u);
            return true;
        }
        case Json::value_t::number_float: {
            double d;
            if (!WholeFloat(j, d)) return ctx.Fail("expected an integer, found " + j.dump());
            out = static_cast<int64_t>(d);
            return true;
        }
        default: return ctx.Fail(std::string("expected an integer, found ") + TypeName(j));
    }
}

bool ReadUInt64(const Json& j, uint64_t& out, DecodeContext& ctx) {
    switch (j.type()) {
        case Json::value_t::number_unsigned: out = j.get<uint64_t>(); return true;
        case Json::value_t::number_integer: {
            int64_t v = j.get<int64_t>();
            if (v < 0) return ctx.Fail("integer " + std::to_string(v) + " is out of range");
            out = static_cast<uint64_t>(v);
            return true;
        }
        case Json::value_t::number_float: {
            double d;
            // WholeFloat must run first because it sets d, which the sign test then reads.
            if (!WholeFloat(j, d) || d < 0) return ctx.Fail("expected a whole number of 0 or more, found " + j.dump());
            out = static_cast<uint64_t>(d);
            return true;
        }
        default: return ctx.Fail(std::string("expected an integer, found ") + TypeName(j));
    }
}

// Needs exactly n items. Items are stored as they are read, so a failure part way leaves the
// earlier ones in out.
bool ReadFloats(const Json& j, float* out, int n, DecodeContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n))
        return ctx.Fail("expected a list of " + std::to_string(n) + " numbers, found " +
                        (j.is_array() ? std::to_string(j.size()) + " items" : std::string(TypeName(j))));
    for (int i = 0; i < n; ++i) {
        const Json& e = j[static_cast<size_t>(i)];
        double d;
        // The index is popped after the item succeeds; on a failure it stays, so the path still
        // points at the bad item.
        ctx.path.push_back({{}, static_cast<size_t>(i), true});
        if (!ReadDouble(e, d, ctx)) return false;
        // Converting a double outside float's range is undefined, so 1e39 is refused first. NaN
        // from a null item passes through.
        if (std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max())
            return ctx.Fail("number is too large for a float");
        ctx.path.pop_back();
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Takes a hex text, three numbers with alpha set to 1, or four numbers. The numbers are read into
// a local array, so out changes only on success.
bool ReadColor(const Json& j, Color& out, DecodeContext& ctx) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get_ref<const std::string&>());
        if (!c) return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + j.get<std::string>() + "\"");
        out = *c;
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (!ReadFloats(j, v, 3, ctx)) return false;
        out = Color{v[0], v[1], v[2], 1.0f};
        return true;
    }
    float v[4];
    if (!j.is_array()) return ctx.Fail(std::string("expected a colour, found ") + TypeName(j));
    // A list of any other length also lands here and gets the message asking for 4 numbers.
    if (!ReadFloats(j, v, 4, ctx)) return false;
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadEnum(const Json& j, std::span<const EnumName> names, int64_t& out, DecodeContext& ctx) {
    // With no names to match, a text goes on to ReadInt64 and fails there as not an integer. A
    // number is taken as given, without a look-up in names.
    if (j.is_string() && !names.empty()) {
        const auto& s = j.get_ref<const std::string&>();
        for (const auto& n : names)
            if (n.name == s) {
                out = n.value;
                return true;
            }
        std::string known;
        for (const auto& n : names) known += (known.empty() ? "" : ", ") + std::string(n.name);
        return ctx.Fail("unknown value \"" + s + "\" (one of " + known + ")");
    }
    return ReadInt64(j, out, ctx);
}

size_t Utf8Prefix(std::string_view text, size_t bytes) {
    // Besides being the whole answer for short text, this guarantees that text[n] below exists.
    if (bytes >= text.size()) return text.size();
    // Back off continuation bytes (10xxxxxx) so the cut falls before a character's first byte.
    size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

// A flat scan with no recursion, so deep input costs no stack. Both bracket kinds share one count
// and are not matched against each other. With limit 2, [[1]] passes and a third opening bracket
// stops the scan.
bool NestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it are
            // still ignored.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

JsonStatus Parse(std::string_view text, Json& out) {
    try {
        // A throw happens before the assignment, so out keeps its old value on failure.
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // parse_error for malformed or cut text, out_of_range for a number past a double.
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." -> from "parse error".
        auto pos = what.find("] ");
        return JsonStatus::Fail("", "invalid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2)));
    }
    return {};
}

}  // namespace engine::data::json_detail
