/*
 * Turns each database call into a job on a queue that one worker thread drains in order. The
 * public calls wrap their arguments in a lambda and hand it to Post, which pairs it with a promise
 * and returns the future. The mutex guards the queue, the stop flag and the thread's start; the
 * back end is used on the worker alone, so it needs no lock. Destruction waits until the queued
 * jobs have run.
 */
#include "engine/platform/OnlineDatabase.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace engine::platform {

std::optional<int> ParseWholeNumber(const std::string& text) {
    size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (i == end) return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    if (i == end) return std::nullopt;
    long long n = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        n = n * 10 + (text[i] - '0');
        // Tested after each digit, so n cannot overflow however long the text is. The bound is one
        // past INT_MAX because "-2147483648" has that magnitude; without the minus sign the range
        // test below rejects it.
        if (n > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) n = -n;
    if (n > INT_MAX || n < INT_MIN) return std::nullopt;
    return static_cast<int>(n);
}

OnlineDatabase::OnlineDatabase(Opener open) : open_(std::move(open)) {}

OnlineDatabase::~OnlineDatabase() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss the wake-up between testing stop_ and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<OnlineDatabase> OnlineDatabase::ForRun(const std::filesystem::path& dataDir,
                                                       const std::string& connection) {
    if (!connection.empty())
        return std::make_shared<OnlineDatabase>([connection] { return OpenPostgresOnline(connection); });
    const std::filesystem::path file = dataDir / kSqliteFile;
    return std::make_shared<OnlineDatabase>([file] { return OpenSqliteOnline(file); });
}

std::string OnlineDatabase::ConnectionFromEnvironment() {
    const char* v = std::getenv("GRIYA_ONLINE_DB");
    return v ? std::string(v) : std::string();
}

void OnlineDatabase::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Calls already asked for still run, so no caller waits on a future never answered.
        if (jobs_.empty()) break;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // The lock is released while the job runs, so callers can queue more work during a slow
        // database call.
        lock.unlock();
        job();
        lock.lock();
    }
    lock.unlock();
    // Released here so the back end is destroyed on the thread that opened and used it.
    backend_.reset();
}

template <class T>
std::future<T> OnlineDatabase::Post(std::function<T(IOnlineBackend&)> fn) {
    // std::function needs a copyable callable and a promise can only be moved, so the job holds it
    // through a shared pointer.
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> answer = promise->get_future();
    auto job = [this, promise, fn = std::move(fn)] {
        // A failed open leaves backend_ null: this call answers with an error and the next job
        // tries to open again.
        if (!backend_) backend_ = open_();
        if (!backend_) {
            promise->set_value(Status::Error("the online database could not be opened"));
            return;
        }
        promise->set_value(fn(*backend_));
    };
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The worker starts with the first call: a run that never asks keeps no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
    return answer;
}

std::future<Result<std::optional<GiftCodeRow>>> OnlineDatabase::ReadCode(std::string code) {
    return Post<Result<std::optional<GiftCodeRow>>>(
        [code = std::move(code)](IOnlineBackend& b) { return b.ReadCode(code); });
}

std::future<Result<CodeUse>> OnlineDatabase::UseCode(std::string code) {
    return Post<Result<CodeUse>>([code = std::move(code)](IOnlineBackend& b) { return b.UseCode(code); });
}

std::future<Status> OnlineDatabase::AddReport(std::string key, std::string title, std::string description) {
    return Post<Status>([key = std::move(key), title = std::move(title), description = std::move(description)](
                            IOnlineBackend& b) { return b.AddReport(key, title, description); });
}

std::future<Status> OnlineDatabase::Run(std::function<Status(IOnlineBackend&)> fn) {
    return Post<Status>(std::move(fn));
}

}  // namespace engine::platform
