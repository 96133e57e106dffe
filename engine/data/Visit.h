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

namespace engine::data {

struct NullVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Visitable = requires(T& t, NullVisitor& v) { t.Visit(v); };

}  // namespace engine::data
