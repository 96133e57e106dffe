#pragma once
#include <string>

namespace Solvane::Data {

// One named event counter, kept in OtherData.Events.
struct GameEventInfo {
    std::string Key;
    int value = 1;

    void Increment() { ++value; }
    void Increment(int count) { value += count; }

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("value", value);
    }
};

}  // namespace Solvane::Data
