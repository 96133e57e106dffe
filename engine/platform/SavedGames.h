#pragma once
// Saved games: named snapshots of bytes with a description and a total played time, the
// calls a game makes of a phone's cloud saved-games service. Every answer comes on the main
// thread (MainThread.h). RequestStatus::Success is the only success.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::platform {

enum class RequestStatus { Success, NotAuthenticated, NotFound, InvalidName, Conflict, IoError, Timeout, InternalError };

const char* ToString(RequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

enum class ConflictResolution { UseLongestPlaytime, UseMostRecentlySaved, UseOriginal };

struct SnapshotMetadata {
    std::string name;
    std::string description;
    double totalPlayedSeconds = 0.0;
    int64_t lastModifiedUnixMs = 0;
    bool isOpen = false;  // handed out by Open; Read and Commit need an open snapshot
    // The game's own bookkeeping, stored with the snapshot and handed back unread: which
    // save generation each snapshot of the game held when this one was committed (this one
    // included). Empty for a snapshot committed without it.
    std::map<std::string, int64_t> generations;
};

struct SnapshotMetadataChange {
    std::string description;
    double totalPlayedSeconds = 0.0;
    std::map<std::string, int64_t> generations;
};

using Bytes = std::vector<uint8_t>;

class ISavedGames {
public:
    using OpenCallback = std::function<void(RequestStatus, const SnapshotMetadata&)>;
    using ReadCallback = std::function<void(RequestStatus, const Bytes&)>;
    using CommitCallback = std::function<void(RequestStatus, const SnapshotMetadata&)>;

    virtual ~ISavedGames() = default;
    // Opens (or creates, empty) the snapshot of that name; several stored versions are
    // resolved by the strategy before the answer.
    virtual void Open(const std::string& name, DataSource source, ConflictResolution strategy, OpenCallback done) = 0;
    // The snapshot's bytes; an empty list when it was never committed.
    virtual void Read(const SnapshotMetadata& snapshot, ReadCallback done) = 0;
    // Replaces the snapshot's bytes and metadata.
    virtual void Commit(const SnapshotMetadata& snapshot, const SnapshotMetadataChange& change, Bytes bytes,
                        CommitCallback done) = 0;
    // Ends a run of commits that belong together. A service that defers making commits
    // durable (against a power cut; a killed process never loses an answered commit) does
    // it once here, for all of them.
    virtual void Flush() {}
    // Keeps a version of a snapshot that a game chose not to use (it lost to a newer copy,
    // or cannot be read) apart from the snapshots, before a commit writes over it. False
    // when it could not be kept; a service that keeps old versions itself keeps nothing.
    virtual bool KeepAside(const std::string& name, const std::string& why, const SnapshotMetadataChange& meta,
                           const Bytes& bytes) {
        (void)name, (void)why, (void)meta, (void)bytes;
        return true;
    }
    // False (with the reason) when the service cannot be used at all (its folder cannot be
    // made): every request would fail, so a game goes on with its local save.
    virtual bool Available(std::string* why) const {
        (void)why;
        return true;
    }
};

// Snapshot names are short identifiers: letters, digits, '_' and '-', at most 100 long.
bool IsValidSnapshotName(const std::string& name);

}  // namespace engine::platform
