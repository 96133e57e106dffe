/*
 * Serves snapshots from a map and sign-in results from preset fields. A request settles its status
 * and changes the state at once; only the callback is posted to the main thread, with its values
 * captured. A snapshot goes through Open, which yields metadata marked open, and then Read or
 * Commit, which refuse metadata without that mark.
 */
#include "engine/platform/FakeSavedGames.h"

#include "engine/platform/MainThread.h"

namespace engine::platform {

void FakeSavedGames::Put(const std::string& name, const std::string& text, double playedSeconds) {
    snapshots[name] = {{"Save test", playedSeconds}, Bytes(text.begin(), text.end())};
}

std::string FakeSavedGames::Text(const std::string& name) const {
    auto it = snapshots.find(name);
    return it == snapshots.end() ? std::string() : std::string(it->second.bytes.begin(), it->second.bytes.end());
}

void FakeSavedGames::Open(const std::string& name, DataSource, ConflictResolution, OpenCallback done) {
    // Logged before the failure check, so failed opens are listed too, whereas committed lists
    // successes only.
    opened.push_back(name);
    SnapshotMetadata m;
    m.name = name;
    RequestStatus s = RequestStatus::Success;
    if (failOpen.count(name)) s = RequestStatus::IoError;
    else {
        m.isOpen = true;
        // An unknown name still opens successfully, with default metadata, so a first Commit can
        // create it.
        auto it = snapshots.find(name);
        if (it != snapshots.end()) {
            m.description = it->second.meta.description;
            m.totalPlayedSeconds = it->second.meta.totalPlayedSeconds;
            m.generations = it->second.meta.generations;
        }
    }
    PostToMainThread([done, s, m] {
        if (done) done(s, m);
    });
}

void FakeSavedGames::Read(const SnapshotMetadata& snapshot, ReadCallback done) {
    RequestStatus s = snapshot.isOpen && !failRead.count(snapshot.name) ? RequestStatus::Success : RequestStatus::IoError;
    Bytes b;
    if (s == RequestStatus::Success) {
        auto it = snapshots.find(snapshot.name);
        // A name that was opened but never stored reads as Success with no bytes.
        if (it != snapshots.end()) b = it->second.bytes;
    }
    PostToMainThread([done, s, b] {
        if (done) done(s, b);
    });
}

void FakeSavedGames::Commit(const SnapshotMetadata& snapshot, const SnapshotMetadataChange& change, Bytes bytes,
                            CommitCallback done) {
    SnapshotMetadata m;
    m.name = snapshot.name;
    RequestStatus s = snapshot.isOpen && !failCommit.count(snapshot.name) ? RequestStatus::Success : RequestStatus::IoError;
    if (s == RequestStatus::Success) {
        committed.push_back(snapshot.name);
        // The stored metadata is replaced as a whole; nothing of an earlier entry is merged in.
        snapshots[snapshot.name] = {change, std::move(bytes)};
        m.description = change.description;
        m.totalPlayedSeconds = change.totalPlayedSeconds;
        m.generations = change.generations;
    }
    PostToMainThread([done, s, m] {
        if (done) done(s, m);
    });
}

void FakeSignIn::Authenticate(Callback done) {
    ++silentCalls;
    Answer(silentResult, std::move(done));
}

void FakeSignIn::ManuallyAuthenticate(Callback done) {
    ++manualCalls;
    Answer(manualResult, std::move(done));
}

void FakeSignIn::Answer(SignInStatus s, Callback done) {
    // Set before the callback is posted, so IsAuthenticated is already true while the answer is
    // pending; a later failed attempt does not clear it.
    if (s == SignInStatus::Success) authenticated = true;
    PostToMainThread([done = std::move(done), s] {
        if (done) done(s);
    });
}

}  // namespace engine::platform
