#include "engine/data/SqliteStore.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine::data {

// Runs passive checkpoints on a thread of its own, with its own connection, when asked.
class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, SqliteStore::kBusyTimeoutMs);
        // A connection opens the journal at its first read; a checkpoint asked of one that
        // never read does nothing, and the journal would grow for the whole session.
        sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        thread_ = std::thread([this] { Run(); });
    }
    ~SqliteCheckpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);
    }
    bool Running() const { return thread_.joinable(); }
    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }
    // Folds the whole journal in on the writer's connection and starts it again from its
    // beginning. Only one connection may checkpoint at a time and SQLite refuses a second
    // one at once rather than waiting, so this waits for the worker's checkpoint to end.
    void FoldInAndRestart(sqlite3* writer) {
        std::lock_guard lock(checkpointing_);
        sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            {
                // A failed or partial checkpoint is harmless: the journal stays the authority
                // and the next request tries again.
                std::lock_guard checkpointing(checkpointing_);
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
    }

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::mutex checkpointing_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
};

SqliteStore::SqliteStore() = default;
SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::FailDb(const std::string& what) {
    std::string msg = "save store " + file_.string() + ": " + what;
    if (db_) msg += ": " + std::string(sqlite3_errmsg(db_));
    return Fail(std::move(msg));
}

bool SqliteStore::NotOpen() { return Fail("save store: not open" + (file_.empty() ? "" : " (" + file_.string() + ")")); }

bool SqliteStore::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) damaged_ = true;
    if (rc != SQLITE_OK) {
        std::string msg = std::string(sql) + ": " + (err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return Fail("save store " + file_.string() + ": " + msg);
    }
    return true;
}

bool SqliteStore::Prepare(const char* sql, sqlite3_stmt** out) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) damaged_ = true;
    if (rc != SQLITE_OK) return FailDb(std::string("cannot prepare ") + sql);
    return true;
}

bool SqliteStore::Open(const std::filesystem::path& file) {
    Close();
    ClearError();
    damaged_ = false;
    file_ = file;
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Fail("save store: cannot create folder " + file.parent_path().string() + ": " + ec.message());
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok) FailDb("cannot open");
    if (ok) sqlite3_extended_result_codes(db_, 1);
    if (ok) ok = sqlite3_busy_timeout(db_, kBusyTimeoutMs) == SQLITE_OK;
    // The journal mode is the first statement that reads the file: a file that is not a
    // database fails here ("file is not a database").
    if (ok) ok = Exec(("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());  // new files only
    if (ok) ok = Exec("PRAGMA journal_mode=WAL");
    if (ok) ok = Exec("PRAGMA synchronous=NORMAL");
    if (ok) ok = Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
    if (ok) {
        // Damaged pages would otherwise only show when a save touches them; the store is
        // small, so the check costs well under a millisecond.
        sqlite3_stmt* check = nullptr;
        ok = Prepare("PRAGMA quick_check", &check);
        if (ok) {
            rc = sqlite3_step(check);
            const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            std::string answer = text ? reinterpret_cast<const char*>(text) : "";
            if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) damaged_ = true;
            if (rc != SQLITE_ROW) ok = FailDb("integrity check failed");
            else if (answer != "ok") {
                damaged_ = true;
                ok = Fail("save store " + file_.string() + ": the database is damaged: " + answer);
            }
        }
        sqlite3_finalize(check);
    }
    if (ok) ok = Prepare("SELECT value FROM kv WHERE key = ?1", &get_);
    if (ok) ok = Prepare("SELECT 1 FROM kv WHERE key = ?1", &has_);
    if (ok)
        ok = Prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     &set_);
    if (ok) ok = Prepare("DELETE FROM kv WHERE key = ?1", &remove_);
    if (ok) ok = Prepare("BEGIN IMMEDIATE", &begin_);
    if (ok) ok = Prepare("COMMIT", &commit_);
    if (ok) ok = Prepare("ROLLBACK", &rollback_);
    if (ok) {
        checkpointer_ = std::make_unique<SqliteCheckpointer>(file);
        if (checkpointer_->Running()) {
            // Checkpoints happen on the worker; without it SQLite's own (on this thread) stay.
            Exec("PRAGMA wal_autocheckpoint=0");
            // Once folded in, the journal is cut back to the size that starts a checkpoint.
            Exec(("PRAGMA journal_size_limit=" + std::to_string(kCheckpointPages * kPageSize)).c_str());
            sqlite3_wal_hook(db_, &SqliteStore::OnWalCommit, this);
        } else {
            checkpointer_.reset();
        }
    }
    if (!ok) {
        std::string error = LastError();
        Close();
        Fail(std::move(error));  // Close does not clear it, but keep the first cause visible
    }
    return ok;
}

int SqliteStore::OnWalCommit(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    if (!store->checkpointer_) return SQLITE_OK;
    // The journal starts again from its beginning only when a save begins with every frame
    // already folded in; saves that follow each other closely (or a worker slowed by a busy
    // disk) keep beginning before the worker is done, and the journal would grow without
    // bound. Past four times the mark this thread folds it in and restarts it, waiting for
    // the worker if it is busy.
    if (pages >= 4 * kCheckpointPages) store->checkpointer_->FoldInAndRestart(db);
    else if (pages >= kCheckpointPages) store->checkpointer_->Request();
    return SQLITE_OK;
}

void SqliteStore::Close() {
    // The worker goes first, so closing the last connection folds the journal in.
    checkpointer_.reset();
    for (sqlite3_stmt** s : {&get_, &has_, &set_, &remove_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Runs a statement to its end (or its first row); false with the error recorded.
bool SqliteStore::Step(sqlite3_stmt* stmt, int& rc) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
    return FailDb(std::string("cannot run ") + sqlite3_sql(stmt));
}

namespace {
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
int Bind(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC: the text outlives the statement's use (it is reset before returning).
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}
}  // namespace

bool SqliteStore::Has(std::string_view key) {
    if (!db_) return NotOpen();
    ClearError();
    Reset r{has_};
    if (Bind(has_, 1, key) != SQLITE_OK) return FailDb("cannot bind key");
    int rc;
    if (!Step(has_, rc)) return false;
    return rc == SQLITE_ROW;
}

std::string SqliteStore::Get(std::string_view key) {
    if (!db_) {
        NotOpen();
        return {};
    }
    ClearError();
    Reset r{get_};
    if (Bind(get_, 1, key) != SQLITE_OK) {
        FailDb("cannot bind key");
        return {};
    }
    int rc;
    if (!Step(get_, rc) || rc != SQLITE_ROW) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    int size = sqlite3_column_bytes(get_, 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SqliteStore::Write(sqlite3_stmt* stmt, std::string_view key, std::string_view value) {
    Reset r{stmt};
    if (Bind(stmt, 1, key) != SQLITE_OK || (stmt == set_ && Bind(stmt, 2, value) != SQLITE_OK))
        return FailDb("cannot bind");
    int rc;
    return Step(stmt, rc);
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    if (!db_) return NotOpen();
    ClearError();
    // One statement outside a transaction is its own transaction, committed on return.
    return Write(set_, key, value);
}

bool SqliteStore::Remove(std::string_view key) {
    if (!db_) return NotOpen();
    ClearError();
    return Write(remove_, key, {});
}

bool SqliteStore::SetMany(std::span<const KeyValue> entries) {
    if (!db_) return NotOpen();
    ClearError();
    int rc;
    {
        Reset r{begin_};
        if (!Step(begin_, rc)) return false;
    }
    for (const auto& [k, v] : entries) {
        if (!Write(set_, k, v)) {
            std::string error = LastError();
            Reset r{rollback_};
            sqlite3_step(rollback_);
            Fail(std::move(error));
            return false;
        }
    }
    Reset r{commit_};
    if (!Step(commit_, rc)) {
        std::string error = LastError();
        Reset rb{rollback_};
        sqlite3_step(rollback_);
        Fail(std::move(error));
        return false;
    }
    return true;
}

}  // namespace engine::data
