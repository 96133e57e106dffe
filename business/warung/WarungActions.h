#pragma once
// The food stall's player changes: cooking a portion (paid at the recipe's make price), renewing
// its hired keeper's contract and dressing it in a skin from the storage. Each names its stall
// by the stall's id (`warungId`) and its recipe or storage slot by key or index.
#include <string>

#include "state/actions/PlayerAction.h"

class Warung;

struct CookStallFood : griya::state::Action<CookStallFood> {
    static constexpr const char* kName = "CookStallFood";
    int Stall = 1;
    std::string Recipe;
    template <class V>
    void Visit(V& v) {
        v("Stall", Stall);
        v("Recipe", Recipe);
    }
    // Set by the stall that asks (it need not be found by id); else the scene's stall of Stall.
    Warung* stall = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct RenewStallKeeper : griya::state::Action<RenewStallKeeper> {
    static constexpr const char* kName = "RenewStallKeeper";
    int Stall = 1;
    template <class V>
    void Visit(V& v) {
        v("Stall", Stall);
    }
    Warung* stall = nullptr;

    // (14 - days left) x (the stall menu's contract price / 14).
    int Price() const;
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// The picked skin leaves its storage slot, the worn one goes back, and the stall wears the
// picked one (its record takes the key through the site link).
struct SwapStallSkin : griya::state::Action<SwapStallSkin> {
    static constexpr const char* kName = "SwapStallSkin";
    int Stall = 1;
    int Slot = 0;  // the storage slot of the picked skin
    template <class V>
    void Visit(V& v) {
        v("Stall", Stall);
        v("Slot", Slot);
    }
    Warung* stall = nullptr;

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// The stall of an id in the scene (inactive ones too), or null.
Warung* FindStall(int warungId);
