#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/AppInfo.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/LocalSignIn.h"
#include "engine/platform/Platform.h"
#include "tests/support/Harness.h"

namespace fs = std::filesystem;
using namespace engine::platform;

namespace {

class SnapshotFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("griya-snap-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs one request to its answer.
    SnapshotMetadata OpenNow(LocalSavedGames& games, const std::string& name, RequestStatus* status = nullptr) {
        SnapshotMetadata meta;
        bool answered = false;
        games.Open(name, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
                   [&](RequestStatus s, const SnapshotMetadata& m) {
                       answered = true;
                       meta = m;
                       if (status) *status = s;
                   });
        if (!answered) h.Step();
        EXPECT_TRUE(answered);
        return meta;
    }
    std::string ReadNow(LocalSavedGames& games, const SnapshotMetadata& meta, RequestStatus* status = nullptr) {
        std::string text;
        bool answered = false;
        games.Read(meta, [&](RequestStatus s, const Bytes& b) {
            answered = true;
            text.assign(b.begin(), b.end());
            if (status) *status = s;
        });
        if (!answered) h.Step();
        EXPECT_TRUE(answered);
        return text;
    }
    RequestStatus CommitNow(LocalSavedGames& games, const SnapshotMetadata& meta, const std::string& text, double played) {
        RequestStatus status = RequestStatus::InternalError;
        games.Commit(meta, {"Save now", played}, Bytes(text.begin(), text.end()),
                     [&](RequestStatus s, const SnapshotMetadata&) { status = s; });
        h.Step();  // an immediate answer has come already; a deferred one comes now
        return status;
    }
    void WriteVersion(const std::string& file, const std::string& text, double played) {
        fs::create_directories(dir);
        std::ofstream(dir / file, std::ios::binary)
            << LocalSavedGames::EncodeFile({"Save other", played}, Bytes(text.begin(), text.end()));
    }

    griya::test::Harness h;
    fs::path dir;
};

TEST_F(SnapshotFolder, CommitThenReadGivesTheBytesAndMetadataBack) {
    LocalSavedGames games(dir, LocalSavedGames::Answers::NextFrame);
    bool early = false;
    games.Open("Other", DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
               [&](RequestStatus, const SnapshotMetadata&) { early = true; });
    EXPECT_FALSE(early) << "a deferred answer comes on a later frame, never inside the request";
    h.Step();
    EXPECT_TRUE(early);
    auto meta = OpenNow(games, "Other");
    EXPECT_TRUE(meta.isOpen);
    EXPECT_EQ(meta.totalPlayedSeconds, 0.0);
    EXPECT_EQ(ReadNow(games, meta), "") << "a snapshot never committed reads back empty";

    const std::string text = "{\"kosName\":\"Kos Ibu Sri \xC3\xA9\"}\n\x01 binary";
    EXPECT_EQ(CommitNow(games, meta, text, 12.5), RequestStatus::Success);

    LocalSavedGames again(dir);  // a later run
    auto reopened = OpenNow(again, "Other");
    EXPECT_EQ(reopened.totalPlayedSeconds, 12.5);
    EXPECT_EQ(reopened.description, "Save now");
    EXPECT_EQ(ReadNow(again, reopened), text);
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(SnapshotFolder, OpenResolvesVersionsToTheLongestPlayedTime) {
    WriteVersion("User.snap", "main", 100);
    WriteVersion("User.phone.snap", "phone", 250);
    WriteVersion("User.tablet.snap", "tablet", 180);
    WriteVersion("Username.snap", "another snapshot", 999);
    LocalSavedGames games(dir);
    auto meta = OpenNow(games, "User");
    EXPECT_EQ(meta.totalPlayedSeconds, 250);
    EXPECT_EQ(ReadNow(games, meta), "phone");
    EXPECT_FALSE(fs::exists(dir / "User.phone.snap"));
    EXPECT_FALSE(fs::exists(dir / "User.tablet.snap"));
    EXPECT_TRUE(fs::exists(dir / "Username.snap")) << "a snapshot whose name only starts alike is not a version";
}

TEST_F(SnapshotFolder, DamagedFilesFailInsteadOfReadingEmpty) {
    WriteVersion("Currency.snap", "{\"Money\":5}", 10);
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(dir / "Currency.snap", whole));
    // Every cut of the file is refused: a half-written file never passes as a snapshot.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SnapshotMetadataChange m;
        Bytes b;
        EXPECT_FALSE(LocalSavedGames::DecodeFile(whole.substr(0, cut), m, b)) << cut;
    }
    std::ofstream(dir / "Currency.snap", std::ios::binary) << whole.substr(0, whole.size() - 3);
    LocalSavedGames games(dir);
    RequestStatus status = RequestStatus::Success;
    OpenNow(games, "Currency", &status);
    EXPECT_EQ(status, RequestStatus::IoError);
    EXPECT_TRUE(fs::exists(dir / "Currency.snap")) << "the damaged file is kept";
}

TEST_F(SnapshotFolder, NamesThatCouldLeaveTheFolderAreRefused) {
    LocalSavedGames games(dir);
    for (const std::string& name : std::vector<std::string>{"../escape", "a/b", "", "dot.name", std::string(101, 'x')}) {
        RequestStatus status = RequestStatus::Success;
        auto meta = OpenNow(games, name, &status);
        EXPECT_EQ(status, RequestStatus::InvalidName) << name;
        EXPECT_FALSE(meta.isOpen);
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.snap"));
}

TEST_F(SnapshotFolder, SignInSucceedsOnlyWhenTheFolderCanBeUsed) {
    LocalSavedGames usable(dir / "snapshots");
    LocalSignIn ok(usable);
    SignInStatus got = SignInStatus::Canceled;
    ok.Authenticate([&](SignInStatus s) { got = s; });
    h.Step();
    EXPECT_EQ(got, SignInStatus::Success);
    EXPECT_TRUE(ok.IsAuthenticated());

    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    LocalSavedGames blocked(dir / "blocker" / "snapshots");
    LocalSignIn bad(blocked);
    bad.ManuallyAuthenticate([&](SignInStatus s) { got = s; });
    h.Step();
    EXPECT_EQ(got, SignInStatus::Failed);
    EXPECT_FALSE(bad.IsAuthenticated());
}

TEST_F(SnapshotFolder, DeviceIdIsMadeOnceAndKept) {
    std::string first = LoadOrMakeDeviceId(dir);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(LoadOrMakeDeviceId(dir), first);
    auto p = Platform::Local(dir, "1.2.3");
    EXPECT_EQ(p.app.deviceId, first);
    EXPECT_EQ(p.app.version, "1.2.3");
    std::string token;
    p.push->TokenReceived.Add([&](const std::string& t) { token = t; });
    p.push->Start(p.app.deviceId);
    h.Step();
    EXPECT_EQ(token, "local-" + first);
}

}  // namespace
