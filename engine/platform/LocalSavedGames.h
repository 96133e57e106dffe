#pragma once
// Saved games kept in a local snapshot folder: one file per snapshot, "<name>.snap", holding
// a header line with the description, the total played time and the content length, then the
// content bytes. Other versions of a snapshot ("<name>.<version>.snap", for example a copy
// brought over from another device) are resolved on Open by the conflict strategy: the
// winner becomes "<name>.snap" and the others are moved, never deleted, into the folder
// "aside" (with a log line naming each). Only regular files directly in the folder whose
// names are made of letters, digits, '_' and '-' are read; a link, a folder, a device or an
// odd name is ignored with a log line. A snapshot file that cannot be read (damaged, cut
// short) is moved aside too and the snapshot opens empty, so the next commit makes it whole.
// Temporary files of a commit that was killed midway are removed when the folder is first
// used. Commits replace the file atomically (AtomicFile.h); by default they do not wait for
// the disk one by one: Flush makes the commits so far durable on a worker thread, in one
// batch, and only then removes the versions they replaced.
//
// Answers come at once by default: the folder is on this device, and committing in the same
// step as the save that asked for it means a snapshot is never older than the local store
// after the process is killed. With deferred answers it behaves like a remote service,
// answering on the next frame.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SavedGames.h"

namespace engine::platform {

class LocalSavedGames : public ISavedGames {
public:
    enum class Answers { Immediate, NextFrame };
    explicit LocalSavedGames(std::filesystem::path folder, Answers answers = Answers::Immediate);
    ~LocalSavedGames() override;
    LocalSavedGames(const LocalSavedGames&) = delete;
    LocalSavedGames& operator=(const LocalSavedGames&) = delete;

    // Where versions that lost a conflict and damaged files are kept.
    std::filesystem::path AsideFolder() const { return folder_ / "aside"; }
    // With true (the default) commits wait for Flush to reach the disk; false makes each
    // commit wait for the disk itself.
    void SetDeferredSync(bool deferred) { deferredSync_ = deferred; }

    const std::filesystem::path& Folder() const { return folder_; }
    // Makes the folder when missing and checks that files can be written there (once: a
    // folder found usable is not probed again).
    bool Usable(std::string* error = nullptr) const;

    void Open(const std::string& name, DataSource source, ConflictResolution strategy, OpenCallback done) override;
    void Read(const SnapshotMetadata& snapshot, ReadCallback done) override;
    void Commit(const SnapshotMetadata& snapshot, const SnapshotMetadataChange& change, Bytes bytes,
                CommitCallback done) override;
    void Flush() override;
    // Flushes, then returns once the worker has synced every file and removed every replaced
    // version: for a caller that reads the folder from outside the game.
    void WaitForSync();
    // Writes the version into the aside folder as a snapshot file "<name>.<why>-<time>.snap".
    bool KeepAside(const std::string& name, const std::string& why, const SnapshotMetadataChange& meta,
                   const Bytes& bytes) override;
    bool Available(std::string* why) const override { return Usable(why); }

    // File form, exposed for tests and tools.
    static std::string EncodeFile(const SnapshotMetadataChange& meta, const Bytes& bytes);
    // False when the text is not a whole snapshot file.
    static bool DecodeFile(const std::string& text, SnapshotMetadataChange& meta, Bytes& bytes);
    // The header at the start of a file of `fileSize` bytes; false when it is not whole.
    static bool DecodeHeader(const std::string& head, size_t fileSize, SnapshotMetadataChange& meta, size_t& contentAt);

private:
    std::filesystem::path PathOf(const std::string& name) const { return folder_ / (name + ".snap"); }

    template <class Fn>
    void Answer(Fn fn) const;
    // Moves a file into the aside folder under a free name; the new path, empty on failure.
    std::filesystem::path SetAside(const std::filesystem::path& file, const std::string& why) const;

    class Syncer;
    std::filesystem::path folder_;
    Answers answers_;
    mutable bool usable_ = false;
    bool deferredSync_ = true;
    // Whether the file is a version a commit of this run replaced, not removed yet.
    bool IsReplaced(const std::filesystem::path& file) const;

    // The header of each snapshot file this run committed, with what identifies the file (a
    // file that changed since is read again): an Open over saves in a row needs no read.
    struct KnownFile {
        SnapshotMetadataChange meta;
        int64_t modifiedMs = 0;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0;
    };
    std::map<std::string, KnownFile> known_;
    // Returns the file's modified time, in milliseconds.
    int64_t Remember(const std::filesystem::path& file, const SnapshotMetadataChange& meta);
    const KnownFile* Known(const std::filesystem::path& file) const;

    std::vector<std::filesystem::path> unsynced_;
    std::vector<std::filesystem::path> replaced_;  // handed to the worker at the next Flush
    int replacedCount_ = 0;
    std::unique_ptr<Syncer> syncer_;
};

}  // namespace engine::platform
