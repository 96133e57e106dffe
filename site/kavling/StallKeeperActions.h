#pragma once
// A stall keeper's first hire, granted by the story (no payment): the stall record's hire flag
// and a 14-day contract, saved, then the keeper starts work. The first stall's hire also
// announces rock throwing. Refused for a stall without a record or one already staffed.
#include "state/actions/PlayerAction.h"

struct UnlockStallKeeper : griya::state::Action<UnlockStallKeeper> {
    static constexpr const char* kName = "UnlockStallKeeper";
    int Stall = 0;  // the stall record's index
    template <class V>
    void Visit(V& v) {
        v("Stall", Stall);
    }

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
