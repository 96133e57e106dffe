#pragma once
// The saved games a service holds, for a picker: each snapshot's metadata (name, description,
// played time, last change), newest first. A service that can list implements this beside
// ISavedGames; the local snapshot folder lists its "<name>.snap" files.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SavedGames.h"

namespace engine::platform {

class LocalSavedGames;

class ISnapshotListing {
public:
    using ListCallback = std::function<void(RequestStatus, const std::vector<SnapshotMetadata>&)>;
    virtual ~ISnapshotListing() = default;
    virtual void ListSnapshots(ListCallback done) = 0;
};

// The snapshots of a local folder (only headers are read; a file that does not read is left
// out). False with `error` when the folder cannot be read.
bool ListLocalSnapshots(const LocalSavedGames& games, std::vector<SnapshotMetadata>& out, std::string* error);

// Whatever the service offers: a local folder or a listing service; IoError when it cannot.
void ListSnapshots(ISavedGames& games, ISnapshotListing::ListCallback done);

}  // namespace engine::platform
