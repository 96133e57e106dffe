#pragma once
// The online database of gift codes and bug reports: one back-end interface, two back ends
// (an SQLite file in the data folder, the default and offline; a PostgreSQL server through
// libpq when a connection string is given), and the client the game holds, which runs every
// call on one worker thread of its own (started by the first call) and answers through a future the main thread polls.
//
// A code is read alone, by its exact key, through a bound parameter. Using a code up is one
// transaction on the code's row: with no copies the row goes, with a whole number n of copies
// it goes at n - 1 <= 0 and is lowered otherwise, with copies that are not a whole number it
// stays as it is; a row already gone answers Gone, so of two players on the last copy one wins.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Status.h"

namespace engine::platform {

// One code's values as stored; an absent value is empty.
struct GiftCodeRow {
    std::optional<std::string> Users, Type, Value, Count, Copies;
};

enum class CodeUse { Used, Gone };

class IOnlineBackend {
public:
    virtual ~IOnlineBackend() = default;
    // The code's row, or none when there is no such code.
    virtual Result<std::optional<GiftCodeRow>> ReadCode(const std::string& code) = 0;
    virtual Result<CodeUse> UseCode(const std::string& code) = 0;
    // Adds one report under `key`; a key used before fails.
    virtual Status AddReport(const std::string& key, const std::string& title, const std::string& description) = 0;

    // The operators' side (the project command and tests), not the game's: the tables and
    // the use-up function, and a code written whole (replacing one of the same key).
    virtual Status InstallSchema(const std::string& gameRole) = 0;
    virtual Status PutCode(const std::string& code, const GiftCodeRow& row) = 0;
    // The stored reports as (key, title, description), for the operators.
    struct Report {
        std::string Key, Title, Description;
    };
    virtual Result<std::vector<Report>> Reports() = 0;
};

// The SQLite back end over `file` (made with its tables when missing).
std::unique_ptr<IOnlineBackend> OpenSqliteOnline(const std::filesystem::path& file);
// The PostgreSQL back end over a libpq connection string; it connects on its first call and
// again after a lost connection. The string is never logged: it may hold a password.
std::unique_ptr<IOnlineBackend> OpenPostgresOnline(const std::string& connection);
// "Whole number" as a stored count or copies value is read: optional blanks around an
// optionally signed run of digits within 32 bits.
std::optional<int> ParseWholeNumber(const std::string& text);

// The client: every call runs on its worker thread, in order, one at a time; the answer comes
// whole through the future. The back end is made on the worker by `open` at the first call.
class OnlineDatabase {
public:
    using Opener = std::function<std::unique_ptr<IOnlineBackend>()>;
    explicit OnlineDatabase(Opener open);
    ~OnlineDatabase();
    OnlineDatabase(const OnlineDatabase&) = delete;
    OnlineDatabase& operator=(const OnlineDatabase&) = delete;

    // The database a run uses: PostgreSQL when `connection` is not empty, otherwise the
    // SQLite file `dataDir`/online.sqlite.
    static std::shared_ptr<OnlineDatabase> ForRun(const std::filesystem::path& dataDir, const std::string& connection);
    static constexpr const char* kSqliteFile = "online.sqlite";
    // The connection string a run takes from its environment (GRIYA_ONLINE_DB), or "".
    static std::string ConnectionFromEnvironment();

    std::future<Result<std::optional<GiftCodeRow>>> ReadCode(std::string code);
    std::future<Result<CodeUse>> UseCode(std::string code);
    std::future<Status> AddReport(std::string key, std::string title, std::string description);
    // Runs fn with the back end on the worker (the operators' calls, tests).
    std::future<Status> Run(std::function<Status(IOnlineBackend&)> fn);

private:
    template <class T>
    std::future<T> Post(std::function<T(IOnlineBackend&)> fn);
    void Work();

    Opener open_;
    std::unique_ptr<IOnlineBackend> backend_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// True when a future is answered (a main thread's per-frame test).
template <class T>
bool Answered(const std::future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace engine::platform
