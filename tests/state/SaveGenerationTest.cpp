// One save is one generation, whatever moment the process dies at; and the start-up over a
// data folder that was damaged, or that another game holds. The game runs in this process
// over a real data folder (SQLite store, snapshot folder); a "kill" stops every write from
// a chosen file-changing call on, as a dead process would, and the next start reads what
// reached the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/Platform.h"
#include "state/data/GameEvent.h"
#include "state/startup/CoreHooks.h"
#include "state/startup/GameInit.h"
#include "state/startup/Startup.h"
#include "tests/state/PlayScenes.h"

namespace fs = std::filesystem;
using namespace Solvane::Data;

namespace {

const std::vector<std::string> kChecked = {"Rezar", "Inventory", "Currency", "User", "Other", "Kavling"};

// Counts the calls that change files; from call `killAt` on (1-based), nothing is written
// and nothing answers: the process is gone.
struct Killer {
    int killAt = 0;  // 0: never
    int calls = 0;
    bool dead = false;
    bool Pass() {
        if (dead) return false;
        ++calls;
        if (killAt > 0 && calls >= killAt) dead = true;
        return !dead;
    }
};

class KillableStore final : public engine::data::KeyValueStore {
public:
    KillableStore(std::shared_ptr<engine::data::KeyValueStore> inner, Killer& killer)
        : inner_(std::move(inner)), killer_(killer) {}
    bool Has(std::string_view key) override { return inner_->Has(key); }
    std::string Get(std::string_view key) override { return inner_->Get(key); }
    bool Set(std::string_view key, std::string_view value) override {
        return !killer_.Pass() || inner_->Set(key, value);
    }
    bool Remove(std::string_view key) override { return !killer_.Pass() || inner_->Remove(key); }
    bool SetMany(std::span<const engine::data::KeyValue> entries) override {
        return !killer_.Pass() || inner_->SetMany(entries);
    }

private:
    std::shared_ptr<engine::data::KeyValueStore> inner_;
    Killer& killer_;
};

class KillableGames final : public engine::platform::ISavedGames {
public:
    KillableGames(std::shared_ptr<engine::platform::ISavedGames> inner, Killer& killer)
        : inner_(std::move(inner)), killer_(killer) {}
    void Open(const std::string& name, engine::platform::DataSource source,
              engine::platform::ConflictResolution strategy, OpenCallback done) override {
        if (killer_.dead) return;
        inner_->Open(name, source, strategy, std::move(done));
    }
    void Read(const engine::platform::SnapshotMetadata& snapshot, ReadCallback done) override {
        if (killer_.dead) return;
        inner_->Read(snapshot, std::move(done));
    }
    void Commit(const engine::platform::SnapshotMetadata& snapshot, const engine::platform::SnapshotMetadataChange& change,
                engine::platform::Bytes bytes, CommitCallback done) override {
        if (!killer_.Pass()) return;
        inner_->Commit(snapshot, change, std::move(bytes), std::move(done));
    }
    void Flush() override {
        if (!killer_.dead) inner_->Flush();
    }

private:
    std::shared_ptr<engine::platform::ISavedGames> inner_;
    Killer& killer_;
};

class SaveGenerations : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetMuted(true);
        dir = fs::temp_directory_path() / ("griya-generations-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        engine::Log::SetMuted(false);
        fs::remove_all(dir);
    }

    // One run of the game: start-up over the folder (the store and the snapshots wrapped
    // by the killer when given), loaded into the gameplay scene, then `play`.
    template <class Play>
    bool Run(Killer* killer, Play play, std::string* error = nullptr) {
        bool loaded = false;
        {
            engine::Runtime runtime;  // a fresh run: registry, events and store of its own
            griya::state::PopupPresenter() = [this](const Solvane::UI::PopupDef& r) { popups.push_back(r.title); };
            std::string why;
            if (!griya::test::StartPlayRun(dir.string(), &why)) {
                if (error) *error = why;
                return false;
            }
            if (killer) {
                GameInit::Store() = std::make_shared<KillableStore>(GameInit::Store(), *killer);
                auto& p = engine::platform::Platform::Current();
                p.savedGames = std::make_shared<KillableGames>(p.savedGames, *killer);
            }
            griya::test::LoadPlayScenes(runtime);
            loaded = griya::test::RunUntilLoaded(runtime, 20000);
            if (loaded) play(runtime);
        }  // the end of the run saves every record
        griya::test::EndPlayRun();
        return loaded;
    }
    // The step each checked record holds after a start.
    std::map<std::string, int> Steps() {
        std::map<std::string, int> steps;
        EXPECT_TRUE(Run(nullptr, [&](engine::Runtime&) {
            for (auto& key : kChecked) steps[key] = griya::test::StepOf(key);
        }));
        return steps;
    }
    static std::set<int> Distinct(const std::map<std::string, int>& steps) {
        std::set<int> out;
        for (auto& [key, k] : steps) out.insert(k);
        return out;
    }

    fs::path dir;
    std::vector<std::string> popups;
};

TEST_F(SaveGenerations, AKillAtAnyWriteOfOneSaveAllLeavesThePreviousOrTheNewSave) {
    // How many file-changing calls one SaveAll of changed records makes.
    int callsOfOneSave = 0;
    {
        Killer counter;
        ASSERT_TRUE(Run(&counter, [&](engine::Runtime&) {
            griya::test::PlayStep(1);
            GameData::SaveAll();
            counter.calls = 0;
            {
                GameData::SaveGroup group;
                griya::test::PlayStep(2);
                GameData::SaveAll();
            }
            callsOfOneSave = counter.calls;
        }));
        fs::remove_all(dir);
    }
    // The store's one transaction and a commit per changed record (MissionData stays as it was).
    ASSERT_EQ(callsOfOneSave, 7);

    for (int killAt = 1; killAt <= callsOfOneSave + 1; ++killAt) {
        SCOPED_TRACE("killed at write call " + std::to_string(killAt));
        fs::remove_all(dir);
        ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
            griya::test::PlayStep(1);
            GameData::SaveAll();
        }));
        Killer killer;
        ASSERT_TRUE(Run(&killer, [&](engine::Runtime&) {
            killer.calls = 0;
            killer.killAt = killAt;
            GameData::SaveGroup group;
            griya::test::PlayStep(2);
            GameData::SaveAll();
        }));
        auto steps = Steps();
        auto seen = Distinct(steps);
        ASSERT_EQ(seen.size(), 1u) << "a start mixes two saves";
        const int step = *seen.begin();
        EXPECT_TRUE(step == 1 || step == 2) << step;
        if (killAt > callsOfOneSave) {
            EXPECT_EQ(step, 2) << "a save that finished is never lost";
        }
        // The cloud copy is whole again after that start's saves: the next start agrees.
        EXPECT_EQ(Distinct(Steps()), std::set<int>{step});
    }
}

TEST_F(SaveGenerations, AnIdleAutoSaveWritesNothing) {
    Killer counter;
    ASSERT_TRUE(Run(&counter, [&](engine::Runtime& runtime) {
        griya::test::PlayStep(1);
        GameData::SaveAll();
        counter.calls = 0;
        for (int i = 0; i < 60 * 30; ++i) runtime.Step(1.0f / 60.0f);  // 30 s: several auto-saves
        EXPECT_EQ(counter.calls, 0);
    }));
}

TEST_F(SaveGenerations, ASecondGameOnTheSameFolderIsRefusedAndWritesNothing) {
    ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
        griya::test::PlayStep(3);
        GameData::SaveAll();
    }));
    std::map<std::string, std::string> before;
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (auto& e : fs::recursive_directory_iterator(dir)) {
            std::string text;
            if (e.is_regular_file()) engine::platform::ReadWholeFile(e.path(), text);
            files[e.path().string()] = text;
        }
        return files;
    };
    std::string error;
    ASSERT_TRUE(Run(nullptr, [&](engine::Runtime&) {
        before = snapshot();
        griya::state::StartupOptions second;
        second.dataDir = dir;
        second.handleSignals = false;
        // The running game holds the folder; another start on it is refused (this process
        // stands in for the second game: the lock belongs to each opening of the folder).
        std::string why;
        EXPECT_FALSE(griya::state::ConfigureStartup(second, &why));
        error = why;
        EXPECT_TRUE(snapshot() == before) << "the refused start changed a file";
    }));
    EXPECT_NE(error.find("in use by another running game"), std::string::npos) << error;
}

// What a start over a damaged save does: what starts, what the player reads, what is kept.
TEST_F(SaveGenerations, DamagedStoreIsSetAsideAndRestoredFromTheCloudCopy) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& db);
        bool cloud;  // a cloud copy to restore from
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 3); }, true},
        {"bad header",
         [](const fs::path& db) {
             std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
             f.write("this is no db...", 16);
         },
         true},
        {"damaged pages",
         [](const fs::path& db) {
             std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(16384);  // the whole second page: the table's root
             const std::string junk(16384, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         },
         true},
        {"bad header, no cloud copy",
         [](const fs::path& db) {
             std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
             f.write("this is no db...", 16);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        popups.clear();
        ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
            griya::test::PlayStep(4);
            GameData::SaveAll();
        }));
        const fs::path db = dir / "griya.db";
        ASSERT_TRUE(fs::exists(db));
        ASSERT_FALSE(fs::exists(dir / "griya.db-wal") && fs::file_size(dir / "griya.db-wal") > 0);
        if (!c.cloud) fs::remove_all(dir / "snapshots");
        c.damage(db);
        std::string damagedText;
        engine::platform::ReadWholeFile(db, damagedText);

        std::string error;
        std::map<std::string, int> steps;
        const bool started = Run(
            nullptr,
            [&](engine::Runtime&) {
                for (auto& key : kChecked) steps[key] = griya::test::StepOf(key);
            },
            &error);
        if (!c.cloud) {
            EXPECT_FALSE(started);
            EXPECT_NE(error.find("cannot open the saved game"), std::string::npos) << error;
            std::string now;
            engine::platform::ReadWholeFile(db, now);
            EXPECT_EQ(now, damagedText) << "without a copy to restore from, the file stays as it is";
            continue;
        }
        ASSERT_TRUE(started) << error;
        EXPECT_EQ(Distinct(steps), std::set<int>{4}) << "every record comes back from the cloud copy";
        EXPECT_NE(std::find(popups.begin(), popups.end(), "Data Dipulihkan"), popups.end());
        // The damaged file is kept beside the new store, byte for byte.
        bool kept = false;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("griya.db.damaged-", 0) != 0) continue;
            if (e.path().filename().string().find("-wal") != std::string::npos) continue;
            std::string text;
            engine::platform::ReadWholeFile(e.path(), text);
            kept = kept || text == damagedText;
        }
        EXPECT_TRUE(kept);
        // The new store holds the save: a start without the cloud copy finds it.
        fs::remove_all(dir / "snapshots");
        EXPECT_EQ(Distinct(Steps()), std::set<int>{4});
    }
}

TEST_F(SaveGenerations, DamagedSnapshotIsSetAsideAndTheRecordComesFromTheStore) {
    ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
        griya::test::PlayStep(5);
        GameData::SaveAll();
    }));
    for (const char* damage : {"garbage", "empty", "cut"}) {
        SCOPED_TRACE(damage);
        const fs::path snap = dir / "snapshots" / "Currency.snap";
        std::string whole;
        engine::platform::ReadWholeFile(snap, whole);
        std::string bad = std::string(damage) == "garbage" ? std::string(5000, '\x01')
                          : std::string(damage) == "empty" ? std::string()
                                                           : whole.substr(0, whole.size() / 2);
        std::ofstream(snap, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_EQ(Distinct(Steps()), std::set<int>{5});
        // The next save made the snapshot whole; the bad file is kept aside.
        std::string now;
        engine::platform::ReadWholeFile(snap, now);
        engine::platform::SnapshotMetadataChange meta;
        engine::platform::Bytes bytes;
        EXPECT_TRUE(engine::platform::LocalSavedGames::DecodeFile(now, meta, bytes));
    }
    size_t aside = 0;
    for (auto& e : fs::directory_iterator(dir / "snapshots" / "aside")) aside += e.path().filename().string().rfind("Currency.damaged-", 0) == 0;
    EXPECT_EQ(aside, 3u);
}

}  // namespace
