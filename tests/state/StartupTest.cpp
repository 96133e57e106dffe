/*
 * Runs the start-up sequence against doubles for sign-in, cloud saves and the local store, and
 * checks which source fills the records and what is written back. A test sets up the doubles,
 * boots, then steps frames until the loaded flag is set or a popup appears. The cloud pass takes
 * the records in a fixed order; a fault of the service sends the whole load to the local store,
 * while an empty or unreadable snapshot does so for its own record only. The remaining tests cover
 * auto-save, cloud commits, start-up hooks, mission tags and a store that refuses writes.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "market/data/PasarData.h"
#include "site/data/KavlingData.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/startup/CoreHooks.h"
#include "state/startup/GameInit2.h"
#include "state/startup/StartupHooks.h"
#include "tests/state/StateFixture.h"

using namespace Solvane::Data;
using Solvane::UI::PopupDef;
using griya::state::RunMode;

namespace {

// The order matters: it is the order in which the cloud pass opens the snapshots, and the failure
// test computes how many were opened from a key's position here.
const std::vector<std::string> kKeys = {"Rezar", "Inventory", "Currency", "MissionData", "User", "Other", "Kavling"};

// The phone's start-up path against the saved-games double (answers on the next frame).
class Startup : public ::testing::Test {
protected:
    // The presenter is set before any test boots, so popups raised during the start-up are
    // captured too.
    Startup() : f(RunMode::Phone) {
        griya::state::PopupPresenter() = [this](const PopupDef& r) { popups.push_back(r); };
    }
    // The presenter holds a pointer to this object. It is cleared in the destructor's body, while
    // the popup list still exists, so the teardown of the members cannot call into a destroyed
    // list.
    ~Startup() override { griya::state::PopupPresenter() = nullptr; }

    // Snapshots of a saved game on another device: every record with a marker value.
    void PutCloudSave() {
        f.games->Put("Rezar", R"({"PasarName":"Pasar Awan"})", 50);
        f.games->Put("Inventory", R"({"Items":[{"Key":"Bed_Kayu","Data":"","Count":2}]})", 50);
        f.games->Put("Currency", R"({"Money":123456789012,"Diamond":77})", 50);
        f.games->Put("MissionData", "{}", 50);
        // In a raw string the escape stays as JSON text, so the decoder has to turn it into the
        // two bytes of the character. The id is left empty to make the load create one.
        f.games->Put("User", R"({"PlayerName":"Sri \u00c9","UniqueID":""})", 50);
        f.games->Put("Other", R"({"kosName":"Kos Awan","FirstOpen":false})", 50);
        f.games->Put("Kavling", R"({"TotalIncome":999})", 50);
    }
    // Only three of the seven records exist locally, with values that differ from the cloud ones,
    // so a check can tell which source was used.
    void PutLocalSave() {
        f.store->Set("Currency", R"({"Money":5,"Diamond":1})");
        f.store->Set("Other", R"({"kosName":"Kos Lokal","FirstOpen":false})");
        f.store->Set("Rezar", R"({"PasarName":"Pasar Lokal"})");
    }
    GameInit& Boot() { return f.Boot(); }
    // The fixture's pointer is tested first, so this can be polled whether or not a bootstrap
    // object exists.
    bool Loaded() { return f.init && f.init->DataLoaded; }
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (auto& e : engine::Log::Captured()) out.push_back(e.text);
        return out;
    }

    griya::test::StateFixture f;
    std::vector<PopupDef> popups;
};

// Both sources hold a save, and the cloud must win for each record that is checked. Progress and
// messages are sampled along the way, because the end state no longer shows them.
TEST_F(Startup, FullCloudLoadWithProgressAndMessages) {
    PutCloudSave();
    PutLocalSave();
    auto& init = Boot();
    std::vector<float> progress;
    std::vector<std::string> labels;
    init.LogText = &engine::NewGameObject("Log")->AddComponent<engine::ui::Text>();
    const double start = engine::Time::time;
    // No real target is negative, so the first poll records the starting value. That makes 8
    // entries for seven records: the start and then 1/7 up to 7/7.
    float lastTarget = -1;
    ASSERT_TRUE(f.h.RunUntil([&] {
        if (f.splash->TargetProgress != lastTarget) progress.push_back(lastTarget = f.splash->TargetProgress);
        // A text is stored only when it differs from the last one, so a message that stays for
        // many frames gives one entry.
        if (init.LogText && (labels.empty() || labels.back() != init.LogText->text)) labels.push_back(init.LogText->text);
        return Loaded();
    }));
    // The pass waits one second after each record, so a complete load cannot take less than 7 s.
    EXPECT_GE(engine::Time::time - start, 7.0f) << "1 s after each of the seven records";
    ASSERT_EQ(progress.size(), 8u);
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(progress[static_cast<size_t>(i)], i / 7.0f, 1e-6);
    EXPECT_TRUE(f.splash->ProceedNextScene);
    EXPECT_TRUE(f.h.LogContains("Logged In!"));
    EXPECT_TRUE(f.h.LogContains("Loading Data"));
    EXPECT_TRUE(f.h.LogContains("Received Registration Token: "));
    EXPECT_FALSE(f.h.LogContains("local-0123")) << "the token's value stays out of the log";
    f.h.Step();
    EXPECT_EQ(init.LogText->text, "Berhasil Memuat Data.");
    for (const char* m : {"Memuat Data Lainnya . . .", "Data Lainnya Dimuat.", "Memuat Data Keuangan . . .",
                          "Data Keuangan Dimuat."})
        EXPECT_NE(std::find(labels.begin(), labels.end(), m), labels.end()) << m;

    // Every record holds its cloud text, decoded over the record; the UTF-8 name is whole.
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 123456789012);
    EXPECT_EQ(Instance::Get<OtherData>()->kosName, "Kos Awan");
    EXPECT_EQ(Instance::Get<PasarData>()->PasarName, "Pasar Awan");
    EXPECT_EQ(Instance::Get<UserData>()->PlayerName, "Sri \xC3\x89");
    EXPECT_EQ(Instance::Get<InventoryData>()->Items.at(0).Count, 2);
    EXPECT_EQ(Instance::Get<KavlingData>()->TotalIncome, 999u);
    // A player id was made and saved, and only User was committed.
    const std::string id = Instance::Get<UserData>()->UniqueID;
    // Stops the test on a wrong length, since the next line indexes six characters. The form is
    // two capitals, two digits, two capitals, as in "AB12CD".
    ASSERT_EQ(id.size(), 6u);
    EXPECT_TRUE(isupper(id[0]) && isupper(id[1]) && isdigit(id[2]) && isdigit(id[3]) && isupper(id[4]) && isupper(id[5]));
    // The double answers on the next frame, so a commit needs a few frames before it shows up in
    // the list.
    f.h.Step(3);
    EXPECT_EQ(f.games->committed, std::vector<std::string>{"User"});
    EXPECT_NE(f.games->Text("User").find("Sri \xC3\x89"), std::string::npos) << "UTF-8 reaches the snapshot whole";
    EXPECT_TRUE(popups.empty());
}

// A record that cannot be opened or read is a fault of the service, so nothing from the cloud is
// kept, not even records that were read before the fault. Each fault is tried at each of the seven
// positions.
TEST_F(Startup, FailureAtRecordKStopsThePassAndLoadsEverythingLocally) {
    // A snapshot that answers but does not read is no failure of the service: see
    // AnUnreadableSnapshotIsPassedOverForTheLocalRecord.
    enum class Fault { Open, Read, Unparsable };
    for (Fault fault : {Fault::Open, Fault::Read}) {
        for (size_t k = 0; k < kKeys.size(); ++k) {
            // Each round needs a run of its own, so it builds a new fixture and leaves the one of
            // the test class without a boot.
            griya::test::StateFixture g(RunMode::Phone);
            std::vector<PopupDef> shown;
            griya::state::PopupPresenter() = [&](const PopupDef& r) { shown.push_back(r); };
            // Money shows where the record came from: 42 is the cloud value and 7 the local one.
            g.games->Put("Currency", R"({"Money":42})");
            for (auto& key : kKeys)
                if (key != "Currency") g.games->Put(key, "{}");
            if (fault == Fault::Open) g.games->failOpen.insert(kKeys[k]);
            if (fault == Fault::Read) g.games->failRead.insert(kKeys[k]);
            if (fault == Fault::Unparsable) g.games->Put(kKeys[k], "{\"Money\": 12, \"cut");
            g.store->Set("Currency", R"({"Money":7})");
            g.store->Set("Other", R"({"FirstOpen":false})");
            auto& init = g.Boot();
            ASSERT_TRUE(g.h.RunUntil([&] { return !shown.empty(); }, 2000)) << k;
            // For example, a fault at "Currency", position 2, leaves three snapshots opened: the
            // two before it and the failed one.
            EXPECT_EQ(g.games->opened.size(), k + 1) << "the pass stops at the failed record";
            EXPECT_EQ(shown[0].title, "Gagal Terhubung");
            EXPECT_EQ(shown[0].confirmText, "Oke");
            EXPECT_FALSE(shown[0].onCancel) << "no cancel button";
            // With a fault at "User", position 4, the cloud's 42 had already been read, so this
            // also shows that the local load replaces values taken earlier in the pass.
            EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 7) << "all records come from the local store";
            // Nothing is saved until the popup is confirmed and 2 s have passed.
            const size_t writes = g.store->WriteLog().size();
            // Waiting alone must not finish the load. The pause is longer than the 2 s delay, so a
            // delay that started before the confirmation would be noticed.
            g.h.RunSeconds(5);
            EXPECT_FALSE(init.DataLoaded);
            EXPECT_EQ(g.store->WriteLog().size(), writes);
            shown[0].onConfirm();
            // 1.9 s and then 0.2 s put the two checks on either side of the 2 s delay.
            g.h.RunSeconds(1.9f);
            EXPECT_FALSE(init.DataLoaded);
            g.h.RunSeconds(0.2f);
            EXPECT_TRUE(init.DataLoaded);
            // The delayed save writes each of the seven records once.
            EXPECT_EQ(g.store->WriteLog().size(), writes + kKeys.size());
            g.h.Step(3);
            if (!(fault == Fault::Open && kKeys[k] == "Currency")) {  // that snapshot still cannot be opened
                EXPECT_NE(g.games->Text("Currency").find("\"Money\":7"), std::string::npos) << "the local save went to the cloud";
            }
            // The presenter refers to a list that ends with this round, so it is cleared before
            // the list goes.
            griya::state::PopupPresenter() = nullptr;
        }
    }
}

// The snapshot arrives but its text cannot be decoded. Unlike a service fault this affects one
// record: the pass goes on, no popup appears and the other records keep their cloud values.
TEST_F(Startup, AnUnreadableSnapshotIsPassedOverForTheLocalRecord) {
    for (size_t k = 0; k < kKeys.size(); ++k) {
        SCOPED_TRACE(kKeys[k]);
        griya::test::StateFixture g(RunMode::Phone);
        std::vector<PopupDef> shown;
        griya::state::PopupPresenter() = [&](const PopupDef& r) { shown.push_back(r); };
        g.games->Put("Currency", R"({"Money":42})");
        for (auto& key : kKeys)
            if (key != "Currency") g.games->Put(key, "{}");
        // The JSON breaks off inside a key, yet a money value stands before the break. When the
        // record is "Currency", that 12 must not be kept from the half-read text.
        g.games->Put(kKeys[k], "{\"Money\": 12, \"cut");
        g.store->Set("Currency", R"({"Money":7})");
        g.store->Set("Other", R"({"FirstOpen":false})");
        auto& init = g.Boot();
        ASSERT_TRUE(g.h.RunUntil([&] { return init.DataLoaded; }, 3000));
        EXPECT_TRUE(shown.empty()) << "the pass goes on without asking";
        for (auto& key : kKeys)
            EXPECT_NE(std::find(g.games->opened.begin(), g.games->opened.end(), key), g.games->opened.end())
                << key << ": every snapshot is read";
        // Only the round that damages "Currency" falls back to the local 7. The other six keep 42,
        // although a local value exists.
        EXPECT_EQ(Instance::Get<CurrencyData>()->Money, kKeys[k] == "Currency" ? 7 : 42);
        EXPECT_TRUE(g.h.LogContains("(" + kKeys[k] + ")")) << "the log names the record";
        griya::state::PopupPresenter() = nullptr;
    }
}

// An empty snapshot does not end the pass either: the two erased records come from the local store
// and the others stay as the cloud has them.
TEST_F(Startup, EmptySnapshotsTakeTheLocalRecordAndKeepTheCloudOnes) {
    // A new device: the cloud has a save, but two of its snapshots are empty.
    PutCloudSave();
    f.games->snapshots.erase("Kavling");
    f.games->snapshots.erase("Rezar");
    PutLocalSave();
    f.store->Set("Kavling", R"({"TotalIncome":5})");
    auto& init = Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }));
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 123456789012) << "good cloud data is kept";
    EXPECT_EQ(Instance::Get<OtherData>()->kosName, "Kos Awan");
    EXPECT_EQ(Instance::Get<PasarData>()->PasarName, "Pasar Lokal") << "an empty snapshot reads the local record";
    EXPECT_EQ(Instance::Get<KavlingData>()->TotalIncome, 5u);
    EXPECT_EQ(Instance::Get<UserData>()->UniqueID, "") << "no player id is made after an empty snapshot";
    f.h.Step(3);
    // All were saved, making the missing snapshots; the cloud records went back unchanged.
    for (auto& key : kKeys) EXPECT_TRUE(f.games->snapshots.count(key)) << key;
    // Checks that the saving at the end of a mixed load puts the cloud's money into both stores
    // and does not replace it with the local 5.
    EXPECT_NE(f.games->Text("Currency").find("123456789012"), std::string::npos);
    EXPECT_NE(f.store->Get("Currency").find("123456789012"), std::string::npos);
    // The record that was missing in the cloud is filled from the local one, so the next load
    // finds it there.
    EXPECT_NE(f.games->Text("Rezar").find("Pasar Lokal"), std::string::npos);
}

// Neither source holds anything, so the records keep their new-save values. This is an ordinary
// first start, so no label may speak of failure and no popup may appear.
TEST_F(Startup, FirstStartWithNothingAnywhere) {
    auto& init = Boot();
    // The label can only be attached after the boot, which creates the bootstrap object.
    init.LogText = &engine::NewGameObject("Log")->AddComponent<engine::ui::Text>();
    std::vector<std::string> labels;
    ASSERT_TRUE(f.h.RunUntil([&] {
        if (labels.empty() || labels.back() != init.LogText->text) labels.push_back(init.LogText->text);
        return init.DataLoaded;
    }));
    f.h.Step(3);
    EXPECT_EQ(init.LogText->text, "Membuat Data Baru . . .");
    for (const auto& l : labels) EXPECT_EQ(l.find("Gagal"), std::string::npos) << "a new game is no failure: " << l;
    // The money a new save starts with. The hook test below sees the same number before the saved
    // game is loaded.
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 750000);
    for (auto& key : kKeys) EXPECT_TRUE(f.games->snapshots.count(key)) << key;
    EXPECT_TRUE(popups.empty());
}

// The cloud has a save, but without sign-in it is never opened. The player is warned, and after
// the answer the local records are used.
TEST_F(Startup, NotSignedInWarnsThenSavesLocally) {
    // Set before the boot, because the silent sign-in is part of the start-up.
    f.signIn->silentResult = engine::platform::SignInStatus::Failed;
    PutCloudSave();
    PutLocalSave();
    auto& init = Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return !popups.empty(); }, 600));
    EXPECT_TRUE(f.h.LogContains("Loading Data"));
    EXPECT_FALSE(f.h.LogContains("Logged In!"));
    EXPECT_TRUE(f.games->opened.empty()) << "a cloud load without sign-in fails at once";
    // The progress goes straight to full although the popup still waits for an answer and the data
    // is not marked as loaded.
    EXPECT_FLOAT_EQ(f.splash->TargetProgress, 1.0f);
    popups[0].onClosed();  // closing counts as confirming
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }, 600));
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 5);
    EXPECT_NE(f.store->Get("Other").find("Kos Lokal"), std::string::npos);
    EXPECT_TRUE(f.games->committed.empty()) << "not signed in: nothing reaches the cloud";
}

// Starts signed out with local data, then signs in by hand and keeps that data. The sign-in loads
// scene 0 again, so the test also covers what happens to the second bootstrap object which that
// scene brings.
TEST_F(Startup, ManualSignInChoosesLocalOrCloudForOneSignIn) {
    f.signIn->silentResult = engine::platform::SignInStatus::Failed;
    f.h.runtime().Scenes().SetBuildList({"Boot", "Game"});
    // Stands in for the scene file. Each load of "Boot" makes a fresh splash and a second
    // bootstrap object, as a real reload of the first scene would.
    f.h.runtime().Scenes().SetLoader([this](engine::Scene& s) {
        if (s.name == "Boot") {
            // Scene 0 again: its bootstrap copy and splash.
            auto& rt = engine::Runtime::Current();
            rt.BeginBatch();
            engine::NewGameObject("Splash")->AddComponent<SplashScreenUI>();
            auto* copy = engine::NewGameObject("GameInit");
            copy->AddComponent<GooglePlayData>();
            // The copy brings a label of its own. The surviving bootstrap has to take it over,
            // since the label it had belongs to the scene that was left.
            copy->AddComponent<GameInit>().LogText = &engine::NewGameObject("Log2")->AddComponent<engine::ui::Text>();
            rt.EndBatch();
        }
        return true;
    });
    PutCloudSave();
    PutLocalSave();
    auto& init = Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return !popups.empty(); }, 600));
    popups[0].onConfirm();
    // The first load has to finish, so that the loaded flag is true before the manual sign-in
    // clears it.
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }, 600));
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 5);

    // "Data Lokal": sign in and copy the local records to the cloud.
    f.store->Set("Currency", R"({"Money":6})");
    f.signIn->manualResult = engine::platform::SignInStatus::Failed;
    // The argument is the choice of data: false keeps the local records, true takes the cloud
    // ones.
    init.ManualAuth(false);
    EXPECT_FALSE(init.DataLoaded) << "auto-save stops until the new load";
    ASSERT_TRUE(f.h.RunUntil([&] { return popups.size() == 2; }, 600));
    EXPECT_EQ(popups[1].title, "Gagal");
    EXPECT_EQ(popups[1].confirmText, "Ulangi");
    // The failed attempt is not repeated by itself; a second one needs the player's "Ulangi".
    EXPECT_EQ(f.signIn->manualCalls, 1);
    EXPECT_EQ(Instance::Get<GameInit>(), &init) << "the copy of scene 0 went, the first bootstrap stays";
    ASSERT_TRUE(init.LogText);
    EXPECT_EQ(init.LogText->gameObject().name, "Log2") << "the new label was handed over";
    // Changed before the popup is answered, because the answer starts the next attempt.
    f.signIn->manualResult = engine::platform::SignInStatus::Success;
    popups[1].onConfirm();  // "Ulangi"
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }, 600));
    EXPECT_TRUE(f.h.LogContains("SUCCESFULLY LOGGED IN!!"));
    // The store was set to 6 after the first load had read 5, and the cloud holds 123456789012.
    // Finding 6 shows that the record was read again, and from the local store.
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 6) << "local data kept";
    f.h.Step(3);
    EXPECT_NE(f.games->Text("Currency").find("\"Money\":6"), std::string::npos) << "and copied to the cloud";
    EXPECT_TRUE(init.useGoogleData) << "the choice lasted one sign-in";
    init.ManualAuth(true);  // already signed in: nothing happens
    EXPECT_TRUE(init.DataLoaded);
}

// Counts finished save rounds and not writes, because a round over unchanged records leaves the
// write log as it was.
TEST_F(Startup, AutoSaveHonoursTheInterval) {
    auto& init = Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }));
    struct Case {
        float interval;
        float seconds;
        int saves;
    };
    auto count = std::make_shared<int>(0);  // the listener outlives this body (the end of the run saves)
    int& saves = *count;
    GameData::OnAllDataSaved([count] { ++*count; });
    // The saves fall on full intervals: at 10 and 20 s within 25 s, at 60 and 120 s within 125 s,
    // and at 5, 10 and 15 s within 16 s.
    for (const Case& c : {Case{10.0f, 25.0f, 2}, Case{60.0f, 125.0f, 2}, Case{5.0f, 16.0f, 3}}) {
        Instance::Get<OtherData>()->DataSaveTime = c.interval;
        GameData::SaveAll();  // restart the count from a known point
        // The interval in the record applies to later rounds, while this sets the round that is
        // already running, so what is left of the previous case does not shift the first save.
        init.SaveTime = c.interval;
        // Both numbers are read after the SaveAll above, which itself counts as a round and writes
        // the changed interval.
        const int before = saves;
        const size_t writes = f.store->WriteLog().size();
        f.h.RunSeconds(c.seconds);
        EXPECT_EQ(saves - before, c.saves) << c.interval;
        EXPECT_EQ(f.store->WriteLog().size(), writes) << "nothing changed, so an auto-save writes nothing";
    }
}

// A save writes the local store in any case, and the cloud commit comes on top of it under
// conditions. The parts switch those conditions one after another on the same record.
TEST_F(Startup, CommitsSkipWhileInFlightOfflineOrSignedOutAndPlayedTimeGrowsPerKey) {
    auto& init = Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }));
    f.h.Step(3);
    // Drops the commits made by the load, so the list holds only what the following saves cause.
    f.games->committed.clear();
    auto* other = Instance::Get<OtherData>();
    other->CurrentDay += 1;
    other->Save();
    other->CurrentDay += 1;
    other->Save();  // same frame: the key is in flight
    f.h.Step(3);
    // Two saves lead to one commit: the second came before the double could answer the first, so
    // it was skipped and not queued.
    EXPECT_EQ(f.games->committed, std::vector<std::string>{"Other"});

    const double played = f.games->snapshots["Other"].meta.totalPlayedSeconds;
    // The played time should grow by about these 3 s. The upper limit of 3.5 is tight enough to
    // notice a value that also counts the time of the load.
    f.h.RunSeconds(3);
    other->CurrentDay += 1;
    other->Save();
    f.h.Step(3);
    const double grown = f.games->snapshots["Other"].meta.totalPlayedSeconds - played;
    EXPECT_GT(grown, 2.9);
    EXPECT_LT(grown, 3.5) << "the time since this key's last commit, not since the run began";
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // description begins with "Save ".
    EXPECT_EQ(f.games->snapshots["Other"].meta.description.rfind("Save ", 0), 0u);

    f.games->committed.clear();
    engine::platform::Platform::Current().reachability->SetReachable(false);
    other->CurrentDay += 1;
    other->Save();
    f.h.Step(3);
    // The connection is restored before the sign-out, so the second save is stopped by the missing
    // sign-in alone.
    engine::platform::Platform::Current().reachability->SetReachable(true);
    f.signIn->authenticated = false;
    other->CurrentDay += 1;
    other->Save();
    f.h.Step(3);
    EXPECT_TRUE(f.games->committed.empty());
    EXPECT_NE(f.store->Get("Other"), "") << "the local store is written in any case";
}

// The development run reads the local store inside the boot itself, so the money is checked
// without stepping a frame.
TEST_F(Startup, DevelopmentRunLoadsAtOnceWithoutCloudOrAutoSave) {
    griya::test::StateFixture g(RunMode::Development);
    g.store->Set("Currency", R"({"Money":11})");
    auto& init = g.Boot();
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 11);
    EXPECT_TRUE(g.splash->ProceedNextScene);
    const size_t writes = g.store->WriteLog().size();
    g.h.RunSeconds(30);
    EXPECT_EQ(g.store->WriteLog().size(), writes) << "no auto-save in the development run";
    EXPECT_EQ(g.signIn->silentCalls, 0);
    EXPECT_TRUE(g.games->opened.empty());
    // The flag stays false although the records are loaded, so in this run it does not tell
    // whether the data is there.
    EXPECT_FALSE(init.DataLoaded);
}

// The bootstrap is destroyed while the records still hold new-save values. A save at that moment
// would replace the player's 5 with them, so destruction must not write before the load has ended.
TEST_F(Startup, DestroyedBeforeLoadingEndsSavesNothing) {
    PutLocalSave();
    f.signIn->silentResult = engine::platform::SignInStatus::Failed;
    auto& init = Boot();
    f.h.Step(5);
    // Makes sure that five frames really leave the load unfinished; otherwise the checks below
    // would prove nothing.
    ASSERT_FALSE(init.DataLoaded);
    const size_t writes = f.store->WriteLog().size();
    engine::Runtime::Current().DestroyImmediate(&init.gameObject());
    EXPECT_EQ(f.store->WriteLog().size(), writes) << "new-save values never overwrite an unread save";
    EXPECT_NE(f.store->Get("Currency").find("\"Money\":5"), std::string::npos);
}

TEST_F(Startup, GameStartInitRunsOnce) {
    auto& init = Boot();
    auto* scene = engine::NewGameObject("GameScene");
    // The component starts with the next step, finds the bootstrap object and marks the game start
    // as done.
    scene->AddComponent<GameInit2>();
    f.h.Step();
    EXPECT_TRUE(init.GameStartInitialized);
}

// What the registered hooks saw, in the order they ran.
std::vector<std::string>& HookLog() {
    // A static inside the function is built on first use, so a hook can log no matter in which
    // order the globals are initialised. The list is shared by the whole program and grows with
    // each boot, so a test clears it first.
    static std::vector<std::string> log;
    return log;
}

}  // namespace

// Registered as a subsystem would, out of order, to show that the order field decides.
GRIYA_STARTUP_HOOK(GameSceneStarted, 0, "test scene", [] { HookLog().push_back("scene"); });
// Registered before the hook with order 10 but expected after it, so the order number decides and
// not the place in the file.
GRIYA_STARTUP_HOOK(RecordsMade, 20, "test late", [] { HookLog().push_back("late"); });
// Logs the money it sees, which tells at what moment the hook ran: 750000 before the saved game is
// read, 11 after.
GRIYA_STARTUP_HOOK(RecordsMade, 10, "test records", [] {
    // The records exist, the saved game is not loaded yet.
    HookLog().push_back("records money " + std::to_string(Instance::Get<CurrencyData>()->Money));
});

namespace {

// The stored 11 is in the record after the boot, but the hook saw 750000, so the hooks of that
// phase ran before the load. The entry "scene" is missing until the component of the game scene
// starts.
TEST(StartupHooks, RunInTheirPhaseByOrderBeforeLoadingAndOnceTheSceneStarts) {
    griya::test::StateFixture g(RunMode::Development);
    g.store->Set("Currency", R"({"Money":11})");
    HookLog().clear();
    g.Boot();
    EXPECT_EQ(Instance::Get<CurrencyData>()->Money, 11);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"records money 750000", "late"}));
    engine::NewGameObject("GameScene")->AddComponent<GameInit2>();
    g.h.Step();
    // A second frame gives the scene hook the chance to run again, which it must not do.
    g.h.Step();
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"records money 750000", "late", "scene"})) << "once";
}

}  // namespace

#include "state/startup/MissionProgress.h"

namespace {

// The two prefixes tell whether the subject is a tag or a key. A last part made of digits is the
// count, and anything else stays in the subject with its underscores: "Bed_Default_12" gives
// "Bed_Default" and 12, while "Kasur_Besar" stays whole without a count.
TEST(MissionProgressTags, SubjectAndCountFromTheTag) {
    struct Case {
        const char* tag;
        bool parsed, byTag;
        const char* subject;
        bool hasCount;
        int count;
    };
    const Case cases[] = {
        {"PlayerHasTag_Kasur_3", true, true, "Kasur", true, 3},
        {"PlayerHasTag_Kasur_Besar", true, true, "Kasur_Besar", false, 0},
        {"PlayerHas_Bed_Default", true, false, "Bed_Default", false, 0},
        {"PlayerHas_Bed_Default_12", true, false, "Bed_Default", true, 12},
        {"PlayerHas_Kunci", true, false, "Kunci", false, 0},
        {"Room_Build_3", false, false, "", false, 0},
    };
    for (const auto& c : cases) {
        griya::state::PlayerHasTag t;
        ASSERT_EQ(griya::state::ParsePlayerHasTag(c.tag, t), c.parsed) << c.tag;
        // A tag with another prefix is refused, and the fields are then not looked at.
        if (!c.parsed) continue;
        EXPECT_EQ(t.byTag, c.byTag) << c.tag;
        EXPECT_EQ(t.subject, c.subject) << c.tag;
        EXPECT_EQ(t.hasCount, c.hasCount) << c.tag;
        EXPECT_EQ(t.count, c.count) << c.tag;
    }
}

}  // namespace

namespace {

// A failure run lasts from the first refused save to the next one that works. The player is told
// once in that time, while each call of SaveAll still returns false.
TEST_F(Startup, AFailingStoreIsToldOncePerFailureRunAndTheRunRemembersIt) {
    auto& init = Boot();
    ASSERT_TRUE(f.h.RunUntil([&] { return init.DataLoaded; }));
    EXPECT_FALSE(GameInit::SaveFailedThisRun());
    // Counts by title, so other popups do not affect the result.
    auto count = [&] {
        return std::count_if(popups.begin(), popups.end(), [](const Solvane::UI::PopupDef& r) { return r.title == "Gagal Menyimpan"; });
    };
    auto* currency = Instance::Get<CurrencyData>();
    f.store->SetFailing(true);
    for (int i = 0; i < 5; ++i) {
        // An unchanged record is not written and so could not fail, which is why each round
        // changes the money first.
        currency->Money += 1;
        EXPECT_FALSE(GameData::SaveAll());
        f.h.RunSeconds(12);  // auto-saves fail too
    }
    EXPECT_EQ(count(), 1) << "one message for the whole failure run";
    EXPECT_TRUE(GameInit::SaveFailedThisRun());
    f.store->SetFailing(false);
    // With the store working again, this save writes the money including the five earlier steps,
    // so nothing from the failed rounds is lost.
    currency->Money += 1;
    EXPECT_TRUE(GameData::SaveAll());
    EXPECT_NE(f.store->Get("Currency").find(std::to_string(currency->Money)), std::string::npos)
        << "the next save that works writes what failed";
    f.store->SetFailing(true);
    currency->Money += 1;
    GameData::SaveAll();
    // The save that worked ended the first failure run, so the next refusal is reported again and
    // the count goes from 1 to 2.
    EXPECT_EQ(count(), 2) << "a new failure run is told again";
    // The store accepts writes again before the fixture is torn down, because the end of the run
    // saves as well.
    f.store->SetFailing(false);
}

}  // namespace
