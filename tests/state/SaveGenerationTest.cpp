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

#include "business/sitelink/SiteBusinessLink.h"
#include "business/warung/Warung.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/SqliteStore.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/Platform.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KostClock.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/GameEvent.h"
#include "state/data/OtherData.h"
#include "state/startup/CoreHooks.h"
#include "state/startup/GameInit.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/Startup.h"
#include "tenants/npc/NpcTenantWarung.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "tests/site/SiteFixture.h"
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
    bool countStamps = false;  // the save generations beside the store count as a call too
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
            griya::state::PopupPresenter() = [this](const Solvane::UI::PopupDef& r) {
                popups.push_back(r.title);
                if (confirmPopups && r.onConfirm) r.onConfirm();
            };
            std::string why;
            if (!griya::test::StartPlayRun(dir.string(), &why)) {
                if (error) *error = why;
                return false;
            }
            if (killer) {
                GameInit::Store() = std::make_shared<KillableStore>(GameInit::Store(), *killer);
                auto& p = engine::platform::Platform::Current();
                p.savedGames = std::make_shared<KillableGames>(p.savedGames, *killer);
                auto stamps = GooglePlayData::Stamps->Write;
                GooglePlayData::Stamps->Write = [stamps, killer](const GooglePlayData::Generations& g) {
                    if (killer->countStamps ? !killer->Pass() : killer->dead) return true;
                    return stamps(g);
                };
            }
            if (contentScenes) {
                engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
                engine::content::InstallSceneLoader(runtime);
                runtime.Scenes().LoadSceneNow("Boot");
            } else {
                griya::test::LoadPlayScenes(runtime);
            }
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
    bool confirmPopups = false;  // the player answers every popup at once
    bool contentScenes = false;  // the game's own scenes from the content, not the code-built ones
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
        // The running game's own worker may still be removing versions its start replaced.
        auto* local =
            dynamic_cast<engine::platform::LocalSavedGames*>(engine::platform::Platform::Current().savedGames.get());
        ASSERT_NE(local, nullptr);
        local->WaitForSync();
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

// The site in the running gameplay scene, built from its prefab as a scene load builds it,
// with the clock running a game day a minute.
KavlingManager& BuildSite(engine::Runtime& runtime) {
    KostClock::HourlySpeed = [] { return 2.5f; };
    KostClock::IsActive = [] { return true; };
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get("Site"));
    runtime.Step(1.0f / 60.0f);
    return *KavlingManager::Main();
}

// What the records of a start say of one event: the money and what it paid for.
struct EventState {
    int64_t money = 0;
    uint64_t income = 0;
    bool occupied = false;  // room A1
    bool plotB = false;     // a second plot bought
};

EventState StateNow() {
    EventState s;
    s.money = Instance::Get<CurrencyData>()->Money;
    auto* site = Instance::Get<KavlingData>();
    s.income = site->TotalIncome;
    s.plotB = site->Kavlings.size() > 1;
    for (auto& plot : site->Kavlings) {
        if (plot.Block == "A" && !plot.Kosts.empty()) s.occupied = plot.Kosts[0].Occupied;
    }
    return s;
}

// A stop at any file-changing call of an event that moves money and another record (the
// store, the save generations beside it, each snapshot) leaves a start that sees both or
// neither: a rent is never paid twice, a plot never bought for nothing.
TEST_F(SaveGenerations, AKillAtAnyWriteOfAPayoutOrAPurchaseLeavesMoneyAndRecordsAgreeing) {
    struct Case {
        const char* what;
        void (*before)(KavlingManager&);  // made and saved before the kill is armed
        void (*event)(KavlingManager&);
        bool (*agree)(const EventState& was, const EventState& now);
        int calls;  // one store transaction, its generations, and one snapshot per changed record
    };
    const Case cases[] = {
        {"rent payout",
         [](KavlingManager& m) {
             auto* go = engine::NewGameObject("Tenant");
             auto& t = go->AddComponent<griya::test::TenantStandIn>();
             t.data.Name = "Budi";
             ASSERT_TRUE(m.GetKost("A1")->StartRent({&t}, 1.0f));
         },
         [](KavlingManager& m) { m.GetKost("A1")->CountRent(61.0f); },
         [](const EventState& was, const EventState& now) {
             const bool paid = now.money > was.money;
             return now.occupied == !paid && (now.money - was.money) == static_cast<int64_t>(now.income - was.income) &&
                    (!paid || now.income > was.income);
         },
         4},  // money and the site
        {"plot purchase", [](KavlingManager&) {},
         [](KavlingManager& m) {
             ASSERT_EQ(m.ExecuteUnlockKavling(m.Kavlings[1].get()), KavlingManager::UnlockRefusal::None);
         },
         [](const EventState& was, const EventState& now) {
             return now.plotB == (now.money < was.money) && (now.plotB || now.money == was.money);
         },
         5},  // money, the site and the plot's counter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // How many file-changing calls the event makes.
        int calls = 0;
        {
            fs::remove_all(dir);
            Killer counter;
            counter.countStamps = true;
            ASSERT_TRUE(Run(&counter, [&](engine::Runtime& runtime) {
                KavlingManager& m = BuildSite(runtime);
                Money::Set(5000000);
                c.before(m);
                GameData::SaveAll();
                counter.calls = 0;
                c.event(m);
                calls = counter.calls;
            }));
        }
        EXPECT_EQ(calls, c.calls);
        for (int killAt = 1; killAt <= calls + 1; ++killAt) {
            SCOPED_TRACE("killed at write call " + std::to_string(killAt));
            fs::remove_all(dir);
            EventState was;
            Killer killer;
            killer.countStamps = true;
            ASSERT_TRUE(Run(&killer, [&](engine::Runtime& runtime) {
                KavlingManager& m = BuildSite(runtime);
                Money::Set(5000000);
                c.before(m);
                GameData::SaveAll();
                was = StateNow();
                killer.calls = 0;
                killer.killAt = killAt;
                c.event(m);
            }));
            EventState now;
            ASSERT_TRUE(Run(nullptr, [&](engine::Runtime&) { now = StateNow(); }));
            EXPECT_TRUE(c.agree(was, now))
                << "money " << was.money << " -> " << now.money << ", income " << was.income << " -> " << now.income
                << ", A1 let " << now.occupied << ", plot B " << now.plotB;
            if (killAt > calls) {
                EXPECT_NE(now.money, was.money) << "an event that finished is never lost";
            }
        }
    }
}

// The stall sale through the whole gameplay scene: the site, its stalls and the tenants as
// the content places them. A tenant waits at the first stall's front for an iced tea, one
// portion is ready, and the player serves it; killed at each file call of that sale, the
// next start finds the portion and its price both gone from the records or both kept.
TEST_F(SaveGenerations, AKillAtAnyWriteOfAStallSaleInTheGameSceneLeavesMoneyAndStockAgreeing) {
    contentScenes = true;
    struct Sale {
        int64_t money = 0;
        int stock = -1;  // iced tea portions in the first stall's record
    };
    auto saleNow = [] {
        Sale s;
        s.money = Instance::Get<CurrencyData>()->Money;
        auto* site = Instance::Get<KavlingData>();
        if (!site->Warung.empty())
            for (const auto& st : site->Warung[0].Stocks)
                if (st.RecipeKey == "EsTeh") s.stock = st.Stock;
        return s;
    };
    int price = 0;
    auto Fault = [](const char* why) -> Warung* {
        ADD_FAILURE() << why;
        return nullptr;
    };
    // Ready for the sale and saved: one portion cooked, the tenant waiting with his order.
    auto prepare = [&](engine::Runtime& runtime) -> Warung* {
        for (int i = 0; i < 5; ++i) runtime.Step(1.0f / 60.0f);  // the scene has started and bound its parts
        auto* link = runtime.FindObjectOfType<SiteBusinessLink>();
        if (!link || !link->Bound() || link->Warungs.empty()) return Fault("no stalls bound in the scene");
        Warung* stall = link->Warungs[0].get();
        Money::Set(5000000);
        if (!stall->TryCookFood("EsTeh")) return Fault("the stall does not cook");
        for (int i = 0; i < 600 && stall->StockOf("EsTeh") == 0; ++i) runtime.Step(1.0f / 20.0f);
        if (stall->StockOf("EsTeh") != 1) return Fault("no portion cooked");
        auto* spawner = runtime.FindObjectOfType<SpawnerTenantManager>();
        if (!spawner) return Fault("no tenant spawner");
        spawner->SpawnTenant(false);
        runtime.Step(1.0f / 60.0f);
        Tenant* buyer = nullptr;
        for (auto* t : runtime.FindObjectsOfType<Tenant>()) buyer = t;
        if (!buyer || !buyer->agent || !buyer->npcTenantWarung) return Fault("no tenant came");
        buyer->npcTenantWarung->recipePesanan = "EsTeh";
        stall->warungNgantriManager->AddAgentToList(buyer->agent.get());
        price = stall->FindStock("EsTeh")->recipe->sellPrice;
        GameData::SaveAll();
        return stall;
    };
    int calls = 0;
    {
        fs::remove_all(dir);
        Killer counter;
        counter.countStamps = true;
        ASSERT_TRUE(Run(&counter, [&](engine::Runtime& runtime) {
            Warung* stall = prepare(runtime);
            ASSERT_TRUE(stall);
            ASSERT_EQ(stall->StockOf("EsTeh"), 1);
            counter.calls = 0;
            ASSERT_TRUE(stall->BerikanMakananKeNpc("EsTeh"));
            calls = counter.calls;
        }));
    }
    EXPECT_GT(price, 0);
    // The sale's one store transaction, its generations, and the snapshots of its two records.
    EXPECT_EQ(calls, 4);
    for (int killAt = 1; killAt <= calls + 1; ++killAt) {
        SCOPED_TRACE("killed at write call " + std::to_string(killAt));
        fs::remove_all(dir);
        Sale was;
        Killer killer;
        killer.countStamps = true;
        ASSERT_TRUE(Run(&killer, [&](engine::Runtime& runtime) {
            Warung* stall = prepare(runtime);
            ASSERT_TRUE(stall);
            was = saleNow();
            killer.calls = 0;
            killer.killAt = killAt;
            stall->BerikanMakananKeNpc("EsTeh");
        }));
        ASSERT_EQ(was.stock, 1);
        Sale now;
        ASSERT_TRUE(Run(nullptr, [&](engine::Runtime&) { now = saleNow(); }));
        const bool sold = now.stock == was.stock - 1;
        EXPECT_TRUE(sold ? now.money == was.money + price : (now.stock == was.stock && now.money == was.money))
            << "money " << was.money << " -> " << now.money << ", iced tea " << was.stock << " -> " << now.stock;
        if (killAt > calls) {
            EXPECT_TRUE(sold) << "a sale that finished is never lost";
        }
    }
}

const std::vector<std::string> kAllKeys = {"Rezar", "Inventory", "Currency", "MissionData", "User", "Other", "Kavling"};

// Replaces the content of a snapshot file, keeping its header (generations included).
void PutSnapshotText(const fs::path& snap, const std::string& text) {
    std::string whole;
    ASSERT_TRUE(engine::platform::ReadWholeFile(snap, whole)) << snap;
    engine::platform::SnapshotMetadataChange meta;
    engine::platform::Bytes bytes;
    ASSERT_TRUE(engine::platform::LocalSavedGames::DecodeFile(whole, meta, bytes)) << snap;
    std::ofstream(snap, std::ios::binary | std::ios::trunc)
        << engine::platform::LocalSavedGames::EncodeFile(meta, engine::platform::Bytes(text.begin(), text.end()));
}

std::string StoredText(const fs::path& dir, const std::string& key) {
    engine::data::SqliteStore store;
    EXPECT_TRUE(store.OpenInFolder(dir)) << store.LastError();
    return store.Has(key) ? store.Get(key) : std::string("<none>");
}

void SetStoredText(const fs::path& dir, const std::string& key, const std::string& text) {
    engine::data::SqliteStore store;
    ASSERT_TRUE(store.OpenInFolder(dir)) << store.LastError();
    ASSERT_TRUE(store.Set(key, text));
}

// The texts of the snapshot files kept aside for a key whose names hold `why`.
std::vector<std::string> AsideTexts(const fs::path& dir, const std::string& key, const std::string& why) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir / "snapshots" / "aside", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(key + "." + why, 0) != 0) continue;
        std::string whole;
        engine::platform::ReadWholeFile(e.path(), whole);
        engine::platform::SnapshotMetadataChange meta;
        engine::platform::Bytes bytes;
        out.push_back(engine::platform::LocalSavedGames::DecodeFile(whole, meta, bytes)
                          ? std::string(bytes.begin(), bytes.end())
                          : whole);
    }
    return out;
}

// A bad save text of any record, in the cloud copy alone or in both copies: the start
// reaches the gameplay scene, takes the record from the copy that reads (or starts it
// anew when none does), keeps every bad text, loses nothing else and names the record.
TEST_F(SaveGenerations, ABadTextOfAnyRecordIsKeptAsideAndTheGameGoesOn) {
    const std::map<std::string, std::string> outOfRange = {
        {"Rezar", R"({"MoneyNormalized":1e39})"},
        {"Inventory", R"({"Items":[{"Key":"x","Data":"","Count":1e39}]})"},
        {"Currency", R"({"Money":1e39,"Diamond":3})"},
        {"MissionData", R"({"CurrentMissions":[{"Progress":1e39}]})"},
        {"User", R"({"PurchasedBundles":[{"bundleKey":"b","purchaseCount":1e39}]})"},
        {"Other", R"({"SoundVolume":1e39})"},
        {"Kavling", R"({"TotalIncome":-1})"},
    };
    struct Kind {
        const char* what;
        std::string (*text)(const std::string& good, const std::string& outOfRange);
    };
    const Kind kinds[] = {
        {"not JSON", [](const std::string&, const std::string&) { return std::string("Kos Zad Evav, hari ke-6"); }},
        {"wrong type", [](const std::string&, const std::string&) { return std::string("[1,2,3]"); }},
        {"out of range", [](const std::string&, const std::string& bad) { return bad; }},
        {"cut short", [](const std::string& good, const std::string&) { return good.substr(0, good.size() / 2); }},
        {"nested past the limit",
         [](const std::string&, const std::string&) {
             return "{\"Deep\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
         }},
        {"empty", [](const std::string&, const std::string&) { return std::string(); }},
    };
    ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
        griya::test::PlayStep(6);
        GameData::SaveAll();
    }));
    const fs::path saved = dir.string() + "-saved";
    fs::remove_all(saved);
    fs::copy(dir, saved, fs::copy_options::recursive);
    for (bool both : {false, true}) {
        for (const Kind& kind : kinds) {
            for (const std::string& key : kAllKeys) {
                SCOPED_TRACE(std::string(kind.what) + " in " + (both ? "both copies" : "the cloud copy") + " of " +
                             key);
                fs::remove_all(dir);
                fs::copy(saved, dir, fs::copy_options::recursive);
                const std::string good = StoredText(dir, key);
                const std::string bad = kind.text(good, outOfRange.at(key));
                PutSnapshotText(dir / "snapshots" / (key + ".snap"), bad);
                if (both) SetStoredText(dir, key, bad);
                engine::Log::ClearCaptured();
                engine::Log::StartCapture();
                std::map<std::string, int> steps;
                const bool started = Run(nullptr, [&](engine::Runtime&) {
                    for (auto& k : kChecked) steps[k] = griya::test::StepOf(k);
                });
                const bool named = engine::Log::Contains("(" + key + ")") || engine::Log::Contains(key + " ");
                engine::Log::StopCapture();
                ASSERT_TRUE(started) << "the gameplay scene was not reached";
                for (auto& [k, step] : steps)
                    EXPECT_EQ(step, k == key && both ? 0 : 6) << k << (k == key ? "" : ": nothing else is lost");
                const bool emptyCloud = bad.empty();
                if (!emptyCloud) {
                    auto kept = AsideTexts(dir, key, "unreadable");
                    EXPECT_TRUE(std::find(kept.begin(), kept.end(), bad) != kept.end())
                        << "the cloud text is kept aside";
                }
                if (both) {
                    EXPECT_EQ(StoredText(dir, key + ".unreadable"), bad) << "the local text is kept aside";
                }
                if (!emptyCloud || both) {
                    EXPECT_TRUE(named) << "no message names the record";
                }
                // The save of that start made both copies whole again.
                EXPECT_NE(StoredText(dir, key), bad);
            }
        }
    }
    fs::remove_all(saved);
}

// A cloud copy newer than the local store (a save of another device) with one snapshot
// missing, empty or damaged: each record comes from its newer whole copy, and every
// version passed over is kept aside.
TEST_F(SaveGenerations, ANewerCloudCopyWinsRecordByRecordAndEveryLoserIsKeptAside) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& snap);
        const char* keptAs;  // the damaged snapshot's own name in the aside folder, if kept
    };
    const Case cases[] = {
        {"one snapshot missing", [](const fs::path& snap) { fs::remove(snap); }, nullptr},
        {"one snapshot empty", [](const fs::path& snap) { PutSnapshotText(snap, ""); }, nullptr},
        {"one snapshot damaged",
         [](const fs::path& snap) {
             std::ofstream(snap, std::ios::binary | std::ios::trunc) << std::string(300, '\x02');
         },
         "damaged"},
    };
    const std::string hit = "Kavling";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        // This device's save is step 1; another device then played on to step 2.
        ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
            griya::test::PlayStep(1);
            GameData::SaveAll();
        }));
        const fs::path device = dir.string() + "-device";
        fs::remove_all(device);
        fs::create_directories(device);
        for (const char* f : {"griya.db", "griya.generations"}) fs::copy(dir / f, device / f);
        ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
            griya::test::PlayStep(2);
            GameData::SaveAll();
        }));
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("griya.", 0) == 0 && e.path().filename() != "griya.lock")
                fs::remove(e.path());
        for (const char* f : {"griya.db", "griya.generations"}) fs::copy(device / f, dir / f);
        fs::remove_all(device);
        c.damage(dir / "snapshots" / (hit + ".snap"));

        std::map<std::string, int> steps;
        ASSERT_TRUE(Run(nullptr, [&](engine::Runtime&) {
            for (auto& k : kChecked) steps[k] = griya::test::StepOf(k);
        }));
        for (auto& [k, step] : steps) EXPECT_EQ(step, k == hit ? 1 : 2) << k;
        // Each local version that lost is kept, and the damaged snapshot too.
        for (auto& k : kChecked) {
            if (k == hit) continue;
            EXPECT_EQ(AsideTexts(dir, k, "local").size(), 1u) << k;
        }
        if (c.keptAs) {
            EXPECT_EQ(AsideTexts(dir, hit, c.keptAs).size(), 1u);
        }
        // The next start agrees: both copies now hold what was chosen.
        std::map<std::string, int> again;
        ASSERT_TRUE(Run(nullptr, [&](engine::Runtime&) {
            for (auto& k : kChecked) again[k] = griya::test::StepOf(k);
        }));
        EXPECT_EQ(again, steps);
    }
}

// The save the end of a run makes reaches the cloud copy too, so the next start does not
// go back to the snapshot of the save before it.
TEST_F(SaveGenerations, TheLastSaveAtQuitReachesTheCloudCopy) {
    ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
        griya::test::PlayStep(8);
        GameData::SaveAll();
        Instance::Get<OtherData>()->CurrentDay = 99;  // saved only by the end of the run
    }));
    std::string whole;
    ASSERT_TRUE(engine::platform::ReadWholeFile(dir / "snapshots" / "Other.snap", whole));
    EXPECT_NE(whole.find("\"CurrentDay\":99"), std::string::npos);
    EXPECT_NE(StoredText(dir, "Other").find("\"CurrentDay\":99"), std::string::npos);
}

// The folder of the cloud copy cannot be made (a file is in its place): the local sign-in
// fails, the player is told, and the start goes on with the local save.
TEST_F(SaveGenerations, AnUnusableSnapshotFolderLeavesTheLocalSave) {
    ASSERT_TRUE(Run(nullptr, [](engine::Runtime&) {
        griya::test::PlayStep(9);
        GameData::SaveAll();
    }));
    fs::remove_all(dir / "snapshots");
    std::ofstream(dir / "snapshots") << "not a folder";
    confirmPopups = true;
    std::map<std::string, int> steps;
    std::string error;
    ASSERT_TRUE(Run(
        nullptr,
        [&](engine::Runtime&) {
            for (auto& k : kChecked) steps[k] = griya::test::StepOf(k);
        },
        &error))
        << error;
    EXPECT_EQ(Distinct(steps), std::set<int>{9});
    EXPECT_EQ(popups, std::vector<std::string>{"Gagal Terhubung"});
}

// Deleting the lock file under a running game does not let a second game in.
TEST_F(SaveGenerations, ADeletedLockFileStillKeepsASecondGameOut) {
    std::string error;
    ASSERT_TRUE(Run(nullptr, [&](engine::Runtime&) {
        fs::remove(dir / "griya.lock");
        griya::state::StartupOptions second;
        second.dataDir = dir;
        second.handleSignals = false;
        EXPECT_FALSE(griya::state::ConfigureStartup(second, &error));
    }));
    EXPECT_NE(error.find("in use by another running game"), std::string::npos) << error;
}

}  // namespace
