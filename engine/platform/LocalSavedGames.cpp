#include "engine/platform/LocalSavedGames.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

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

std::optional<Version> ReadVersion(const fs::path& p) {
    std::string text;
    if (!ReadWholeFile(p, text)) return std::nullopt;
    Version v;
    v.path = p;
    if (!LocalSavedGames::DecodeFile(text, v.meta, v.bytes)) return std::nullopt;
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
    }
    return m;
}

}  // namespace

LocalSavedGames::LocalSavedGames(fs::path folder, Answers answers) : folder_(std::move(folder)), answers_(answers) {}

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
    usable_ = true;
    return true;
}

std::string LocalSavedGames::EncodeFile(const SnapshotMetadataChange& meta, const Bytes& bytes) {
    nlohmann::json header = {{"description", meta.description},
                             {"playedTime", meta.totalPlayedSeconds},
                             {"length", bytes.size()}};
    std::string out = std::string(kMagic) + "\n" + header.dump() + "\n";
    out.append(bytes.begin(), bytes.end());
    return out;
}

bool LocalSavedGames::DecodeFile(const std::string& text, SnapshotMetadataChange& meta, Bytes& bytes) {
    size_t first = text.find('\n');
    if (first == std::string::npos || text.compare(0, first, kMagic) != 0) return false;
    size_t second = text.find('\n', first + 1);
    if (second == std::string::npos) return false;
    auto header = nlohmann::json::parse(text.begin() + static_cast<long>(first) + 1,
                                        text.begin() + static_cast<long>(second), nullptr, false);
    if (header.is_discarded() || !header.is_object()) return false;
    auto len = header.find("length");
    auto played = header.find("playedTime");
    auto desc = header.find("description");
    if (len == header.end() || !len->is_number_unsigned() || played == header.end() || !played->is_number() ||
        desc == header.end() || !desc->is_string())
        return false;
    size_t length = len->get<size_t>();
    if (text.size() - second - 1 != length) return false;  // cut short or padded: not a whole file
    meta.description = desc->get<std::string>();
    meta.totalPlayedSeconds = played->get<double>();
    bytes.assign(text.begin() + static_cast<long>(second) + 1, text.end());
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
    bool mainCorrupt = false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        bool isMain = file == name + ".snap";
        bool isOther = !isMain && file.size() > name.size() + 6 && file.compare(0, name.size() + 1, name + ".") == 0 &&
                       file.compare(file.size() - 5, 5, ".snap") == 0;
        if (!isMain && !isOther) continue;
        auto v = ReadVersion(entry.path());
        if (v) versions.push_back(std::move(*v));
        else if (isMain) mainCorrupt = true;
        else Log::Warning("Snapshot version unreadable, ignored: " + entry.path().string());
    }
    if (ec) return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));

    if (versions.empty()) {
        // A main file that cannot be read is not silently treated as empty: its content
        // might be the only copy of a save.
        if (mainCorrupt) return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));
        return answer(RequestStatus::Success, MetaOf(name, nullptr, true));
    }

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
        if (better) best = i;
    }
    Version& winner = versions[best];
    if (versions.size() > 1 || winner.path != PathOf(name)) {
        if (winner.path != PathOf(name) &&
            !WriteFileAtomically(PathOf(name), EncodeFile(winner.meta, winner.bytes), &error)) {
            Log::Warning("Snapshot conflict not resolved: " + error);
            return answer(RequestStatus::IoError, MetaOf(name, nullptr, false));
        }
        for (auto& v : versions)
            if (v.path != PathOf(name)) fs::remove(v.path, ec);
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
    if (!fs::exists(p, ec)) return answer(RequestStatus::Success, {});
    auto v = ReadVersion(p);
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
    fs::create_directories(folder_, ec);
    if (!WriteFileAtomically(PathOf(snapshot.name), EncodeFile(change, bytes), &error)) {
        Log::Warning("Snapshot not committed: " + error);
        return answer(RequestStatus::IoError, MetaOf(snapshot.name, nullptr, false));
    }
    Version v;
    v.meta = change;
    v.modifiedMs = ModifiedMs(PathOf(snapshot.name));
    answer(RequestStatus::Success, MetaOf(snapshot.name, &v, false));
}

}  // namespace engine::platform
