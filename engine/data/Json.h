#pragma once
// JSON of Visitable records: the stored form of saves and the field values of content.
//
// Encoding (ToJson / AppendJson) writes compact JSON straight into a string: an object per
// record whose keys are the field names in declaration order; 64-bit integers exactly;
// floats and doubles in their shortest text that reads back to the same value (a value that
// is not finite is written null and reads back as NaN); strings as UTF-8 (an invalid byte
// is written as U+FFFD, so a save never fails and never writes invalid JSON); enums as their
// integer; std::vector as an array; std::map<std::string, T> as an object; Vec2/Vec3/Vec4 as
// [x,y(,z(,w))]; Quat as [x,y,z,w]; Color as [r,g,b,a] (exact; content may also write it
// "#rrggbb" or "#rrggbbaa"); std::optional as its value or null; a nlohmann::json field as
// the raw JSON it holds.
//
// Decoding (FromJson) reads "over in place": a key present in the text sets its field, an
// absent key keeps the field's value, a present list or map replaces the old one whole (its
// elements decode over default-made ones), unknown keys are ignored (saves of older and newer
// builds load; content refuses them, FromContentJsonValue). Input that is not JSON,
// is cut short, or holds a value of the wrong type or out of the field's range (300 into a
// uint8_t enum, 2^40 into an int, 1.5 into an int) is refused with the key path of the first
// fault, and the record is left exactly as it was: the text is checked against the whole
// record first and only then applied, so no copy of the record is made.
//
// A type may bring its own JSON form (asset and prefab handles do) with
//   void WriteJson(std::string& out) const;
//   static bool CheckJson(const nlohmann::json& j, std::string& error);
//   void ReadJson(const nlohmann::json& j);       // called only after CheckJson passed
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Status.h"
#include "engine/data/Visit.h"

namespace engine::data {

using Json = nlohmann::json;

// The outcome of a decode: ok, or the first fault with the key path where it was found
// ("Floors[2].Kiosks[0].Price").
class JsonStatus {
public:
    JsonStatus() = default;
    static JsonStatus Fail(std::string path, std::string message) {
        JsonStatus s;
        s.ok_ = false;
        s.path_ = std::move(path);
        s.message_ = std::move(message);
        return s;
    }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& path() const { return path_; }
    const std::string& message() const { return message_; }
    // "Floors[2].Price: expected an integer" (the message alone at the top level).
    std::string ToString() const { return path_.empty() ? message_ : path_ + ": " + message_; }
    // As the engine's one status shape.
    Status ToStatus() const { return ok_ ? Status() : Status::Error(ToString()); }

private:
    bool ok_ = true;
    std::string path_;
    std::string message_;
};

template <class T>
concept JsonCustom = requires(const T& ct, T& t, std::string& s, const Json& j) {
    ct.WriteJson(s);
    { T::CheckJson(j, s) } -> std::same_as<bool>;
    t.ReadJson(j);
};

namespace json_detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {
    using Element = T;
};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

void AppendString(std::string& out, std::string_view s);
// A field name that needs escaping (AppendKey's general path).
void AppendEscapedKey(std::string& out, const char* name, bool first);

// Whether the byte goes into a JSON string as it is (printable ASCII other than `"` and `\`).
inline bool PlainByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && u != '"' && u != '\\';
}

// `,"name":` (the comma unless first), in one append; the same bytes AppendString writes.
// Inline: a key is written for every field, and with the literal names of a Visit the
// length and the check fold away.
[[gnu::always_inline]] inline void AppendKey(std::string& out, const char* name, bool first) {
    const size_t length = __builtin_strlen(name);
    char buf[64];
    if (length + 4 > sizeof buf) return AppendEscapedKey(out, name, first);
    size_t n = 0;
    buf[0] = ',';
    n += first ? 0 : 1;
    buf[n++] = '"';
    for (size_t i = 0; i < length; ++i) {
        if (!PlainByte(name[i])) return AppendEscapedKey(out, name, first);
        buf[n++] = name[i];
    }
    buf[n++] = '"';
    buf[n++] = ':';
    out.append(buf, n);
}

void AppendDouble(std::string& out, double d);
void AppendFloat(std::string& out, float f);

template <Integer I>
void AppendInt(std::string& out, I v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

template <class T>
void Write(std::string& out, const T& v);

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    template <class T>
    void operator()(const char* name, T& field) {
        AppendKey(out_, name, first_);
        first_ = false;
        Write(out_, field);
    }

private:
    std::string& out_;
    bool first_ = true;
};

template <class T>
void Write(std::string& out, const T& v) {
    if constexpr (JsonCustom<T>) {
        v.WriteJson(out);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (Integer<T>) {
        AppendInt(out, v);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, v);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, v);
    } else if constexpr (std::is_enum_v<T>) {
        AppendInt(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendString(out, std::string_view(v));
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        out += '[';
        for (int i = 0; i < T::length(); ++i) {
            if (i) out += ',';
            AppendFloat(out, v[i]);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, Quat>) {
        const float parts[4] = {v.x, v.y, v.z, v.w};
        out += '[';
        for (int i = 0; i < 4; ++i) {
            if (i) out += ',';
            AppendFloat(out, parts[i]);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, Color>) {
        const float parts[4] = {v.r, v.g, v.b, v.a};
        out += '[';
        for (int i = 0; i < 4; ++i) {
            if (i) out += ',';
            AppendFloat(out, parts[i]);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, Json>) {
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else if constexpr (IsOptional<T>::value) {
        if (v) Write(out, *v);
        else out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            Write(out, static_cast<const typename IsVector<T>::Element&>(e));
        }
        out += ']';
    } else if constexpr (IsStringMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v) {
            if (!first) out += ',';
            first = false;
            AppendString(out, k);
            out += ':';
            Write(out, e);
        }
        out += '}';
    } else if constexpr (Visitable<T>) {
        out += '{';
        Writer w(out);
        // Visit only reads here; it takes a non-const object because decoding shares it.
        const_cast<T&>(v).Visit(w);
        out += '}';
    } else {
        static_assert(kAlwaysFalse<T>, "this type has no JSON form");
    }
}

// Where the reader is, for the error's key path. Parts are pushed and popped as the reader
// walks in and out; the text is only built when a fault is found.
struct PathPart {
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
};

class DecodeContext {
public:
    std::vector<PathPart> path;
    std::string message;
    // Content: a key no field has is refused (keys starting with "_" are comments), except
    // the `rootKeys` of the outermost object (a definition's "key" and "type").
    bool refuseUnknown = false;
    std::span<const std::string_view> rootKeys;
    // A longer text value is cut to this many bytes (at a character boundary).
    size_t maxText = std::string::npos;
    bool Fail(std::string msg) {
        message = std::move(msg);
        return false;
    }
    std::string PathText() const;
};

const char* TypeName(const Json& j);
// The length of the longest prefix of `text` of at most `bytes` bytes that ends on a whole
// UTF-8 character.
size_t Utf8Prefix(std::string_view text, size_t bytes);
// False when arrays and objects in `text` nest deeper than `limit` (strings skipped).
bool NestsWithin(std::string_view text, int limit);
bool ReadDouble(const Json& j, double& out, DecodeContext& ctx);
bool ReadInt64(const Json& j, int64_t& out, DecodeContext& ctx);
bool ReadUInt64(const Json& j, uint64_t& out, DecodeContext& ctx);
bool ReadFloats(const Json& j, float* out, int n, DecodeContext& ctx);
bool ReadColor(const Json& j, Color& out, DecodeContext& ctx);
bool ReadEnum(const Json& j, std::span<const EnumName> names, int64_t& out, DecodeContext& ctx);

template <Integer I>
bool ReadInteger(const Json& j, I& out, DecodeContext& ctx) {
    if constexpr (std::is_signed_v<I>) {
        int64_t v;
        if (!ReadInt64(j, v, ctx)) return false;
        if (!std::in_range<I>(v)) return ctx.Fail("integer " + std::to_string(v) + " is out of range");
        out = static_cast<I>(v);
    } else {
        uint64_t v;
        if (!ReadUInt64(j, v, ctx)) return false;
        if (!std::in_range<I>(v)) return ctx.Fail("integer " + std::to_string(v) + " is out of range");
        out = static_cast<I>(v);
    }
    return true;
}

template <bool Apply, class T>
bool Read(const Json& j, T& field, DecodeContext& ctx);

// Collects the field names a Visit lists.
class FieldNames {
public:
    template <class T>
    void operator()(const char* name, T&) {
        names.emplace_back(name);
    }
    std::vector<std::string_view> names;
};

template <bool Apply>
class Reader {
public:
    Reader(const Json& object, DecodeContext& ctx) : object_(object), ctx_(ctx) {}
    template <class T>
    void operator()(const char* name, T& field) {
        if (!ok_) return;
        auto it = object_.find(std::string_view(name));
        if (it == object_.end()) return;
        ctx_.path.push_back({name});
        ok_ = Read<Apply>(*it, field, ctx_);
        if (ok_) ctx_.path.pop_back();
    }
    bool ok() const { return ok_; }

private:
    const Json& object_;
    DecodeContext& ctx_;
    bool ok_ = true;
};

// Checks (Apply false) or sets (Apply true) one value. A check never writes; a set after a
// passed check cannot fail.
template <bool Apply, class T>
bool Read(const Json& j, T& field, DecodeContext& ctx) {
    if constexpr (JsonCustom<T>) {
        std::string error;
        if (!T::CheckJson(j, error)) return ctx.Fail(std::move(error));
        if constexpr (Apply) field.ReadJson(j);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Fail(std::string("expected true or false, found ") + TypeName(j));
        if constexpr (Apply) field = j.get<bool>();
        return true;
    } else if constexpr (Integer<T>) {
        T v;
        if (!ReadInteger(j, v, ctx)) return false;
        if constexpr (Apply) field = v;
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        double d;
        if (!ReadDouble(j, d, ctx)) return false;
        if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max())
                return ctx.Fail("number is too large for a float");
        }
        if constexpr (Apply) field = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        int64_t v;
        if (!ReadEnum(j, EnumNames<T>::Get(), v, ctx)) return false;
        using U = std::underlying_type_t<T>;
        if (!std::in_range<U>(v)) return ctx.Fail("value " + std::to_string(v) + " is out of range");
        if constexpr (Apply) field = static_cast<T>(static_cast<U>(v));
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Fail(std::string("expected a text, found ") + TypeName(j));
        if constexpr (Apply) {
            const auto& text = j.get_ref<const std::string&>();
            if (text.size() > ctx.maxText) field.assign(text, 0, Utf8Prefix(text, ctx.maxText));
            else field = text;
        }
        return true;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        float v[4];
        if (!ReadFloats(j, v, T::length(), ctx)) return false;
        if constexpr (Apply)
            for (int i = 0; i < T::length(); ++i) field[i] = v[i];
        return true;
    } else if constexpr (std::is_same_v<T, Quat>) {
        float v[4];
        if (!ReadFloats(j, v, 4, ctx)) return false;
        if constexpr (Apply) field = Quat(v[3], v[0], v[1], v[2]);
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        Color c;
        if (!ReadColor(j, c, ctx)) return false;
        if constexpr (Apply) field = c;
        return true;
    } else if constexpr (std::is_same_v<T, Json>) {
        // Raw JSON kept as written (data a later reader interprets).
        if constexpr (Apply) field = j;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        // null empties it; a value sets it.
        if (j.is_null()) {
            if constexpr (Apply) field.reset();
            return true;
        }
        if constexpr (Apply) {
            if (!field) field.emplace();
            return Read<true>(j, *field, ctx);
        } else {
            typename IsOptional<T>::Element probe{};
            return Read<false>(j, probe, ctx);
        }
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if (!j.is_array()) return ctx.Fail(std::string("expected a list, found ") + TypeName(j));
        if constexpr (Apply) {
            T fresh;
            fresh.reserve(j.size());
            for (const auto& item : j) {
                E e{};
                Read<true>(item, e, ctx);
                fresh.push_back(std::move(e));
            }
            field.swap(fresh);
        } else {
            E probe{};
            size_t i = 0;
            for (const auto& item : j) {
                ctx.path.push_back({{}, i, true});
                if (!Read<false>(item, probe, ctx)) return false;
                ctx.path.pop_back();
                ++i;
            }
        }
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        using E = typename IsStringMap<T>::Element;
        if (!j.is_object()) return ctx.Fail(std::string("expected an object, found ") + TypeName(j));
        if constexpr (Apply) {
            T fresh;
            for (auto it = j.begin(); it != j.end(); ++it) {
                E e{};
                Read<true>(it.value(), e, ctx);
                fresh.emplace(it.key(), std::move(e));
            }
            field.swap(fresh);
        } else {
            E probe{};
            for (auto it = j.begin(); it != j.end(); ++it) {
                ctx.path.push_back({it.key()});
                if (!Read<false>(it.value(), probe, ctx)) return false;
                ctx.path.pop_back();
            }
        }
        return true;
    } else if constexpr (Visitable<T>) {
        if (!j.is_object()) return ctx.Fail(std::string("expected an object, found ") + TypeName(j));
        Reader<Apply> r(j, ctx);
        field.Visit(r);
        if (!r.ok()) return false;
        if constexpr (!Apply) {
            if (ctx.refuseUnknown) {
                FieldNames names;
                field.Visit(names);
                const bool root = ctx.path.empty();
                for (auto it = j.begin(); it != j.end(); ++it) {
                    std::string_view key = it.key();
                    if (key.starts_with('_')) continue;
                    if (std::find(names.names.begin(), names.names.end(), key) != names.names.end()) continue;
                    if (root && std::find(ctx.rootKeys.begin(), ctx.rootKeys.end(), key) != ctx.rootKeys.end())
                        continue;
                    ctx.path.push_back({it.key()});
                    return ctx.Fail("unknown field '" + it.key() + "'");
                }
            }
        }
        return true;
    } else {
        static_assert(kAlwaysFalse<T>, "this type has no JSON form");
    }
}

JsonStatus Parse(std::string_view text, Json& out);

}  // namespace json_detail

// Appends the compact JSON of a record (or any supported value) to `out`.
template <class T>
void AppendJson(std::string& out, const T& value) {
    json_detail::Write(out, value);
}

// `sizeHint`: the expected length (for example the last text of the same record), so the
// text is written into one allocation.
template <class T>
std::string ToJson(const T& value, size_t sizeHint = 0) {
    std::string out;
    out.reserve(sizeHint ? sizeHint + sizeHint / 8 + 64 : 256);
    json_detail::Write(out, value);
    return out;
}

// Decodes an already parsed value over `value` in place (see the top of this file).
template <class T>
JsonStatus FromJsonValue(const Json& j, T& value) {
    json_detail::DecodeContext ctx;
    if (!json_detail::Read<false>(j, value, ctx)) return JsonStatus::Fail(ctx.PathText(), std::move(ctx.message));
    json_detail::Read<true>(j, value, ctx);
    return {};
}

// Decodes designer content: as FromJsonValue, but a key that names no field is refused
// (a misspelt field must not pass silently). `rootKeys` are further keys allowed on the
// outermost object (a definition's "key"); keys starting with "_" are comments.
template <class T>
JsonStatus FromContentJsonValue(const Json& j, T& value, std::span<const std::string_view> rootKeys = {}) {
    json_detail::DecodeContext ctx;
    ctx.refuseUnknown = true;
    ctx.rootKeys = rootKeys;
    if (!json_detail::Read<false>(j, value, ctx)) return JsonStatus::Fail(ctx.PathText(), std::move(ctx.message));
    json_detail::Read<true>(j, value, ctx);
    return {};
}

// Parses `text` and decodes it over `value` in place; on any fault `value` is unchanged.
template <class T>
JsonStatus FromJson(std::string_view text, T& value) {
    Json j;
    if (auto s = json_detail::Parse(text, j); !s) return s;
    return FromJsonValue(j, value);
}

// Limits of a stored text read as a save record. No record nests this deep, so a text that
// does is damaged (or made to exhaust the reader) and is refused; a text value past the cap
// (no field of a save holds anything near it) is cut, so one oversized name does not weigh
// on every later save.
inline constexpr int kSaveMaxDepth = 64;
inline constexpr size_t kSaveMaxText = 64 * 1024;

// FromJson for a save record's stored text, with the limits above.
template <class T>
JsonStatus FromSaveJson(std::string_view text, T& value) {
    if (!json_detail::NestsWithin(text, kSaveMaxDepth))
        return JsonStatus::Fail("", "nested deeper than " + std::to_string(kSaveMaxDepth) + " levels");
    Json j;
    if (auto s = json_detail::Parse(text, j); !s) return s;
    json_detail::DecodeContext ctx;
    ctx.maxText = kSaveMaxText;
    if (!json_detail::Read<false>(j, value, ctx)) return JsonStatus::Fail(ctx.PathText(), std::move(ctx.message));
    json_detail::Read<true>(j, value, ctx);
    return {};
}

}  // namespace engine::data
