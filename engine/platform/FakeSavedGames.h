#pragma once
// Test double of the saved-games service: snapshots in memory, failures chosen per name, and
// a log of what was asked. Answers come on the next frame, as the real service's do.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/SavedGames.h"
#include "engine/platform/SignIn.h"

namespace engine::platform {

class FakeSavedGames : public ISavedGames {
public:
    struct Stored {
        SnapshotMetadataChange meta;
        Bytes bytes;
    };
    std::map<std::string, Stored> snapshots;
    std::set<std::string> failOpen, failRead, failCommit;
    std::vector<std::string> opened, committed;  // names, in request order

    void Put(const std::string& name, const std::string& text, double playedSeconds = 0.0);
    std::string Text(const std::string& name) const;

    void Open(const std::string& name, DataSource source, ConflictResolution strategy, OpenCallback done) override;
    void Read(const SnapshotMetadata& snapshot, ReadCallback done) override;
    void Commit(const SnapshotMetadata& snapshot, const SnapshotMetadataChange& change, Bytes bytes,
                CommitCallback done) override;
};

// Test double of sign-in: answers with the status a test chose.
class FakeSignIn : public ISignIn {
public:
    SignInStatus silentResult = SignInStatus::Success;
    SignInStatus manualResult = SignInStatus::Success;
    bool authenticated = false;
    int silentCalls = 0, manualCalls = 0;

    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(Callback done) override;
    void ManuallyAuthenticate(Callback done) override;
    std::string PlayerId() const override { return authenticated ? "fake" : ""; }

private:
    void Answer(SignInStatus s, Callback done);
};

}  // namespace engine::platform
