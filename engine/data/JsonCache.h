#pragma once
// The JSON of a Visitable record kept from one encode to the next, so an encode writes only
// the parts that changed: the text of every element of a list of visitable values is kept
// with a copy of the values it was written from. An encode compares the record with that
// copy field by field (floats bit for bit, texts byte for byte, lists element by element,
// shared records through what they point at) and writes again only the elements and the
// objects holding them that differ; the rest is copied from the kept texts. The text is
// always byte for byte what ToJson writes: what decides the text is only the visited
// values, and every one of them is compared, however it was changed.
//
// A type with its own JSON form (JsonCustom) takes part when it gives
//   bool SameValue(const T& other) const;   // true only when both write the same JSON
//   void AssignValue(const T& other);       // a copy that shares nothing with `other`
// and is otherwise treated as changed at every encode (its object is always written again).
// A Visit that lists something outside its object cannot be compared: such a record is
// written whole every time.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/Json.h"

namespace engine::data {

namespace json_cache_detail {

using json_detail::IsOptional;
using json_detail::IsStringMap;
using json_detail::IsVector;

template <class T>
concept SameComparable = requires(const T& a, const T& b) {
    { a.SameValue(b) } -> std::same_as<bool>;
};
template <class T>
concept ValueAssignable = requires(T& a, const T& b) {
    a.AssignValue(b);
};

// A list whose elements are kept apart (each its own text).
template <class T>
inline constexpr bool kCachedList = [] {
    if constexpr (IsVector<T>::value && !JsonCustom<T>) {
        using E = typename IsVector<T>::Element;
        return Visitable<E> && !JsonCustom<E> && std::is_default_constructible_v<E>;
    } else {
        return false;
    }
}();

// Calls f(field, otherField) for every field `a`'s Visit lists, `otherField` being the same
// field of `b`; false when a listed field is not a member of `a` or f answered false.
template <class U, class F>
struct Pairs {
    uintptr_t aBase;
    uintptr_t bBase;
    F& f;
    bool ok = true;
    template <class T>
    void operator()(const char*, T& field) {
        if (!ok) return;
        const auto p = reinterpret_cast<uintptr_t>(std::addressof(field));
        if (p < aBase || p + sizeof(T) > aBase + sizeof(U)) {
            ok = false;
            return;
        }
        ok = f(field, *reinterpret_cast<T*>(bBase + (p - aBase)));
    }
};

template <class U, class F>
bool VisitPairs(const U& a, const U& b, F&& f) {
    Pairs<U, std::remove_reference_t<F>> pairs{reinterpret_cast<uintptr_t>(std::addressof(a)),
                                               reinterpret_cast<uintptr_t>(std::addressof(b)), f};
    // Visit only reads here; it takes a non-const object because decoding shares it.
    const_cast<U&>(a).Visit(pairs);
    return pairs.ok;
}

// Calls w(name, field) for every field a Visit lists.
template <class W>
struct Fields {
    W& w;
    template <class T>
    void operator()(const char* name, T& field) {
        w(name, field);
    }
};

template <class T>
bool Same(const T& a, const T& b);

inline bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (JsonCustom<T>) {
        if constexpr (SameComparable<T>) return a.SameValue(b);
        else return false;
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_enum_v<T>) {
        return a == b;
    } else if constexpr (std::is_same_v<T, float>) {
        return SameFloat(a, b);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        for (int i = 0; i < T::length(); ++i)
            if (!SameFloat(a[i], b[i])) return false;
        return true;
    } else if constexpr (std::is_same_v<T, Quat>) {
        return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.w, b.w);
    } else if constexpr (std::is_same_v<T, Color>) {
        return SameFloat(a.r, b.r) && SameFloat(a.g, b.g) && SameFloat(a.b, b.b) && SameFloat(a.a, b.a);
    } else if constexpr (std::is_same_v<T, Json>) {
        return false;  // its == does not tell apart values that are written differently (0.0, -0.0)
    } else if constexpr (IsOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a || Same(*a, *b));
    } else if constexpr (IsVector<T>::value) {
        if (a.size() != b.size()) return false;
        using E = typename IsVector<T>::Element;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(static_cast<const E&>(a[i]), static_cast<const E&>(b[i]))) return false;
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia->first != ib->first || !Same(ia->second, ib->second)) return false;
        return true;
    } else if constexpr (Visitable<T>) {
        return VisitPairs(a, b, [](const auto& x, const auto& y) { return Same(x, y); });
    } else {
        return false;
    }
}

// Makes `to` hold the values of `from`, sharing nothing with it.
template <class T>
void Assign(T& to, const T& from) {
    if constexpr (JsonCustom<T>) {
        if constexpr (ValueAssignable<T>) to.AssignValue(from);
        else if constexpr (std::is_copy_assignable_v<T>) to = from;
    } else if constexpr (IsOptional<T>::value) {
        if (!from) {
            to.reset();
        } else {
            if (!to) to.emplace();
            Assign(*to, *from);
        }
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if constexpr (std::is_same_v<E, bool> || !std::is_default_constructible_v<E>) {
            to = from;
        } else {
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i) Assign(to[i], from[i]);
        }
    } else if constexpr (IsStringMap<T>::value) {
        to.clear();
        for (const auto& [k, v] : from) Assign(to[k], v);
    } else if constexpr (Visitable<T>) {
        VisitPairs(from, to, [](const auto& f, auto& t) {
            Assign(t, f);
            return true;
        });
    } else {
        to = from;
    }
}

// The kept text of one visitable value and of the elements of its kept lists (in the order
// its Visit lists them).
struct Node {
    std::string text;
    // Where each field's value starts in `text` (after its comma and key) and where it
    // ends, in Visit order.
    struct Field {
        uint32_t value;
        uint32_t end;
    };
    std::vector<Field> fields;
    bool written = false;
    std::vector<std::vector<Node>> lists;
};

// Brings node.text up to the JSON of `live`, comparing with `kept` (the values of the last
// encode) and making `kept` equal to `live`. False when nothing changed. Sets `ok` false
// when the value cannot be compared (then nothing is kept). `out` is room to write in,
// `inner` the room the texts below write in.
// A text is swapped with `out` rather than copied where it can be.
template <class U>
bool Refresh(const U& live, U& kept, Node& node, bool& ok, std::string& out, std::string& inner, bool root = false) {
    // Fields past the 64th are taken as changed whenever the object is written again.
    uint64_t changedFields = node.written ? 0 : ~uint64_t{0};
    size_t field = 0;
    size_t list = 0;
    const bool compared = VisitPairs(live, kept, [&](const auto& value, auto& keptValue) {
        using T = std::remove_cvref_t<decltype(value)>;
        bool changed = false;
        if constexpr (kCachedList<T>) {
            if (node.lists.size() <= list) node.lists.resize(list + 1);
            auto& nodes = node.lists[list++];
            if (keptValue.size() != value.size()) {
                changed = true;
                keptValue.resize(value.size());
            }
            nodes.resize(value.size());
            for (size_t i = 0; i < value.size() && ok; ++i)
                if (Refresh(value[i], keptValue[i], nodes[i], ok, inner, inner)) changed = true;
        } else if (!Same(value, keptValue)) {
            changed = true;
            Assign(keptValue, value);
        }
        if (changed || field >= 64) changedFields |= field < 64 ? uint64_t{1} << field : uint64_t{1} << 63;
        ++field;
        return ok;
    });
    if (!compared || !ok) {
        ok = false;
        return true;
    }
    if (!changedFields) return false;
    // Written again: the unchanged fields copied from the last text, the others fresh (a
    // kept list from its elements' texts). The unchanged fields in a row and the key of the
    // changed one after them go in one copy.
    const bool reuse = node.written && node.fields.size() == field && field <= 64;
    out.clear();
    out.reserve(node.text.size() + 64);
    if (!reuse) out += '{';
    if (node.fields.size() < field) node.fields.resize(field);
    list = 0;
    field = 0;
    uint32_t run = 0;  // reuse: the last text's bytes from here on are not copied yet
    auto write = [&](const char* name, const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        const size_t i = field++;
        Node::Field& at = node.fields[i];
        if (reuse) {
            // Bytes of the last text copied from `run` land `shift` bytes later.
            const auto shift = static_cast<uint32_t>(out.size()) - run;
            if (!(changedFields & (uint64_t{1} << i))) {
                if constexpr (kCachedList<T>) ++list;
                at.value += shift;
                at.end += shift;
                return;
            }
            out.append(node.text, run, at.value - run);
            run = at.end;
        } else {
            json_detail::AppendKey(out, name, i == 0);
        }
        at.value = static_cast<uint32_t>(out.size());
        if constexpr (kCachedList<T>) {
            const auto& nodes = node.lists[list++];
            out += '[';
            for (size_t e = 0; e < nodes.size(); ++e) {
                if (e) out += ',';
                out += nodes[e].text;
            }
            out += ']';
        } else {
            json_detail::Write(out, value);
        }
        at.end = static_cast<uint32_t>(out.size());
    };
    Fields<decltype(write)> writer{write};
    const_cast<U&>(live).Visit(writer);
    if (reuse) out.append(node.text, run, node.text.size() - run);  // the fields left and the '}'
    else out += '}';
    if (node.fields.size() != field) node.fields.resize(field);
    // The new text takes over `out`'s room unless that is far more than it needs (a list's
    // elements share `out`, and one must not keep the room of a bigger text); `out` keeps
    // the last text's room.
    if (root || out.capacity() <= 2 * out.size() + 64) node.text.swap(out);
    else node.text.assign(out);
    node.written = true;
    return true;
}

}  // namespace json_cache_detail

// The kept JSON of one record of type T (see the top of this file).
template <class T>
class JsonCache {
public:
    static_assert(Visitable<T>, "a JSON cache keeps the text of a visitable record");

    // The JSON of `value`, as ToJson(value) writes it; `changed` tells whether it differs
    // from the text of the previous call (always true at the first).
    const std::string& Encode(const T& value, bool* changed = nullptr) {
        bool ok = usable_;
        bool differs = true;
        if (ok) {
            if (!kept_) kept_ = MakeKept(value);
            if (kept_) {
                differs = json_cache_detail::Refresh(value, *kept_, root_, ok, scratch_, inner_, true);
            } else {
                ok = false;
            }
        }
        if (!ok) {
            // Cannot be compared: written whole, every time.
            usable_ = false;
            kept_.reset();
            root_ = {};
            std::string text = ToJson(value, plain_.size());
            differs = text != plain_;
            plain_ = std::move(text);
            if (changed) *changed = differs;
            return plain_;
        }
        if (changed) *changed = differs;
        return root_.text;
    }

private:
    static std::unique_ptr<T> MakeKept(const T& value) {
        if constexpr (std::is_copy_constructible_v<T>) {
            auto kept = std::make_unique<T>(value);
            json_cache_detail::Assign(*kept, value);  // shares nothing with the record
            return kept;
        } else {
            (void)value;
            return nullptr;
        }
    }

    bool usable_ = true;
    std::unique_ptr<T> kept_;
    json_cache_detail::Node root_;
    std::string scratch_;
    std::string inner_;  // the same for the texts below the root
    std::string plain_;
};

}  // namespace engine::data
