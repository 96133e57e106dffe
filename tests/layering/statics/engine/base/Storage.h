#pragma once
// engine/base keeps the per-run storage itself: not checked.
inline int& Slots() {
    static int slots = 0;
    return slots;
}
