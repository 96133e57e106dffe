// Values a damaged or edited save may hold are brought back into range when they are loaded,
// from the local store and from the cloud copy alike.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/data/GameData.h"
#include "engine/base/Log.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/GameEvent.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/startup/CoreHooks.h"
#include "tests/state/StateFixture.h"

using namespace Solvane::Data;
using griya::state::RunMode;

namespace {

// One tagged letter is 20 characters long, so the loop stops after 500 rounds with exactly 10000
// characters. That is far beyond the 20 a loaded name may have.
std::string MarkupName() {
    std::string name;
    while (name.size() < 10000) name += "<color=red>X</color>";
    return name;
}

TEST(LoadedValues, OutOfRangeValuesLoadInRangeFromEitherCopy) {
    // `text` is what the save holds under `key`. `check` looks the record up through Instance when
    // it runs, so one table serves each fixture that is built later.
    struct Case {
        const char* what;
        const char* key;
        std::string text;
        std::function<void()> check;
    };
    // The interval rows pin the range 5 to 60: -5 is raised to 5, 100000 is lowered to 60 and 30.5
    // passes unchanged. A null is not clamped; it gives the default of 10.
    const std::vector<Case> cases = {
        {"interval null", "Other", R"({"DataSaveTime":null})",
         [] { EXPECT_EQ(Instance::Get<OtherData>()->DataSaveTime, 10.0f); }},
        {"interval below", "Other", R"({"DataSaveTime":-5})",
         [] { EXPECT_EQ(Instance::Get<OtherData>()->DataSaveTime, 5.0f); }},
        {"interval above", "Other", R"({"DataSaveTime":100000})",
         [] { EXPECT_EQ(Instance::Get<OtherData>()->DataSaveTime, 60.0f); }},
        {"interval in range", "Other", R"({"DataSaveTime":30.5})",
         [] { EXPECT_EQ(Instance::Get<OtherData>()->DataSaveTime, 30.5f); }},
        {"balances below zero", "Currency", R"({"Money":-42424242,"Diamond":-1})",
         [] {
             EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 0);
             EXPECT_EQ(Instance::Get<CurrencyData>()->Diamond, 0);
         }},
        {"money at the wallet's cap", "Currency", R"({"Money":9223372036854775807,"Diamond":5})",
         [] {
             // This number is 2^63 - 1, the largest a signed 64-bit balance can hold, so it must
             // load unchanged and without a warning.
             EXPECT_EQ(Instance::Get<CurrencyData>()->Money, std::numeric_limits<int64_t>::max());
             EXPECT_EQ(engine::Log::Count("past what the wallet holds"), 0u);
         }},
        {"money past the cap", "Currency", R"({"Money":9223372036854775808,"Diamond":5})",
         [] {
             // One more than the cap no longer fits a signed 64-bit integer. The balance is held
             // at the cap, not wrapped to a negative number, and the log names the value that was
             // refused.
             EXPECT_EQ(Instance::Get<CurrencyData>()->Money, std::numeric_limits<int64_t>::max());
             EXPECT_EQ(Instance::Get<CurrencyData>()->Diamond, 5) << "the rest of the record kept";
             EXPECT_EQ(engine::Log::Count("Currency: Money 9223372036854775808 is past what the wallet holds"), 1u);
         }},
        {"diamonds far past the cap", "Currency", R"({"Money":1200,"Diamond":18446744073709551615})",
         [] {
             EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 1200);
             // The text holds 2^64 - 1, the largest unsigned 64-bit value. Money in the same
             // record is within range and must come through untouched.
             EXPECT_EQ(Instance::Get<CurrencyData>()->Diamond, std::numeric_limits<int64_t>::max());
             EXPECT_EQ(engine::Log::Count("Currency: Diamond 18446744073709551615"), 1u);
         }},
        {"markup nickname", "User", R"({"PlayerName":")" + MarkupName() + R"("})",
         [] {
             const std::string& n = Instance::Get<UserData>()->PlayerName;
             // Removing the tags is checked apart from the length, because merely cutting the name
             // at 20 characters would leave the first tag in it.
             EXPECT_EQ(n.find('<'), std::string::npos) << n;
             EXPECT_LE(n.size(), 20u);
         }},
        {"blank nickname", "User", R"({"PlayerName":"   "})",
         [] { EXPECT_EQ(Instance::Get<UserData>()->PlayerName, "Rekto"); }},
    };
    for (const Case& c : cases) {
        for (RunMode mode : {RunMode::Development, RunMode::Phone}) {
            SCOPED_TRACE(std::string(c.what) + (mode == RunMode::Phone ? " (cloud copy)" : " (local store)"));
            // A new fixture for each case and mode keeps a value loaded in one round from passing
            // for the result of the next.
            griya::test::StateFixture f(mode);
            // Capture must start before Boot, since the warnings counted by the checks are logged
            // while the records load.
            engine::Log::StartCapture();
            // Replaces the presenter with one that does nothing, so a popup raised during loading
            // goes nowhere. It is set back to null after the check, before the next round.
            griya::state::PopupPresenter() = [](const Solvane::UI::PopupDef&) {};
            // On the phone path the text goes into the cloud copy and the local store is left
            // empty, so a value that loads can only have come from the cloud.
            if (mode == RunMode::Phone) f.games->Put(c.key, c.text, 10);
            else f.store->Set(c.key, c.text);
            auto& init = f.Boot();
            // The development run loads when the bootstrap is made.
            ASSERT_TRUE(f.h.RunUntil([&] { return mode == RunMode::Development || init.DataLoaded; }, 3000));
            c.check();
            griya::state::PopupPresenter() = nullptr;
        }
    }
}

// An interval taken as it stands could break the auto-save in two ways: null might never come due,
// and a negative one might be due on each frame. The test therefore bounds the number of saves
// from both sides.
TEST(LoadedValues, AnIntervalOutOfRangeNeverStopsOrFloodsTheAutoSave) {
    for (const char* text : {R"({"DataSaveTime":null})", R"({"DataSaveTime":-5})"}) {
        SCOPED_TRACE(text);
        griya::test::StateFixture f(RunMode::Phone);
        f.store->Set("Other", text);
        // The callback holds its own share of the counter, so the number stays valid for as long
        // as the callback is registered.
        auto saves = std::make_shared<int>(0);
        auto& init = f.Boot();
        GameData::OnAllDataSaved([saves] { ++*saves; });
        ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }, 3000));
        // Saves made while loading are subtracted, so only those of the 60 s of play count.
        const int before = *saves;
        f.h.RunSeconds(60);
        EXPECT_GE(*saves - before, 1) << "auto-save still runs";
        // The shortest interval allowed is 5 s, and 60 / 5 = 12 saves.
        EXPECT_LE(*saves - before, 12) << "at most one save per 5 s";
    }
}

// Adding 5 to the largest int would overflow, which is undefined for signed integers. The counter
// must stop at the limit in both directions.
TEST(LoadedValues, EventCountersSaturate) {
    griya::test::StateFixture f;
    f.Boot();
    GameEvent::Register("Hujan", std::numeric_limits<int>::max());
    GameEvent::Register("Hujan", 5);
    EXPECT_EQ(GameEvent::Get("Hujan"), std::numeric_limits<int>::max());
    GameEvent::Register("Kering", std::numeric_limits<int>::min());
    GameEvent::Register("Kering", -5);
    EXPECT_EQ(GameEvent::Get("Kering"), std::numeric_limits<int>::min());
}

// A wallet loaded at its cap stays there: earning adds nothing past it, and the next save
// writes a plain integer the next start reads as it is.
TEST(LoadedValues, AWalletLoadedPastItsCapEarnsNoFurtherAndSavesReadably) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Declared outside the block so the saved texts outlive the first game, which is gone before
    // the second one boots.
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        griya::test::StateFixture f;
        f.store->Set("Currency", R"({"Money":18446744073709551615,"Diamond":2})");
        f.Boot();
        ASSERT_EQ(Instance::Get<CurrencyData>()->Money, kMax);
        griya::state::EarnMoney(250000);
        // Adding 250000 to the cap must leave it where it is; a plain addition would overflow.
        EXPECT_EQ(Money::Main().Balance(), kMax);
        Money::Main() = Money::Main() - 1000;
        // Being at the cap does not block spending: 9223372036854775807 - 1000 gives the
        // 9223372036854774807 expected in the saved text.
        EXPECT_EQ(Money::Main().Balance(), kMax - 1000);
        GameData::SaveAll();
        EXPECT_EQ(f.store->Get("Currency"), R"({"Money":9223372036854774807,"Diamond":2})");
        EXPECT_FALSE(f.store->Has("Currency.unreadable")) << "nothing was refused";
        store = f.store;
    }
    griya::test::StateFixture again;
    // The store has to be handed over before Boot, which reads the records from it.
    again.KeepStore(store);
    engine::Log::StartCapture();
    again.Boot();
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, kMax - 1000);
    EXPECT_EQ(engine::Log::Count("past what the wallet holds"), 0u);
}

// The two copies hold different amounts, 900 in the cloud and 12 in the broken local text, so the
// balance tells which one was loaded. The broken text must still survive the save that follows.
TEST(LoadedValues, ADamagedLocalTextIsKeptAsideAlsoWhenTheCloudCopyIsGood) {
    griya::test::StateFixture f(RunMode::Phone);
    f.games->Put("Currency", R"({"Money":900,"Diamond":9})", 10);
    // The text breaks off inside a key, so it cannot be parsed although its first value looks
    // complete.
    f.store->Set("Currency", "{\"Money\": 12, \"cut");
    auto& init = f.Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }, 3000));
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 900);
    GameData::SaveAll();
    // The save writes the cloud's values under the usual key, so the broken text survives only
    // because it is kept under a second one.
    EXPECT_EQ(f.store->Get("Currency.unreadable"), "{\"Money\": 12, \"cut");
    EXPECT_NE(f.store->Get("Currency").find("\"Money\":900"), std::string::npos);
}

}  // namespace
