// The online database as an SQLite file: the offline default. There are no roles in a file,
// so the game and the project command share its tables; a code's use is one immediate
// (write-locked) transaction, which serialises two clients on the same file.
#include <sqlite3.h>

#include <system_error>

#include "engine/platform/OnlineDatabase.h"

namespace engine::platform {

namespace {

// How long SQLite keeps trying for a lock held by another client before a call fails: 5 seconds.
constexpr int kBusyMs = 5000;

// Run at every open; IF NOT EXISTS leaves tables that are already there, and their rows,
// untouched.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS gift_codes (code TEXT PRIMARY KEY, users TEXT, type TEXT, value TEXT,"
    " count TEXT, copies TEXT);"
    "CREATE TABLE IF NOT EXISTS bug_reports (key TEXT PRIMARY KEY, title TEXT NOT NULL,"
    " description TEXT NOT NULL, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);";

// Owns one prepared statement: check ok(), bind, step, then read columns. Copying is off because
// two owners would finalize the same statement. After a failed prepare s_ is null, which
// sqlite3_finalize accepts.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    // Parameters count from 1, while the columns in Column count from 0.
    void Bind(int i, const std::optional<std::string>& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as the lowered
        // count in UseInTransaction may die before Step.
        if (v) sqlite3_bind_text(s_, i, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(s_, i);
    }
    int Step() { return sqlite3_step(s_); }
    // Valid only after Step returned SQLITE_ROW. The text is copied because SQLite's pointer ends
    // with the next step or the finalize.
    std::optional<std::string> Column(int i) {
        if (sqlite3_column_type(s_, i) == SQLITE_NULL) return std::nullopt;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        // The byte count is asked after the text, since fetching the text may convert the value
        // and change its length.
        return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s_, i)));
    }

private:
    sqlite3_stmt* s_ = nullptr;
    bool ok_ = false;
};

// Opens the file and makes the tables in the constructor. A failure there is kept in error_, and
// every later call returns it instead of touching the database. NOMUTEX turns off SQLite's own
// locking, so two threads must not use this connection at once.
class SqliteOnline final : public IOnlineBackend {
public:
    explicit SqliteOnline(const std::filesystem::path& file) {
        std::error_code ec;
        // A folder that cannot be made is not reported here; the open that follows then fails and
        // gives the reason.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            error_ = Fault("open");
            return;
        }
        // Set before the schema runs, since that too may have to wait for another client's lock.
        sqlite3_busy_timeout(db_, kBusyMs);
        if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) error_ = Fault("make the tables");
    }
    ~SqliteOnline() override { sqlite3_close_v2(db_); }

    // SQLITE_DONE on the first step means there is no such code, which is an empty answer and not
    // an error.
    Result<std::optional<GiftCodeRow>> ReadCode(const std::string& code) override {
        if (!error_.empty()) return Status::Error(error_);
        Statement s(db_, "SELECT users, type, value, count, copies FROM gift_codes WHERE code = ?1");
        if (!s.ok()) return Status::Error(Fault("read a code"));
        s.Bind(1, code);
        const int rc = s.Step();
        if (rc == SQLITE_DONE) return std::optional<GiftCodeRow>();
        if (rc != SQLITE_ROW) return Status::Error(Fault("read a code"));
        GiftCodeRow row{s.Column(0), s.Column(1), s.Column(2), s.Column(3), s.Column(4)};
        return std::optional<GiftCodeRow>(std::move(row));
    }

    // The write lock is taken before the copies are read. With copies "1" and two clients, the
    // first deletes the row and commits; the second waits, then finds nothing and gets Gone. A
    // plain BEGIN would let both read "1".
    Result<CodeUse> UseCode(const std::string& code) override {
        if (!error_.empty()) return Status::Error(error_);
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Status::Error(Fault("lock the codes"));
        // Its statements are finalized when it returns, so none is still open at the COMMIT.
        Result<CodeUse> r = UseInTransaction(code);
        if (!r || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The reason is saved before ROLLBACK, which would replace SQLite's error text. The
            // rollback is needed after a failed COMMIT too, as a busy one leaves the transaction
            // open and would block the next BEGIN.
            const Status failed = r ? Status::Error(Fault("commit a code's use")) : r.status();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
        return r;
    }

    // A key that is already stored breaks the primary key and comes back as an error; the first
    // report stays.
    Status AddReport(const std::string& key, const std::string& title, const std::string& description) override {
        if (!error_.empty()) return Status::Error(error_);
        Statement s(db_, "INSERT INTO bug_reports (key, title, description) VALUES (?1, ?2, ?3)");
        if (!s.ok()) return Status::Error(Fault("add a report"));
        s.Bind(1, key);
        s.Bind(2, title);
        s.Bind(3, description);
        if (s.Step() != SQLITE_DONE) return Status::Error(Fault("add a report"));
        return {};
    }

    // The constructor has already made the tables, so this only passes on its result; the role is
    // ignored.
    Status InstallSchema(const std::string&) override { return error_.empty() ? Status() : Status::Error(error_); }

    // REPLACE removes the old row and inserts a new one. All six columns are given, so nothing is
    // left to a default, and an absent field becomes NULL.
    Status PutCode(const std::string& code, const GiftCodeRow& row) override {
        if (!error_.empty()) return Status::Error(error_);
        Statement s(db_,
                    "INSERT OR REPLACE INTO gift_codes (code, users, type, value, count, copies)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        if (!s.ok()) return Status::Error(Fault("add a code"));
        s.Bind(1, code);
        s.Bind(2, row.Users);
        s.Bind(3, row.Type);
        s.Bind(4, row.Value);
        s.Bind(5, row.Count);
        s.Bind(6, row.Copies);
        if (s.Step() != SQLITE_DONE) return Status::Error(Fault("add a code"));
        return {};
    }

    Result<std::vector<Report>> Reports() override {
        if (!error_.empty()) return Status::Error(error_);
        // CURRENT_TIMESTAMP counts whole seconds, so the key orders reports added within the same
        // second.
        Statement s(db_, "SELECT key, title, description FROM bug_reports ORDER BY created_at, key");
        if (!s.ok()) return Status::Error(Fault("list the reports"));
        std::vector<Report> out;
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) out.push_back({*s.Column(0), *s.Column(1), *s.Column(2)});
        // The loop also ends on an error; a list cut short is dropped rather than returned as
        // complete.
        if (rc != SQLITE_DONE) return Status::Error(Fault("list the reports"));
        return out;
    }

private:
    // Must run inside UseCode's transaction, which also undoes its changes on an error. Copies "3"
    // become "2"; "1", "0" or NULL delete the row; text that does not parse leaves the row and
    // still counts as used.
    Result<CodeUse> UseInTransaction(const std::string& code) {
        Statement read(db_, "SELECT copies FROM gift_codes WHERE code = ?1");
        if (!read.ok()) return Status::Error(Fault("read a code"));
        read.Bind(1, code);
        const int rc = read.Step();
        if (rc == SQLITE_DONE) return CodeUse::Gone;
        if (rc != SQLITE_ROW) return Status::Error(Fault("read a code"));
        const std::optional<std::string> copies = read.Column(0);
        std::optional<int> n;
        if (copies) {
            n = ParseWholeNumber(*copies);
            if (!n) return CodeUse::Used;  // copies that are no number are left as they are
        }
        // Here an empty n can only mean NULL copies, a code good for one use; unparsable text has
        // already returned.
        if (!n || *n - 1 <= 0) {
            Statement del(db_, "DELETE FROM gift_codes WHERE code = ?1");
            if (!del.ok()) return Status::Error(Fault("use a code"));
            del.Bind(1, code);
            if (del.Step() != SQLITE_DONE) return Status::Error(Fault("use a code"));
        } else {
            Statement lower(db_, "UPDATE gift_codes SET copies = ?2 WHERE code = ?1");
            if (!lower.ok()) return Status::Error(Fault("use a code"));
            lower.Bind(1, code);
            lower.Bind(2, std::to_string(*n - 1));
            if (lower.Step() != SQLITE_DONE) return Status::Error(Fault("use a code"));
        }
        return CodeUse::Used;
    }

    // Reads the connection's latest error, so call it before any other SQLite call. Without a
    // handle it says "no file".
    std::string Fault(const char* what) const {
        return std::string("the online database could not ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no file");
    }

    sqlite3* db_ = nullptr;
    // Empty when the file opened and the tables exist; set only by the constructor.
    std::string error_;
};

}  // namespace

// Gives back an object even when the file could not be opened; the first call on it then returns
// the error.
std::unique_ptr<IOnlineBackend> OpenSqliteOnline(const std::filesystem::path& file) {
    return std::make_unique<SqliteOnline>(file);
}

}  // namespace engine::platform
