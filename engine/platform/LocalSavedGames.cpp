#include "engine/platform/LocalSavedGames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/MainThread.h"

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMagic = "GRIYA-SNAPSHOT 1";

struct Version {
    fs::path path;
    SnapshotMetadataChange meta;
    Bytes bytes;
    int64_t modifiedMs = 0;
};

int64_t ModifiedMs(const fs::path& p) {
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    if (ec) return 0;
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

// The version's metadata, and its bytes when asked: Open needs only the header (the file's
// size tells whether the content is whole), so a big snapshot is not read at every commit.
std::optional<Version> ReadVersion(const fs::path& p, bool withBytes) {
    std::string text;
    if (withBytes) {
        if (!ReadWholeFile(p, text)) return std::nullopt;
    } else {
        std::ifstream in(p, std::ios::binary);
        if (!in) return std::nullopt;
        char buf[4096];
        size_t lines = 0;
        while (lines < 2 && text.size() < (1u << 16)) {
            in.read(buf, sizeof buf);
            const auto got = static_cast<size_t>(in.gcount());
            if (got == 0) break;
            for (size_t i = 0; i < got; ++i) lines += buf[i] == '\n';
            text.append(buf, got);
        }
    }
    Version v;
    v.path = p;
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    if (ec) return std::nullopt;
    size_t contentAt = 0;
    if (!LocalSavedGames::DecodeHeader(text, static_cast<size_t>(size), v.meta, contentAt)) return std::nullopt;
    if (withBytes) v.bytes.assign(text.begin() + static_cast<long>(contentAt), text.end());
    v.modifiedMs = ModifiedMs(p);
    return v;
}

SnapshotMetadata MetaOf(const std::string& name, const Version* v, bool open) {
    SnapshotMetadata m;
    m.name = name;
    m.isOpen = open;
    if (v) {
        m.description = v->meta.description;
        m.totalPlayedSeconds = v->meta.totalPlayedSeconds;
        m.lastModifiedUnixMs = v->modifiedMs;
        m.generations = v->meta.generations;
    }
    return m;
}

}  // namespace

// Makes handed-over files durable, one batch at a time, off the game's thread.
class LocalSavedGames::Syncer {
public:
    Syncer() : thread_([this] { Run(); }) {}
    ~Syncer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();  // what was handed over is synced before the folder goes
    }
    // `files` are synced, then `removals` (the versions they replace) are removed.
    void Hand(std::vector<fs::path> files, std::vector<fs::path> removals) {
        {
            std::lock_guard lock(mutex_);
            for (auto& f : files) pending_.push_back(std::move(f));
            for (auto& f : removals) {
                unremoved_.insert(f.native());
                removals_.push_back(std::move(f));
            }
        }
        wake_.notify_one();
    }
    // Returns once everything handed over so far is synced and removed.
    void WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !busy_ && pending_.empty() && removals_.empty(); });
    }
    // Whether the file was handed for removal and is not removed yet.
    bool Removing(const fs::path& file) {
        std::lock_guard lock(mutex_);
        return unremoved_.count(file.native()) != 0;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !pending_.empty() || !removals_.empty(); });
            if (pending_.empty() && removals_.empty() && stop_) return;
            std::vector<fs::path> batch;
            batch.swap(pending_);
            removing_.swap(removals_);
            busy_ = true;
            lock.unlock();
            SyncFiles(batch);
            // Only once the new versions are on the disk: removing a file the disk is still
            // writing out would also make the game's thread wait for it.
            std::error_code ec;
            for (const auto& f : removing_) fs::remove(f, ec);
            lock.lock();
            for (const auto& f : removing_) unremoved_.erase(f.native());
            removing_.clear();
            busy_ = false;
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<fs::path> pending_;
    std::vector<fs::path> removals_;
    std::vector<fs::path> removing_;
    // Both lists by name, for Removing: a folder scan asks once per file.
    std::unordered_set<std::string> unremoved_;
    bool stop_ = false;
    bool busy_ = false;  // a batch is being synced and removed
    std::thread thread_;
};

LocalSavedGames::LocalSavedGames(fs::path folder, Answers answers) : folder_(std::move(folder)), answers_(answers) {}

bool LocalSavedGames::IsReplaced(const fs::path& file) const {
    // The paths are all made as folder_ / name, so their texts compare (path::compare goes
    // part by part, and a scan asks for every file of the folder).
    for (const auto& r : replaced_)
        if (r.native() == file.native()) return true;
    return syncer_ && syncer_->Removing(file);
}

LocalSavedGames::~LocalSavedGames() {
    Flush();
    syncer_.reset();
}

void LocalSavedGames::WaitForSync() {
    Flush();
    if (syncer_) syncer_->WaitUntilIdle();
}

void LocalSavedGames::Flush() {
    if (unsynced_.empty() && replaced_.empty()) return;
    if (!syncer_) syncer_ = std::make_unique<Syncer>();
    syncer_->Hand(std::move(unsynced_), std::move(replaced_));
    unsynced_.clear();
    replaced_.clear();
}

fs::path LocalSavedGames::SetAside(const fs::path& file, const std::string& why) const {
    std::error_code ec;
    fs::create_directories(AsideFolder(), ec);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::string stem = file.filename().string();
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".snap") == 0) stem.resize(stem.size() - 5);
    for (int n = 0; n < 1000; ++n) {
        fs::path target =
            AsideFolder() / (stem + "." + why + "-" + std::to_string(now) + (n ? "-" + std::to_string(n) : "") + ".snap");
        if (fs::exists(target, ec)) continue;
        fs::rename(file, target, ec);
        if (ec) {
            Log::Warning("Snapshot file could not be set aside: " + file.string() + ": " + ec.message());
            return {};
        }
        return target;
    }
    return {};
}

bool LocalSavedGames::KeepAside(const std::string& name, const std::string& why, const SnapshotMetadataChange& meta,
                                const Bytes& bytes) {
    if (!IsValidSnapshotName(name) || !IsValidSnapshotName(why)) return false;
    std::error_code ec;
    fs::create_directories(AsideFolder(), ec);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    for (int n = 0; n < 1000; ++n) {
        fs::path target = AsideFolder() /
                          (name + "." + why + "-" + std::to_string(now) + (n ? "-" + std::to_string(n) : "") + ".snap");
        if (fs::exists(target, ec)) continue;
        std::string error;
        if (!WriteFileAtomically(target, EncodeFile(meta, bytes), &error, !deferredSync_)) {
            Log::Warning("Snapshot " + name + " could not be kept aside: " + error);
            return false;
        }
        if (deferredSync_) unsynced_.push_back(target);
        Log::Warning("Snapshot " + name + ": a version (" + why + ") was kept as " + target.string());
        return true;
    }
    return false;
}

template <class Fn>
void LocalSavedGames::Answer(Fn fn) const {
    if (answers_ == Answers::Immediate) fn();
    else PostToMainThread(std::move(fn));
}

bool LocalSavedGames::Usable(std::string* error) const {
    if (usable_) return true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        if (error) *error = "cannot make " + folder_.string() + ": " + ec.message();
        return false;
    }
    fs::path probe = folder_ / ".probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        if (!out.flush()) {
            if (error) *error = "cannot write in " + folder_.string();
            return false;
        }
    }
    fs::remove(probe, ec);
    // Temporary files of commits that were killed midway: their commit never happened.
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code kindError;
        if (IsAtomicTempFile(entry.path().filename().string()) && entry.symlink_status(kindError).type() == fs::file_type::regular) {
            fs::remove(entry.path(), kindError);
            Log::Info("Snapshot folder: removed the leftover temporary file " + entry.path().filename().string());
        }
    }
    usable_ = true;
    return true;
}

namespace {
// The two header lines of a snapshot file whose content is `length` bytes.
std::string FileHeader(const SnapshotMetadataChange& meta, size_t length) {
    nlohmann::json header = {
        {"description", meta.description}, {"playedTime", meta.totalPlayedSeconds}, {"length", length}};
    if (!meta.generations.empty()) header["generations"] = meta.generations;
    return std::string(kMagic) + "\n" + header.dump() + "\n";
}
std::string_view View(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
}  // namespace

std::string LocalSavedGames::EncodeFile(const SnapshotMetadataChange& meta, const Bytes& bytes) {
    std::string out = FileHeader(meta, bytes.size());
    out.append(bytes.begin(), bytes.end());
    return out;
}

bool LocalSavedGames::DecodeHeader(const std::string& head, size_t fileSize, SnapshotMetadataChange& meta,
                                   size_t& contentAt) {
    size_t first = head.find('\n');
    if (first == std::string::npos || head.compare(0, first, kMagic) != 0) return false;
    size_t second = head.find('\n', first + 1);
    if (second == std::string::npos) return false;
    auto header = nlohmann::json::parse(head.begin() + static_cast<long>(first) + 1,
                                        head.begin() + static_cast<long>(second), nullptr, false);
    if (header.is_discarded() || !header.is_object()) return false;
    auto len = header.find("length");
    auto played = header.find("playedTime");
    auto desc = header.find("description");
    if (len == header.end() || !len->is_number_unsigned() || played == header.end() || !played->is_number() ||
        desc == header.end() || !desc->is_string())
        return false;
    size_t length = len->get<size_t>();
    if (fileSize < second + 1 || fileSize - second - 1 != length) return false;  // cut short or padded
    meta.generations.clear();
    if (auto gens = header.find("generations"); gens != header.end()) {
        if (!gens->is_object()) return false;
        for (auto it = gens->begin(); it != gens->end(); ++it) {
            if (!it->is_number_integer()) return false;
            meta.generations[it.key()] = it->get<int64_t>();
        }
    }
    meta.description = desc->get<std::string>();
    meta.totalPlayedSeconds = played->get<double>();
    contentAt = second + 1;
    return true;
}

bool LocalSavedGames::DecodeFile(const std::string& text, SnapshotMetadataChange& meta, Bytes& bytes) {
    size_t contentAt = 0;
    if (!DecodeHeader(text, text.size(), meta, contentAt)) return false;
    bytes.assign(text.begin() + static_cast<long>(contentAt), text.end());
    return true;
}

void LocalSavedGames::Open(const std::string& name, DataSource, ConflictResolution strategy, OpenCallback done) {
    auto answer = [this, done](RequestStatus s, SnapshotMetadata m) {
        Answer([done, s, m] {
            if (done) done(s, m);
        });
    };
    if (!IsValidSnapshotName(name)) return answer(RequestStatus::InvalidName, MetaOf(name, nullptr, false));
    std::string error;
    if (!Usable(&error)) {
        Log::Warning("Snapshot folder not usable: " + error);
        return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));
    }

    // Every stored version of this snapshot.
    std::vector<Version> versions;
    std::error_code ec;
    const std::string prefix = name + ".";
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string file = entry.path().filename().string();
        const bool isMain = file == name + ".snap";
        const bool looksOther = !isMain && file.size() > prefix.size() + 5 && file.compare(0, prefix.size(), prefix) == 0 &&
                                file.compare(file.size() - 5, 5, ".snap") == 0;
        if (!isMain && !looksOther) continue;
        if (looksOther && !IsValidSnapshotName(file.substr(prefix.size(), file.size() - 5 - prefix.size()))) {
            Log::Warning("Snapshot folder: ignored " + file + " (not a snapshot name)");
            continue;
        }
        // A version a commit of this run replaced, waiting for the new one to reach the disk
        // (asked first: it needs no look at the file, and saves in a row leave many).
        if (looksOther && file.compare(prefix.size(), 8, "previous") == 0 && IsReplaced(entry.path())) continue;
        // A file this run committed and nothing changed since is known to be regular.
        const KnownFile* k = isMain ? Known(entry.path()) : nullptr;
        std::error_code kindError;
        if (!k && entry.symlink_status(kindError).type() != fs::file_type::regular) {
            Log::Warning("Snapshot folder: ignored " + file + " (not a regular file)");
            continue;
        }
        if (k) {
            Version v;
            v.path = entry.path();
            v.meta = k->meta;
            v.modifiedMs = k->modifiedMs;
            versions.push_back(std::move(v));
            continue;
        }
        if (auto v = ReadVersion(entry.path(), false)) {
            versions.push_back(std::move(*v));
            continue;
        }
        // Gone since the folder was listed (a replaced version the worker just removed).
        if (std::error_code gone; !fs::exists(entry.path(), gone)) continue;
        // A file that cannot be read is kept for whoever wants to look at it, out of the
        // way: reading it again at every save would gain nothing.
        fs::path kept = SetAside(entry.path(), "damaged");
        if (kept.empty()) return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));
        Log::Warning("Snapshot " + name + ": the unreadable file " + file + " was set aside as " + kept.string());
    }
    if (ec) return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));

    if (versions.empty()) return answer(RequestStatus::Success, MetaOf(name, nullptr, true));

    size_t best = 0;
    for (size_t i = 1; i < versions.size(); ++i) {
        const auto& a = versions[i];
        const auto& b = versions[best];
        bool better = false;
        switch (strategy) {
            case ConflictResolution::UseLongestPlaytime:
                better = a.meta.totalPlayedSeconds > b.meta.totalPlayedSeconds;
                break;
            case ConflictResolution::UseMostRecentlySaved: better = a.modifiedMs > b.modifiedMs; break;
            case ConflictResolution::UseOriginal: better = a.path == PathOf(name); break;
        }
        // On a tie the main file stays.
        if (!better && a.path == PathOf(name) && strategy == ConflictResolution::UseLongestPlaytime)
            better = a.meta.totalPlayedSeconds == b.meta.totalPlayedSeconds;
        if (better) best = i;
    }
    Version& winner = versions[best];
    if (versions.size() > 1 || winner.path != PathOf(name)) {
        // The old main file goes aside before the winner takes its place, so every version
        // stays somewhere whatever moment the process is killed at.
        for (auto& v : versions) {
            if (&v == &winner) continue;
            fs::path kept = SetAside(v.path, "lost");
            if (kept.empty()) return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));
            Log::Warning("Snapshot " + name + ": the version " + v.path.filename().string() + " (played " +
                         std::to_string(static_cast<long long>(v.meta.totalPlayedSeconds)) + " s) lost to " +
                         winner.path.filename().string() + " (played " +
                         std::to_string(static_cast<long long>(winner.meta.totalPlayedSeconds)) + " s) and was kept as " +
                         kept.string());
        }
        if (winner.path != PathOf(name)) {
            fs::rename(winner.path, PathOf(name), ec);
            if (ec) {
                Log::Warning("Snapshot conflict not resolved: " + ec.message());
                return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));
            }
        }
        winner.path = PathOf(name);
        winner.modifiedMs = ModifiedMs(winner.path);
    }
    answer(RequestStatus::Success, MetaOf(name, &winner, true));
}

void LocalSavedGames::Read(const SnapshotMetadata& snapshot, ReadCallback done) {
    auto answer = [this, done](RequestStatus s, Bytes b) {
        Answer([done, s, b = std::move(b)] {
            if (done) done(s, b);
        });
    };
    if (!snapshot.isOpen || !IsValidSnapshotName(snapshot.name)) return answer(RequestStatus::InternalError, {});
    fs::path p = PathOf(snapshot.name);
    std::error_code ec;
    // Only the regular file Open looked at counts (a link put there is not followed).
    if (fs::symlink_status(p, ec).type() != fs::file_type::regular) return answer(RequestStatus::Success, {});
    auto v = ReadVersion(p, true);
    if (!v) return answer(RequestStatus::IoError, {});
    answer(RequestStatus::Success, std::move(v->bytes));
}

void LocalSavedGames::Commit(const SnapshotMetadata& snapshot, const SnapshotMetadataChange& change, Bytes bytes,
                             CommitCallback done) {
    auto answer = [this, done](RequestStatus s, SnapshotMetadata m) {
        Answer([done, s, m] {
            if (done) done(s, m);
        });
    };
    if (!snapshot.isOpen || !IsValidSnapshotName(snapshot.name))
        return answer(RequestStatus::InternalError, MetaOf(snapshot.name, nullptr, false));
    std::string error;
    std::error_code ec;
    const fs::path target = PathOf(snapshot.name);
    // Replacing a file by renaming over it makes the file system write the new data out at
    // once (milliseconds per file). Without waiting for the disk, the old file is first
    // moved to a version name and removed after: at every moment the folder holds the old
    // or the new snapshot (or both, which Open resolves to the new one, longer played), so
    // a kill never loses an answered commit.
    // The old version is removed once the new one is on the disk (after Flush).
    fs::path previous;
    if (deferredSync_ && fs::symlink_status(target, ec).type() == fs::file_type::regular) {
        // Under a version name no file has (a name taken is never moved over).
        for (int n = 0; n < 1000; ++n) {
            fs::path name = folder_ / (snapshot.name + ".previous" + std::to_string(++replacedCount_) + ".snap");
            if (::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
                previous = std::move(name);
                break;
            }
            if (errno != EEXIST) break;
        }
    }
    // The same bytes as EncodeFile, without joining a big content to its header first (the
    // folder is there: Open listed it).
    if (!WriteFileAtomically(target, {FileHeader(change, bytes.size()), View(bytes)}, &error, !deferredSync_,
                             previous.empty() ? OldFile::SetAside : OldFile::MovedByCaller)) {
        if (!previous.empty()) fs::rename(previous, target, ec);
        Log::Warning("Snapshot not committed: " + error);
        return answer(RequestStatus::IoError, MetaOf(snapshot.name, nullptr, false));
    }
    if (!previous.empty()) replaced_.push_back(previous);
    if (deferredSync_) unsynced_.push_back(PathOf(snapshot.name));
    Version v;
    v.meta = change;
    v.modifiedMs = Remember(target, change);
    answer(RequestStatus::Success, MetaOf(snapshot.name, &v, false));
}

namespace {
bool Identify(const fs::path& file, struct stat& st) { return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode); }
int64_t ModifiedNs(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(st.st_mtim.tv_nsec);
}
}  // namespace

int64_t LocalSavedGames::Remember(const fs::path& file, const SnapshotMetadataChange& meta) {
    struct stat st {};
    if (!Identify(file, st)) {
        known_.erase(file.native());
        return ModifiedMs(file);
    }
    // As ModifiedMs reads it (the file time in whole milliseconds).
    const int64_t modifiedMs = ModifiedNs(st) / 1000000;
    known_[file.native()] = {meta,
                             modifiedMs,
                             static_cast<uint64_t>(st.st_dev),
                             static_cast<uint64_t>(st.st_ino),
                             static_cast<uint64_t>(st.st_size),
                             ModifiedNs(st)};
    return modifiedMs;
}

const LocalSavedGames::KnownFile* LocalSavedGames::Known(const fs::path& file) const {
    auto it = known_.find(file.native());
    if (it == known_.end()) return nullptr;
    struct stat st {};
    if (!Identify(file, st)) return nullptr;
    const KnownFile& k = it->second;
    const bool same = k.device == static_cast<uint64_t>(st.st_dev) && k.inode == static_cast<uint64_t>(st.st_ino) &&
                      k.size == static_cast<uint64_t>(st.st_size) && k.modifiedNs == ModifiedNs(st);
    return same ? &k : nullptr;
}

}  // namespace engine::platform
