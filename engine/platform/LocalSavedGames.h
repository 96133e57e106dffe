#pragma once
// Saved games kept in a local snapshot folder: one file per snapshot, "<name>.snap", holding
// a header line with the description, the total played time and the content length, then the
// content bytes. Other versions of a snapshot ("<name>.<anything>.snap", for example a copy
// brought over from another device) are resolved on Open by the conflict strategy: the
// winner becomes "<name>.snap" and the others are removed. Commits replace the file
// atomically (AtomicFile.h).
//
// Answers come at once by default: the folder is on this device, and committing in the same
// step as the save that asked for it means a snapshot is never older than the local store
// after the process is killed. With deferred answers it behaves like a remote service,
// answering on the next frame.
#include <filesystem>

#include "engine/platform/SavedGames.h"

namespace engine::platform {

class LocalSavedGames : public ISavedGames {
public:
    enum class Answers { Immediate, NextFrame };
    explicit LocalSavedGames(std::filesystem::path folder, Answers answers = Answers::Immediate);

    const std::filesystem::path& Folder() const { return folder_; }
    // Makes the folder when missing and checks that files can be written there (once: a
    // folder found usable is not probed again).
    bool Usable(std::string* error = nullptr) const;

    void Open(const std::string& name, DataSource source, ConflictResolution strategy, OpenCallback done) override;
    void Read(const SnapshotMetadata& snapshot, ReadCallback done) override;
    void Commit(const SnapshotMetadata& snapshot, const SnapshotMetadataChange& change, Bytes bytes,
                CommitCallback done) override;

    // File form, exposed for tests and tools.
    static std::string EncodeFile(const SnapshotMetadataChange& meta, const Bytes& bytes);
    // False when the text is not a whole snapshot file.
    static bool DecodeFile(const std::string& text, SnapshotMetadataChange& meta, Bytes& bytes);

private:
    std::filesystem::path PathOf(const std::string& name) const { return folder_ / (name + ".snap"); }

    template <class Fn>
    void Answer(Fn fn) const;

    std::filesystem::path folder_;
    Answers answers_;
    mutable bool usable_ = false;
};

}  // namespace engine::platform
