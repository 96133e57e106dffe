#pragma once
// The laundry's paid changes: opening it at its sign (with its first machine, at the sign's
// price), buying the next machine slot (slots are bought in order, at the slot's price) and
// swapping an owned slot's model for a washing machine from the storage (the old model goes
// back to the storage). All name the laundry by its key, a machine by its slot number.
#include <string>

#include "state/actions/PlayerAction.h"

class Laundry;

struct OpenLaundry : griya::state::Action<OpenLaundry> {
    static constexpr const char* kName = "OpenLaundry";
    std::string Laundry = "Laundry_1";
    template <class V>
    void Visit(V& v) {
        v("Laundry", Laundry);
    }

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct BuyLaundryMachine : griya::state::Action<BuyLaundryMachine> {
    static constexpr const char* kName = "BuyLaundryMachine";
    std::string Laundry = "Laundry_1";
    int Slot = 1;
    template <class V>
    void Visit(V& v) {
        v("Laundry", Laundry);
        v("Slot", Slot);
    }

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

struct SwapLaundryMachine : griya::state::Action<SwapLaundryMachine> {
    static constexpr const char* kName = "SwapLaundryMachine";
    std::string Laundry = "Laundry_1";
    int Slot = 0;
    // The storage slot the player picked and the machine's item key it should hold.
    int StorageSlot = 0;
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Laundry", Laundry);
        v("Slot", Slot);
        v("StorageSlot", StorageSlot);
        v("Key", Key);
    }

    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// The scene's laundry of a key (inactive ones too), or null.
::Laundry* FindLaundry(const std::string& key);
