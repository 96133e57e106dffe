#pragma once
// The key-value store in an SQLite file: table kv(key TEXT PRIMARY KEY, value TEXT), WAL
// journal. Each write is its own transaction and has reached the operating system when it
// returns, so it survives the process being killed at any later moment (synchronous=NORMAL:
// only a power cut may lose the last writes, never corrupt the file). Statements are
// prepared once with bound parameters. Another process holding the file is waited for up
// to the busy timeout.
//
// Folding the journal back into the file (a checkpoint) syncs the disk and takes tens of
// milliseconds, so it is kept off the game's thread: once the journal holds a few
// megabytes, a worker thread with its own connection runs a passive checkpoint, which
// never blocks the writer, and the journal is cut back once folded in. Saves on the main
// thread only append to the journal, unless the worker falls four times behind the mark:
// the journal stays bounded through a whole session.
//
// A file that is not a database, or whose pages are damaged, fails Open (or the call that
// meets the damage) with a clear message and never crashes; the file is left as it is for
// the player or support to look at.
#include <filesystem>
#include <memory>

#include "engine/data/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::data {
class SqliteCheckpointer;
}

namespace engine::data {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "griya.db";
    static constexpr int kBusyTimeoutMs = 2000;
    // Page size of a new database file: a record of tens of kilobytes is a few pages.
    static constexpr int kPageSize = 16384;
    // Journal size (in pages) that starts a checkpoint: 4 MB.
    static constexpr int kCheckpointPages = 4 * 1024 * 1024 / kPageSize;

    SqliteStore();
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens (creating when missing) the database file, and its folder. False with
    // LastError() when the file cannot be opened or is damaged; the store then fails every
    // call.
    bool Open(const std::filesystem::path& file);
    // Opens <folder>/griya.db.
    bool OpenInFolder(const std::filesystem::path& folder) { return Open(folder / kFileName); }
    bool IsOpen() const { return db_ != nullptr; }
    // True when the last Open failed because the file is not a database or its pages are
    // damaged (not for a missing right or a file held by another process).
    bool Damaged() const { return damaged_; }
    void Close();
    const std::filesystem::path& File() const { return file_; }

    bool Has(std::string_view key) override;
    std::string Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;
    bool SetMany(std::span<const KeyValue> entries) override;

private:
    bool Exec(const char* sql);
    bool Prepare(const char* sql, sqlite3_stmt** out);
    bool Step(sqlite3_stmt* stmt, int& rc);
    bool Write(sqlite3_stmt* stmt, std::string_view key, std::string_view value);
    bool FailDb(const std::string& what);
    bool NotOpen();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    bool damaged_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::filesystem::path file_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
};

}  // namespace engine::data
