#pragma once
// The changes a gift code makes, as player actions: the grant of a code whose use was
// committed (RedeemGift, one save group for the wallet, storage and records it touches), and
// the support actions an Action code runs on the site record (keepers unlocked, a plot or a
// laundry reset, a plot removed). Each re-checks its target when it runs: a skin owned by
// now, a keeper number without its record, are refused with the text the player reads.
#include <functional>
#include <string>

#include "engine/base/PerRun.h"
#include "state/actions/Actions.h"

class KavlingData;

namespace griya::store {

// Switches the developer tool on or off; the tool fills it when made. Empty: only the flag
// OtherData.IsBetaTester is set.
inline engine::PerRunHook<void(bool)> DeveloperModeSwitch;

// The site record the keeper and repair actions change (the site manager's, else the one
// filed by start-up), or null; and its save (through the site manager when it holds it).
KavlingData* SiteRecord();
void SaveSiteRecord(KavlingData& data);

struct RedeemGift : griya::state::Action<RedeemGift> {
    static constexpr const char* kName = "RedeemGift";
    std::string Code;
    std::string Type;
    std::string Value = "null";
    int Count = -1;
    bool Record = false;

    template <class V>
    void Visit(V& v) {
        v("Code", Code);
        v("Type", Type);
        v("Value", Value);
        v("Count", Count);
        v("Record", Record);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// "UnlockPenjagaLoket_n" (Counter) and "UnlockPenjagaWarung_n" (Stall).
struct UnlockKeeperFromCode : griya::state::Action<UnlockKeeperFromCode> {
    static constexpr const char* kName = "UnlockKeeperFromCode";
    bool Counter = true;
    int Index = 0;
    template <class V>
    void Visit(V& v) {
        v("Counter", Counter);
        v("Index", Index);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// The plot of `Block` back to one new room (a new plot record when there is none).
struct ResetPlotFromCode : griya::state::Action<ResetPlotFromCode> {
    static constexpr const char* kName = "ResetPlotFromCode";
    std::string Block;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// The laundry of `Key` back to its one default machine (a new open laundry when there is none).
struct ResetLaundryFromCode : griya::state::Action<ResetLaundryFromCode> {
    static constexpr const char* kName = "ResetLaundryFromCode";
    std::string Key;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

// Every plot record of `Block` removed.
struct RemovePlotFromCode : griya::state::Action<RemovePlotFromCode> {
    static constexpr const char* kName = "RemovePlotFromCode";
    std::string Block;
    template <class V>
    void Visit(V& v) {
        v("Block", Block);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};

}  // namespace griya::store
