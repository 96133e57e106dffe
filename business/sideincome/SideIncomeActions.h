#pragma once
// Placing the side-income object the player holds (taken from the storage when it was picked)
// where its ghost stands; `Key` names the held item, so a request for another one is refused.
#include <string>

#include "state/actions/PlayerAction.h"

struct PlaceSideIncomeObject : griya::state::Action<PlaceSideIncomeObject> {
    static constexpr const char* kName = "PlaceSideIncomeObject";
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
    }

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
