#pragma once
// Save record "Currency": the two wallet balances. Only the wallets change them.
#include <cstdint>
#include <string>

#include "core/data/BaseData.h"
#include "engine/base/PerRun.h"

namespace Solvane::Data {

class CurrencyData : public BaseData, public IGooglePlayGameData, public IInstancedData {
public:
    int64_t Money = 750000;
    int64_t Diamond = 3;

    CurrencyData();
    // A balance below zero (a damaged or edited save) loads as zero; one past the cap was
    // read as the cap, and is told here, once per load.
    void OnLoaded() override;

    template <class V>
    void Visit(V& v) {
        SavedBalance money{Money, "Money", pastCap_}, diamond{Diamond, "Diamond", pastCap_};
        v("Money", money);
        v("Diamond", diamond);
    }

    // A balance as saved: a plain integer. An edited save may hold one past what the wallet
    // can hold (the 64-bit maximum); it loads as that cap, with a log line naming the record,
    // instead of the whole record being refused and the player's wallet reset.
    struct SavedBalance {
        int64_t& value;
        const char* field;
        std::string& pastCap;  // what was read past the cap, for OnLoaded to tell
        void WriteJson(std::string& out) const;
        static bool CheckJson(const nlohmann::json& j, std::string& error);
        void ReadJson(const nlohmann::json& j);
    };

private:
    std::string pastCap_;
    // What this run has told already: a start reads each copy of the record, maybe more
    // than once, and the player's record is told once.
    static inline engine::PerRun<std::string> toldPastCap_;
};

}  // namespace Solvane::Data
