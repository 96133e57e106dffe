#pragma once
// Mutable statics the check must find (marked FOUND) beside forms it must leave alone.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/PerRun.h"

struct Counter {
    static inline int Count = 0;                     // FOUND
    static inline std::function<void(int)> OnCount;  // FOUND
    static constexpr int kLimit = 9;
    static const std::string kName;
    static inline engine::PerRun<int> PerRunCount;
    static inline engine::PerRunHook<int()> Hook = [] { return 1; };
    static int Twice(int n) { return 2 * n; }
    static std::vector<int> Listed(const std::string& text = "a;b");
    int member = 0;
};

namespace {
std::vector<int> g_seen;  // FOUND
const char* const kKey = "x";
}  // namespace

inline int NextTicket() {
    static int ticket = 0;  // FOUND
    for (int i = 0; i < 2; ++i) ++ticket;
    return ticket;
}
