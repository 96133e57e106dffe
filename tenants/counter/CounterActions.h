#pragma once
// The rental counter's player actions. A counter is named by its index among the scene's
// counters, which is also the index of its record in the site (the site binds them in order).
//
//   RenewCounterKeeper {Counter}   the counter keeper's contract back to 14 days, for
//                                  LoketMenu::RenewalPrice of the days left
//   RentOut {Counter}              the tenant at the counter gets the room the counter shows
//                                  (none when no room is free: the tenant keeps waiting)
//   ChangeCounterSkin {Counter, Slot, Key}  the counter wears the skin in the storage slot;
//                                  the one it wore goes back to the storage
#include <cstdint>
#include <string>

#include "state/actions/PlayerAction.h"

class Loket;

struct RenewCounterKeeper : griya::state::Action<RenewCounterKeeper> {
    static constexpr const char* kName = "RenewCounterKeeper";
    int32_t Counter = 0;
    template <class V>
    void Visit(V& v) {
        v("Counter", Counter);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct RentOut : griya::state::Action<RentOut> {
    static constexpr const char* kName = "RentOut";
    int32_t Counter = 0;
    template <class V>
    void Visit(V& v) {
        v("Counter", Counter);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct ChangeCounterSkin : griya::state::Action<ChangeCounterSkin> {
    static constexpr const char* kName = "ChangeCounterSkin";
    int32_t Counter = 0;
    int32_t Slot = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Counter", Counter);
        v("Slot", Slot);
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

namespace griya::tenants {
// The scene's counter of an index, or null.
Loket* CounterOf(int32_t index);
// The index of a counter among the scene's counters, or -1.
int32_t CounterIndex(const Loket& counter);
}  // namespace griya::tenants
