/*
 * Lists saved snapshots by reading the start of each file in the local folder, or by handing the
 * request to a service that lists for itself. A file becomes an entry only if its name, type and
 * header all pass; the entries are then sorted newest first.
 */
#include "engine/platform/SnapshotListing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/platform/LocalSavedGames.h"

namespace engine::platform {
namespace fs = std::filesystem;

bool ListLocalSnapshots(const LocalSavedGames& games, std::vector<SnapshotMetadata>& out, std::string* error) {
    out.clear();
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries and is reported after the
    // loop.
    for (const auto& entry : fs::directory_iterator(games.Folder(), ec)) {
        const std::string file = entry.path().filename().string();
        // The size test keeps out a file named just ".snap", which would leave an empty name.
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".snap") != 0) continue;
        const std::string name = file.substr(0, file.size() - 5);
        if (!IsValidSnapshotName(name)) continue;  // other versions and odd names
        std::error_code kind;
        // symlink_status does not follow links, so links are skipped along with folders.
        if (entry.symlink_status(kind).type() != fs::file_type::regular) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string head(512, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // A file shorter than 512 bytes fills only part of the buffer; the rest is cut off before
        // decoding.
        head.resize(static_cast<size_t>(in.gcount()));
        SnapshotMetadataChange meta;
        size_t contentAt = 0;
        // Gets the whole file's size as well, because head may hold only its beginning.
        if (!LocalSavedGames::DecodeHeader(head, static_cast<size_t>(entry.file_size(kind)), meta, contentAt)) continue;
        SnapshotMetadata m;
        m.name = name;
        m.description = meta.description;
        m.totalPlayedSeconds = meta.totalPlayedSeconds;
        const auto written = entry.last_write_time(kind);
        m.lastModifiedUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::file_clock::to_sys(written).time_since_epoch())
                                   .count();
        out.push_back(std::move(m));
    }
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    // Equal times fall back to the name, which keeps the order stable.
    std::sort(out.begin(), out.end(), [](const SnapshotMetadata& a, const SnapshotMetadata& b) {
        return a.lastModifiedUnixMs != b.lastModifiedUnixMs ? a.lastModifiedUnixMs > b.lastModifiedUnixMs
                                                            : a.name < b.name;
    });
    return true;
}

void ListSnapshots(ISavedGames& games, ISnapshotListing::ListCallback done) {
    // A service's own listing goes first and takes over the callback; the local branch below
    // answers before this function returns.
    if (auto* listing = dynamic_cast<ISnapshotListing*>(&games)) return listing->ListSnapshots(std::move(done));
    std::vector<SnapshotMetadata> out;
    if (auto* local = dynamic_cast<LocalSavedGames*>(&games)) {
        const bool ok = ListLocalSnapshots(*local, out, nullptr);
        if (done) done(ok ? RequestStatus::Success : RequestStatus::IoError, out);
        return;
    }
    if (done) done(RequestStatus::InternalError, out);
}

}  // namespace engine::platform
