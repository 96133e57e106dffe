#pragma once
// Field reflection by a Visit function. A record or component lists its fields, in
// declaration order, by calling the visitor with each field's name and the field:
//
//   struct CurrencyData : Solvane::Data::BaseData {
//       int64_t Money = 750000;
//       int64_t Diamond = 3;
//       template <class V> void Visit(V& v) { v("Money", Money); v("Diamond", Diamond); }
//   };
//
// A derived type visits its base first (`Base::Visit(v);`). The names are the JSON keys of
// saves and the field names of scene documents; the order is the order they are written in.
// Visitors are plain callables `v(const char* name, T& field)`; JSON (Json.h) and the scene
// loader (content/) bring their own.
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::data {

struct NullVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Visitable = requires(T& t, NullVisitor& v) { t.Visit(v); };

// Names of an enum's values, for documents that write enums by name (saves write the
// integer). Specialise next to the enum:
//   template <> struct engine::data::EnumNames<Weather> {
//       static std::span<const engine::data::EnumName> Get() {
//           static const engine::data::EnumName n[] = {{"Sun", 0}, {"Rain", 1}};
//           return n;
//       }
//   };
struct EnumName {
    std::string_view name;
    int64_t value;
};
template <class E>
struct EnumNames {
    static std::span<const EnumName> Get() { return {}; }
};

}  // namespace engine::data
