// Saving all records: seven JSON texts of about 20 KB each written to the SQLite store,
// each write its own transaction, beside raw SQLite inserts of the same texts in the same
// run (the floor the store can reach), and the same raw inserts with synchronous=FULL (an
// fsync per commit) to show what durability against power loss would cost.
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

const std::vector<Record>& Records() {
    static std::vector<Record> records = [] {
        std::vector<Record> out(7);
        for (size_t r = 0; r < out.size(); ++r) {
            // About 20 KB of JSON each.
            while (engine::data::ToJson(out[r]).size() < 20 * 1024) {
                Room room;
                char key[32];
                std::snprintf(key, sizeof key, "R%zu_%zu", r, out[r].Rooms.size());
                room.Key.assign(key);
                room.RentLeft = 0.1f * static_cast<float>(out[r].Rooms.size());
                out[r].Rooms.push_back(room);
            }
        }
        return out;
    }();
    return records;
}

const std::vector<std::string>& Texts() {
    static std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const auto& r : Records()) out.push_back(engine::data::ToJson(r));
        return out;
    }();
    return texts;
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
    const auto& texts = Texts();
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) benchmark::DoNotOptimize(store.Save(kKeys[i], texts[i]));
    }
    state.counters["bytes"] = static_cast<double>(texts[0].size() * texts.size());
    store.Close();
    fs::remove_all(dir);
}
BENCHMARK(StoreSevenTexts)->Unit(benchmark::kMicrosecond);

void EncodeAndStoreSevenRecords(benchmark::State& state) {
    engine::Log::SetMuted(true);
    fs::path dir = BenchFolder("encode");
    engine::data::SqliteStore store;
    if (!store.OpenInFolder(dir)) state.SkipWithError(store.LastError().c_str());
    const auto& records = Records();
    for (auto _ : state) {
        for (size_t i = 0; i < records.size(); ++i) benchmark::DoNotOptimize(store.Save(kKeys[i], engine::data::ToJson(records[i])));
    }
    store.Close();
    fs::remove_all(dir);
}
BENCHMARK(EncodeAndStoreSevenRecords)->Unit(benchmark::kMicrosecond);

void RawInserts(benchmark::State& state, const char* synchronous) {
    fs::path dir = BenchFolder(synchronous);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    std::string pragma = "PRAGMA synchronous=";
    pragma += synchronous;
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &stmt, nullptr);
    const auto& texts = Texts();
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            sqlite3_bind_text(stmt, 1, kKeys[i], -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    fs::remove_all(dir);
}
void RawSqliteSevenInserts(benchmark::State& state) { RawInserts(state, "NORMAL"); }
void RawSqliteSevenInsertsSyncFull(benchmark::State& state) { RawInserts(state, "FULL"); }
BENCHMARK(RawSqliteSevenInserts)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawSqliteSevenInsertsSyncFull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
