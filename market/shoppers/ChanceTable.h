#pragma once
// Small weighted tables shoppers draw their next step from. A table lists option assets in
// order; Roll returns the very option drawn (callers compare by identity) or none. Weights are
// relative (never normalised); a draw equal to a running sum goes to the earlier option, so a
// weight-0 option only wins at the head of the list on a draw of exactly 0, and a negative
// weight lowers the sums at its place and never wins. Entries naming no option are dropped
// the first time the table is used, with an error line.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/content/Asset.h"

struct ChanceOption {
    static constexpr const char* kContentPath = "market/chances/options";

    std::string key;
    std::string optionName;
    float chancePercent = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("optionName", optionName);
        v("chancePercent", chancePercent);
    }

    // The colour of the authoring bar that shows a share given in percent.
    static engine::Color GetBarColor(float percent);
};

struct ChanceTable {
    static constexpr const char* kContentPath = "market/chances/tables";

    std::string key;
    std::vector<engine::content::Asset<ChanceOption>> options;
    int numberOfRolls = 1000;
    // Filled by RunSimulation, in the order the names were first met.
    std::vector<std::pair<std::string, int>> results;

    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("options", options);
        v("numberOfRolls", numberOfRolls);
    }

    // One draw over the shared random generator; none (with the warning "Total chance is zero
    // or less!") when the weights sum to 0 or less.
    const ChanceOption* Roll() const;
    // The option a given draw in [0, total] picks; none when the total is 0 or less.
    const ChanceOption* Pick(float draw) const;
    float TotalPercentage() const;
    // Authoring aid: rolls numberOfRolls times and logs the counts per option name.
    void RunSimulation();

    // The options in list order, unset entries dropped (once, with an error line each).
    const std::vector<const ChanceOption*>& Options() const;

    // A table over options held elsewhere (made in code rather than loaded).
    static ChanceTable Of(std::vector<const ChanceOption*> list) {
        ChanceTable t;
        t.resolved_ = std::move(list);
        t.resolvedOnce_ = true;
        return t;
    }

private:
    mutable std::vector<const ChanceOption*> resolved_;
    mutable bool resolvedOnce_ = false;
};

// Authoring aids placed in a test scene: roll a table by hand and write the outcome to the log.
class ChanceSimulator : public engine::Behaviour {
public:
    engine::content::Asset<ChanceTable> table;
    int numberOfRolls = 1000;
    std::vector<std::pair<std::string, int>> results;

    template <class V>
    void Visit(V& v) {
        v("table", table);
        v("numberOfRolls", numberOfRolls);
    }

    void RunSimulation();
};

class ChanceTester : public engine::Behaviour {
public:
    engine::content::Asset<ChanceTable> table;

    template <class V>
    void Visit(V& v) {
        v("table", table);
    }

    void TestRoll();
};
