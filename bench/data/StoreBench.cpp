// Saving all records: seven JSON texts of about 20 KB each written to the SQLite store,
// each write its own transaction, beside raw SQLite writes of the same texts in the same
// run (the floor the store can reach), and the same raw writes with synchronous=FULL (an
// fsync per commit) to show what durability against power loss would cost.
//
// Two versions of the seven texts, differing in every room, are written in turn: SQLite
// skips rewriting pages whose bytes did not change, so writing the same texts again and
// again would measure almost nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/data/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

struct Room {
    std::string Key = "A1";
    int Level = 1;
    int64_t Rent = 150000;
    float RentLeft = 2.5f;
    std::vector<std::string> Furniture{"Bed_Basic", "Table_Basic", "Lamp_Basic"};
    bool Rented = true;
    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Level", Level);
        v("Rent", Rent);
        v("RentLeft", RentLeft);
        v("Furniture", Furniture);
        v("Rented", Rented);
    }
};

struct Record {
    int64_t Money = 750000;
    std::vector<Room> Rooms;
    template <class V>
    void Visit(V& v) {
        v("Money", Money);
        v("Rooms", Rooms);
    }
};

std::vector<Record> MakeRecords(int version) {
    std::vector<Record> out(7);
    for (size_t r = 0; r < out.size(); ++r) {
        // About 20 KB of JSON each.
        while (engine::data::ToJson(out[r]).size() < 20 * 1024) {
            Room room;
            char key[32];
            std::snprintf(key, sizeof key, "R%zu_%zu", r, out[r].Rooms.size());
            room.Key.assign(key);
            room.Rent += version * 1111;
            room.RentLeft = 0.1f * static_cast<float>(out[r].Rooms.size()) + static_cast<float>(version);
            out[r].Rooms.push_back(room);
        }
    }
    return out;
}

const std::vector<Record>& Records(int version) {
    static const std::vector<Record> records[2] = {MakeRecords(0), MakeRecords(1)};
    return records[version];
}

const std::vector<std::string>& Texts(int version) {
    static const std::vector<std::string> texts[2] = {[] {
                                                          std::vector<std::string> out;
                                                          for (const auto& r : Records(0)) out.push_back(engine::data::ToJson(r));
                                                          return out;
                                                      }(),
                                                      [] {
                                                          std::vector<std::string> out;
                                                          for (const auto& r : Records(1)) out.push_back(engine::data::ToJson(r));
                                                          return out;
                                                      }()};
    return texts[version];
}

const char* kKeys[7] = {"Rezar", "Inventory", "Currency", "MissionData", "User", "Other", "Kavling"};

fs::path BenchFolder(const char* name) {
    std::string leaf = "griya-bench-";
    leaf += std::to_string(getpid());
    leaf += '-';
    leaf += name;
    fs::path p = fs::temp_directory_path() / leaf;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void StoreSevenTexts(benchmark::State& state) {
    engine::Log::SetMuted(true);
    fs::path dir = BenchFolder("store");
    engine::data::SqliteStore store;
    if (!store.OpenInFolder(dir)) state.SkipWithError(store.LastError().c_str());
    int version = 0;
    for (auto _ : state) {
        const auto& texts = Texts(version);
        for (size_t i = 0; i < texts.size(); ++i) benchmark::DoNotOptimize(store.Save(kKeys[i], texts[i]));
        version ^= 1;
    }
    state.counters["bytes"] = static_cast<double>(Texts(0)[0].size() * Texts(0).size());
    store.Close();
    fs::remove_all(dir);
}
BENCHMARK(StoreSevenTexts)->Unit(benchmark::kMicrosecond);

void EncodeSevenRecords(benchmark::State& state) {
    int version = 0;
    for (auto _ : state) {
        for (const auto& r : Records(version)) benchmark::DoNotOptimize(engine::data::ToJson(r));
        version ^= 1;
    }
}
BENCHMARK(EncodeSevenRecords)->Unit(benchmark::kMicrosecond);

void EncodeAndStoreSevenRecords(benchmark::State& state) {
    engine::Log::SetMuted(true);
    fs::path dir = BenchFolder("encode");
    engine::data::SqliteStore store;
    if (!store.OpenInFolder(dir)) state.SkipWithError(store.LastError().c_str());
    int version = 0;
    for (auto _ : state) {
        const auto& records = Records(version);
        for (size_t i = 0; i < records.size(); ++i)
            benchmark::DoNotOptimize(store.Save(kKeys[i], engine::data::ToJson(records[i])));
        version ^= 1;
    }
    store.Close();
    fs::remove_all(dir);
}
BENCHMARK(EncodeAndStoreSevenRecords)->Unit(benchmark::kMicrosecond);

// Raw writes with SQLite's defaults for the page size and the checkpoints (which then run
// on the writing thread), or with the store's page size and no checkpoint at all (the
// floor: only the journal appends).
void RawWrites(benchmark::State& state, const char* synchronous, bool storePages) {
    fs::path dir = BenchFolder(storePages ? "rawpages" : synchronous);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.db").c_str(), &db);
    if (storePages) {
        std::string pages = "PRAGMA page_size=";
        pages += std::to_string(engine::data::SqliteStore::kPageSize);
        sqlite3_exec(db, pages.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (storePages) sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    std::string pragma = "PRAGMA synchronous=";
    pragma += synchronous;
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &stmt, nullptr);
    int version = 0;
    for (auto _ : state) {
        const auto& texts = Texts(version);
        for (size_t i = 0; i < texts.size(); ++i) {
            sqlite3_bind_text(stmt, 1, kKeys[i], -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(stmt);
        }
        version ^= 1;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    fs::remove_all(dir);
}
void RawSqliteSevenWrites(benchmark::State& state) { RawWrites(state, "NORMAL", false); }
void RawSqliteSevenWritesNoCheckpoint(benchmark::State& state) { RawWrites(state, "NORMAL", true); }
void RawSqliteSevenWritesSyncFull(benchmark::State& state) { RawWrites(state, "FULL", false); }
BENCHMARK(RawSqliteSevenWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawSqliteSevenWritesNoCheckpoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawSqliteSevenWritesSyncFull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
