/*
 * Exercises saved games kept as files in a folder, by making requests and then looking at both the
 * answers and the files left behind. The usual path is Open, which yields the metadata, then Read
 * or Commit with that metadata. A second LocalSavedGames on the same folder plays a later run of
 * the program, and files written straight into the folder play other devices, damage or a commit
 * that was cut off. Versions that lose and files that cannot be read are looked for in the aside
 * folder. The last tests cover sign-in and the device id, which rest on the same folder.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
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

// Gives each test a folder path of its own and turns requests that answer through callbacks into
// plain calls. Objects made in a test body are gone before TearDown removes the folder.
class SnapshotFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("griya-snap-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is cleared but not made, so a test that writes into it directly has to create
        // it first.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs one request to its answer.
    SnapshotMetadata OpenNow(LocalSavedGames& games, const std::string& name, RequestStatus* status = nullptr) {
        SnapshotMetadata meta;
        bool answered = false;
        // The callback writes to locals of this function by reference, so the answer has to arrive
        // before the function returns.
        games.Open(name, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
                   [&](RequestStatus s, const SnapshotMetadata& m) {
                       answered = true;
                       meta = m;
                       if (status) *status = s;
                   });
        // Works for both kinds of answer: one given inside the call needs no step, a deferred one
        // gets a single step to arrive.
        if (!answered) h.Step();
        EXPECT_TRUE(answered);
        return meta;
    }
    std::string ReadNow(LocalSavedGames& games, const SnapshotMetadata& meta, RequestStatus* status = nullptr) {
        // An empty result can mean an empty snapshot or a failed read; a caller that must tell
        // them apart passes status.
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
        // Starts as an error, so a commit that is never answered cannot pass for a success.
        RequestStatus status = RequestStatus::InternalError;
        games.Commit(meta, {"Save now", played}, Bytes(text.begin(), text.end()),
                     [&](RequestStatus s, const SnapshotMetadata&) { status = s; });
        h.Step();  // an immediate answer has come already; a deferred one comes now
        return status;
    }
    // Puts a well-formed snapshot file in place without a commit, under a file name the test
    // chooses. The stream is a temporary and closes at the end of the statement, so the file is
    // complete on return.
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

    // Quotes, a letter of two bytes in UTF-8, a line break and a control byte: the content must
    // come back byte for byte and not be treated as text.
    const std::string text = "{\"kosName\":\"Kos Ibu Sri \xC3\xA9\"}\n\x01 binary";
    EXPECT_EQ(CommitNow(games, meta, text, 12.5), RequestStatus::Success);

    LocalSavedGames again(dir);  // a later run
    auto reopened = OpenNow(again, "Other");
    EXPECT_EQ(reopened.totalPlayedSeconds, 12.5);
    EXPECT_EQ(reopened.description, "Save now");
    EXPECT_EQ(ReadNow(again, reopened), text);
    // A temporary file still here would mean that the commit answered before it had finished its
    // replacement.
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

// The files in the aside folder, with their contents.
std::map<std::string, std::string> AsideFiles(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // With an error code, a missing folder gives an iterator that is already at its end, so no
    // aside folder reads as no files.
    for (auto& e : fs::directory_iterator(dir / "aside", ec)) {
        std::string text;
        ReadWholeFile(e.path(), text);
        SnapshotMetadataChange m;
        Bytes b;
        // Content that does not decode is marked, so a damaged file can never be taken for a kept
        // snapshot with the same text.
        out[e.path().filename().string()] =
            LocalSavedGames::DecodeFile(text, m, b) ? std::string(b.begin(), b.end()) : "<raw>" + text;
    }
    return out;
}

// Compares only the start of the name, since the part after "lost-" is not known to the test; the
// content must match in full.
bool AsideHolds(const std::map<std::string, std::string>& aside, const std::string& start, const std::string& text) {
    for (auto& [name, content] : aside)
        if (name.rfind(start, 0) == 0 && content == text) return true;
    return false;
}

TEST_F(SnapshotFolder, OpenResolvesVersionsToTheLongestPlayedTimeAndKeepsTheLosers) {
    WriteVersion("User.snap", "main", 100);
    WriteVersion("User.phone.snap", "phone", 250);
    WriteVersion("User.tablet.snap", "tablet", 180);
    // Has the longest time of all, so if it were wrongly taken for a version of User it would win
    // and the test would notice.
    WriteVersion("Username.snap", "another snapshot", 999);
    LocalSavedGames games(dir);
    auto meta = OpenNow(games, "User");
    EXPECT_EQ(meta.totalPlayedSeconds, 250);
    EXPECT_EQ(ReadNow(games, meta), "phone");
    EXPECT_FALSE(fs::exists(dir / "User.phone.snap"));
    EXPECT_FALSE(fs::exists(dir / "User.tablet.snap"));
    EXPECT_TRUE(fs::exists(dir / "Username.snap")) << "a snapshot whose name only starts alike is not a version";
    // Nothing is deleted: the versions that lost are kept, named after what they were.
    auto aside = AsideFiles(dir);
    // 250 wins over 100 and 180, which leaves two losers. The main file has no version part in its
    // name, so it is kept as "User.lost-" and the tablet's as "User.tablet.lost-".
    EXPECT_EQ(aside.size(), 2u);
    EXPECT_TRUE(AsideHolds(aside, "User.lost-", "main"));
    EXPECT_TRUE(AsideHolds(aside, "User.tablet.lost-", "tablet"));
    // The next open finds one version and reads no aside file.
    LocalSavedGames again(dir);
    EXPECT_EQ(ReadNow(again, OpenNow(again, "User")), "phone");
    // Still two: opening a folder that is already resolved must not set anything aside again.
    EXPECT_EQ(AsideFiles(dir).size(), 2u);
}

TEST_F(SnapshotFolder, GenerationsTravelWithTheSnapshot) {
    LocalSavedGames games(dir);
    auto meta = OpenNow(games, "Other");
    RequestStatus status = RequestStatus::InternalError;
    games.Commit(meta, {"Save now", 5, {{"Other", 7}, {"User", 6}}}, Bytes{'x'},
                 [&](RequestStatus s, const SnapshotMetadata&) { status = s; });
    // No frame is stepped here, so the answer must have come by the time Flush returns.
    games.Flush();
    EXPECT_EQ(status, RequestStatus::Success);
    LocalSavedGames again(dir);
    auto reopened = OpenNow(again, "Other");
    EXPECT_EQ(reopened.generations, (std::map<std::string, int64_t>{{"Other", 7}, {"User", 6}}));
}

// What a damaged or odd file in the folder does to the snapshot it belongs to.
TEST_F(SnapshotFolder, DamagedAndOddFilesNeverWinAndNeverFreezeTheSnapshot) {
    fs::create_directories(dir);
    // Lies beside the test's folder, not in it, so TearDown does not reach it and the test removes
    // it itself.
    const std::string outside = (dir.parent_path() / (dir.filename().string() + "-outside.snap")).string();
    // One state of the folder: make builds it, reads is the content Open must settle on, and
    // asidePrefix is how the name of the single kept file begins.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reads;        // what the snapshot reads after Open
        std::string asidePrefix;  // a file kept aside, empty for none
    };
    // A valid file, from which the "cut short" case drops the last byte. Even one missing byte
    // must count as damage.
    auto whole = LocalSavedGames::EncodeFile({"Save other", 10}, Bytes{'{', '}'});
    std::vector<Case> cases = {
        {"garbage", [&] { std::ofstream(dir / "Currency.snap") << "not a snapshot at all"; }, "", "Currency.damaged-"},
        {"empty file", [&] { std::ofstream(dir / "Currency.snap"); }, "", "Currency.damaged-"},
        {"cut short", [&] { std::ofstream(dir / "Currency.snap") << whole.substr(0, whole.size() - 1); }, "",
         "Currency.damaged-"},
        {"damaged second version",
         [&] {
             WriteVersion("Currency.snap", "good", 5);
             std::ofstream(dir / "Currency.phone.snap") << "junk";
         },
         "good", "Currency.phone.damaged-"},
        {"link to a file outside",
         [&] {
             // The good version has only 5 seconds against 1e9 behind the link. Were the link
             // followed, the longest time would pick "evil".
             WriteVersion("Currency.snap", "good", 5);
             std::ofstream(outside, std::ios::binary)
                 << LocalSavedGames::EncodeFile({"evil", 1e9}, Bytes{'e', 'v', 'i', 'l'});
             fs::create_symlink(outside, dir / "Currency.evil.snap");
         },
         "good", ""},
        {"main file is a link",
         [&] {
             // Here the link is in the main file's place, so there is no good version and the
             // snapshot reads empty. The commit further down must replace the link and not write
             // through it.
             std::ofstream(outside, std::ios::binary)
                 << LocalSavedGames::EncodeFile({"evil", 1e9}, Bytes{'e', 'v', 'i', 'l'});
             fs::create_symlink(outside, dir / "Currency.snap");
         },
         "", ""},
        {"a folder named like a version",
         [&] {
             WriteVersion("Currency.snap", "good", 5);
             fs::create_directories(dir / "Currency.dir.snap");
         },
         "good", ""},
        {"odd version name",
         [&] {
             WriteVersion("Currency.snap", "good", 5);
             // The space keeps this file from counting as a version, in spite of its long time. It
             // is not moved aside either.
             WriteVersion("Currency.a b.snap", "odd", 1e9);
         },
         "good", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so files kept aside by one case are not counted
        // in the next.
        fs::remove_all(dir);
        fs::remove(outside);
        fs::create_directories(dir);
        c.make();
        LocalSavedGames games(dir);
        RequestStatus status = RequestStatus::IoError;
        auto meta = OpenNow(games, "Currency", &status);
        // Damage is not an error to the caller: Open succeeds and offers what is left, or an empty
        // snapshot.
        EXPECT_EQ(status, RequestStatus::Success);
        EXPECT_EQ(ReadNow(games, meta), c.reads);
        auto aside = AsideFiles(dir);
        if (c.asidePrefix.empty()) {
            EXPECT_TRUE(aside.empty());
        } else {
            // Must stop the test when it fails, because the next line reads the first entry of the
            // map.
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside.begin()->first.rfind(c.asidePrefix, 0), 0u) << aside.begin()->first;
        }
        // The next commit makes the snapshot whole again.
        EXPECT_EQ(CommitNow(games, meta, "{\"Money\":1}", 20), RequestStatus::Success);
        LocalSavedGames later(dir);
        // The odd files may still be there with their 1e9 seconds, so this also shows that they do
        // not beat the 20 just committed.
        EXPECT_EQ(ReadNow(later, OpenNow(later, "Currency")), "{\"Money\":1}");
        std::string outsideText;
        if (fs::exists(outside)) {
            ReadWholeFile(outside, outsideText);
            EXPECT_NE(outsideText.find("evil"), std::string::npos) << "a file outside the folder is never written";
        }
    }
    fs::remove(outside);
}

// A commit moves the old file to a version name before the new one takes its place; a kill
// at either step leaves a folder that opens to the old or the new snapshot, never neither.
TEST_F(SnapshotFolder, AKilledCommitOpensToTheOldOrTheNewSnapshot) {
    // The state after the old file has moved away and before the new one is in place: only the
    // previous version and a half-written temporary file.
    WriteVersion("Other.previous.snap", "old", 10);
    std::ofstream(dir / "Other.snap.tmp-77") << "half";
    LocalSavedGames killedBeforeTheNew(dir);
    EXPECT_EQ(ReadNow(killedBeforeTheNew, OpenNow(killedBeforeTheNew, "Other")), "old");

    fs::remove_all(dir);
    // The main name wins a tie in played time. Otherwise a kill just before the old file is
    // removed would bring back the old snapshot.
    WriteVersion("Other.snap", "new", 10);  // same played time: nothing played in between
    WriteVersion("Other.previous.snap", "old", 10);
    LocalSavedGames killedBeforeTheCleanUp(dir);
    EXPECT_EQ(ReadNow(killedBeforeTheCleanUp, OpenNow(killedBeforeTheCleanUp, "Other")), "new");

    {
        LocalSavedGames games(dir);
        // Each round opens while the file replaced by the round before may still be there, which
        // is where it could be mistaken for another device's version.
        for (int played = 11; played <= 13; ++played) {
            // The version a commit replaced waits for the new one to reach the disk; until
            // then the next commit's open passes it over (it is neither a conflict nor lost).
            auto meta = OpenNow(games, "Other");
            EXPECT_EQ(CommitNow(games, meta, "newer " + std::to_string(played), played), RequestStatus::Success);
        }
        // Waits for the outstanding work, so that the read after it sees the last of the three
        // commits.
        games.Flush();
        EXPECT_EQ(ReadNow(games, OpenNow(games, "Other")), "newer 13");
    }  // the folder's last syncs are done
    std::vector<std::string> files;
    // Folders are passed over, since an aside folder may rightly exist; only loose files count as
    // remains of a commit.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Other.snap"}) << "finished commits leave one file";
    // The folder may be there or not. What matters is that no text from the loop's own commits
    // ended up in it.
    if (fs::exists(dir / "aside"))
        for (const auto& e : fs::directory_iterator(dir / "aside")) {
            std::string kept;
            ReadWholeFile(e.path(), kept);
            EXPECT_EQ(kept.find("newer"), std::string::npos) << "a replaced version was taken for a conflict";
        }
    LocalSavedGames again(dir);
    EXPECT_EQ(ReadNow(again, OpenNow(again, "Other")), "newer 13");
}

// A file replaced without waiting for the disk: a kill between moving the old file away
// and putting the new one in place leaves the old file under its previous name, which reads.
TEST_F(SnapshotFolder, AFileReplacedWithoutSyncReadsAsTheOldOrTheNewAfterAKill) {
    fs::create_directories(dir);
    const fs::path file = dir / "griya.generations";
    // The last argument turns off waiting for the disk. The first write has nothing to replace,
    // the second replaces "old".
    ASSERT_TRUE(WriteFileAtomically(file, "old", nullptr, false));
    ASSERT_TRUE(WriteFileAtomically(file, "new", nullptr, false));
    std::string text;
    ASSERT_TRUE(ReadReplacedFile(file, text));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(fs::exists(PreviousOf(file))) << "a finished replace leaves one file";

    fs::rename(file, PreviousOf(file));  // killed after the old file was moved away
    ASSERT_TRUE(ReadReplacedFile(file, text));
    // With the file itself gone, the read falls back to the previous name.
    EXPECT_EQ(text, "new");
    // Writes while only the previous file exists, as the next run after a kill would. The new
    // content must then win over that leftover.
    ASSERT_TRUE(WriteFileAtomically(file, "newer", nullptr, false));
    ASSERT_TRUE(ReadReplacedFile(file, text));
    EXPECT_EQ(text, "newer");
    // Neither the file nor a previous one exists, so there is nothing to fall back on and the read
    // reports failure.
    EXPECT_FALSE(ReadReplacedFile(dir / "missing", text));
}

TEST_F(SnapshotFolder, LeftoverTemporaryFilesAreRemovedWhenTheFolderIsOpened) {
    WriteVersion("Other.snap", "good", 5);
    std::ofstream(dir / "Other.snap.tmp-12345") << "half a commit";
    // Belongs to a snapshot that is not opened here; the clean-up covers the whole folder, not
    // just the requested name.
    std::ofstream(dir / "User.snap.tmp-999") << "";
    LocalSavedGames games(dir);
    EXPECT_EQ(ReadNow(games, OpenNow(games, "Other")), "good");
    for (auto& e : fs::directory_iterator(dir)) EXPECT_FALSE(IsAtomicTempFile(e.path().filename().string())) << e.path();
}

TEST_F(SnapshotFolder, NamesThatCouldLeaveTheFolderAreRefused) {
    LocalSavedGames games(dir);
    // A dot is refused because it separates name and version: "dot.name" would be stored as
    // dot.name.snap, which reads as version "name" of "dot". The others hold a path separator, are
    // empty or are too long.
    for (const std::string& name : std::vector<std::string>{"../escape", "a/b", "", "dot.name", std::string(101, 'x')}) {
        // Starts as Success, so the check passes only if the refusal is really reported.
        RequestStatus status = RequestStatus::Success;
        auto meta = OpenNow(games, name, &status);
        EXPECT_EQ(status, RequestStatus::InvalidName) << name;
        EXPECT_FALSE(meta.isOpen);
    }
    // The place where "../escape" would have landed.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.snap"));
}

TEST_F(SnapshotFolder, SignInSucceedsOnlyWhenTheFolderCanBeUsed) {
    // The folder does not exist yet, so a missing folder alone must not make the sign-in fail.
    LocalSavedGames usable(dir / "snapshots");
    LocalSignIn ok(usable);
    SignInStatus got = SignInStatus::Canceled;
    ok.Authenticate([&](SignInStatus s) { got = s; });
    h.Step();
    EXPECT_EQ(got, SignInStatus::Success);
    EXPECT_TRUE(ok.IsAuthenticated());

    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    // The parent of this path is a plain file, so the folder cannot be made.
    LocalSavedGames blocked(dir / "blocker" / "snapshots");
    LocalSignIn bad(blocked);
    bad.ManuallyAuthenticate([&](SignInStatus s) { got = s; });
    h.Step();
    // The variable still held Success from the first sign-in, so the second answer must have
    // replaced it.
    EXPECT_EQ(got, SignInStatus::Failed);
    EXPECT_FALSE(bad.IsAuthenticated());
}

TEST_F(SnapshotFolder, DeviceIdIsMadeOnceAndKept) {
    std::string first = LoadOrMakeDeviceId(dir);
    EXPECT_EQ(first.size(), 32u);
    // The second call gets the same folder and must return the id made by the first, not a fresh
    // one.
    EXPECT_EQ(LoadOrMakeDeviceId(dir), first);
    auto p = Platform::Local(dir, "1.2.3");
    EXPECT_EQ(p.app.deviceId, first);
    EXPECT_EQ(p.app.version, "1.2.3");
    std::string token;
    // Added before Start, so the token is caught whether it comes inside the call or on the next
    // frame.
    p.push->TokenReceived.Add([&](const std::string& t) { token = t; });
    p.push->Start(p.app.deviceId);
    h.Step();
    EXPECT_EQ(token, "local-" + first);
}

}  // namespace
