/*
 * Draws a weighted option by adding up the weights in list order until the running sum reaches a
 * random draw between 0 and the total. Roll makes the draw and Pick maps it to an option, so the
 * mapping can be used with a known draw too. Both read the list through Options, which resolves
 * the asset references once and keeps the result. The simulations repeat Roll and count the
 * outcomes by name.
 */
#include "market/shoppers/ChanceTable.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTypes.h"

GRIYA_COMPONENT(ChanceSimulator);
GRIYA_COMPONENT(ChanceTester);
GRIYA_DEFINITIONS(ChanceOption);
GRIYA_DEFINITIONS(ChanceTable);

namespace {

// Shared by the table and the simulator: counts per option name (alike names share one
// counter), then the log lines.
void Simulate(const ChanceTable& table, int rolls, std::vector<std::pair<std::string, int>>& results) {
    // Starts from nothing, so a second run does not add to the counts of the first.
    results.clear();
    for (const ChanceOption* option : table.Options()) {
        bool known = false;
        for (const auto& r : results) known = known || r.first == option->optionName;
        if (!known) results.emplace_back(option->optionName, 0);
    }
    for (int i = 0; i < rolls; ++i) {
        const ChanceOption* drawn = table.Roll();
        // A roll without a result raises no counter but still belongs to the divisor of the
        // percentages below.
        if (!drawn) continue;
        for (auto& r : results)
            if (r.first == drawn->optionName) {
                ++r.second;
                break;
            }
    }
    engine::Log::Info(fmt::format("--- Simulation Complete ({0} Rolls) ---", rolls));
    for (const auto& [name, count] : results)
        engine::Log::Info(fmt::format("{0}: {1} rolls ({2:.2f}%)", name, count,
                                      static_cast<float>(count) / static_cast<float>(rolls) * 100.0f));
}

}  // namespace

engine::Color ChanceOption::GetBarColor(float percent) {
    // The limits are inclusive: 50 is green, 20 up to just under 50 is yellow and anything lower
    // is red.
    if (percent >= 50.0f) return {0.0f, 1.0f, 0.0f, 1.0f};
    if (percent >= 20.0f) return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    return {1.0f, 0.0f, 0.0f, 1.0f};
}

const std::vector<const ChanceOption*>& ChanceTable::Options() const {
    if (!resolvedOnce_) {
        // Entries added to options after this point are not seen. Of sets the same flag, which
        // keeps its given pointers from being replaced by the empty options list.
        resolvedOnce_ = true;
        resolved_.clear();
        for (size_t i = 0; i < options.size(); ++i) {
            if (const ChanceOption* o = options[i].get()) {
                resolved_.push_back(o);
                continue;
            }
            engine::Log::Error(fmt::format("ChanceTable '{}': option {} ('{}') names no option and is dropped", key,
                                           i, options[i].key()));
        }
    }
    return resolved_;
}

float ChanceTable::TotalPercentage() const {
    float total = 0.0f;
    for (const ChanceOption* o : Options()) total += o->chancePercent;
    return total;
}

const ChanceOption* ChanceTable::Pick(float draw) const {
    if (TotalPercentage() <= 0.0f) return nullptr;
    float running = 0.0f;
    // With weights 20, 30 and 50 the sums are 20, 50 and 100: a draw of 20 gives the first option,
    // 20.5 the second and 75 the third.
    for (const ChanceOption* o : Options()) {
        running += o->chancePercent;
        if (running >= draw) return o;
    }
    return nullptr;
}

const ChanceOption* ChanceTable::Roll() const {
    float total = TotalPercentage();
    if (total <= 0.0f) {
        engine::Log::Warning("Total chance is zero or less!");
        return nullptr;
    }
    // The range ends at the real total, so weights 1 and 3 give chances of 25% and 75%.
    return Pick(engine::Random::Range(0.0f, total));
}

void ChanceTable::RunSimulation() {
    if (Options().empty()) {
        engine::Log::Warning("No ChanceTable or options assigned.");
        return;
    }
    Simulate(*this, numberOfRolls, results);
}

void ChanceSimulator::RunSimulation() {
    const ChanceTable* t = table.get();
    if (!t || t->Options().empty()) {
        engine::Log::Warning("No ChanceTable or options assigned.");
        return;
    }
    // Uses the simulator's own roll count and results, leaving those stored in the table alone.
    Simulate(*t, numberOfRolls, results);
}

void ChanceTester::TestRoll() {
    const ChanceTable* t = table.get();
    if (!t) return;
    if (const ChanceOption* o = t->Roll()) engine::Log::Info("You rolled: " + o->optionName);
}
