#pragma once
// Hiring a keeper who waits at his exit point (the "Start_Contract" end of his conversation):
// pays one contract and starts 14 days. A keeper is named by his kind (counter or stall) and
// his index in the site's order (counter keeper i runs counter i, stall keeper i stall i).
#include "state/actions/PlayerAction.h"

class HiredKeeper;

struct HireKeeper : griya::state::Action<HireKeeper> {
    static constexpr const char* kName = "HireKeeper";
    bool Stall = false;
    int Index = 0;
    template <class V>
    void Visit(V& v) {
        v("Stall", Stall);
        v("Index", Index);
    }
    // Set by the keeper in conversation; else the site's keeper of Stall and Index.
    HiredKeeper* keeper = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
