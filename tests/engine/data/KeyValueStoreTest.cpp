#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/data/DataFolder.h"
#include "engine/data/MemoryStore.h"
#include "engine/data/SqliteStore.h"

namespace fs = std::filesystem;
using engine::data::KeyValue;
using engine::data::KeyValueStore;
using engine::data::MemoryStore;
using engine::data::SqliteStore;

namespace {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "griya-kv-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class Stores : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::Log::SetMuted(true);
        if (GetParam()) {
            auto s = std::make_unique<SqliteStore>();
            ASSERT_TRUE(s->OpenInFolder(folder_.path() / "data")) << s->LastError();
            store_ = std::move(s);
        } else {
            store_ = std::make_unique<MemoryStore>();
        }
    }
    void TearDown() override { engine::Log::SetMuted(false); }
    TempFolder folder_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(Stores, WritesReadsReplacesAndRemoves) {
    KeyValueStore& s = *store_;
    EXPECT_FALSE(s.HasData("Currency"));
    EXPECT_EQ(s.Load("Currency"), "");
    EXPECT_TRUE(s.ok());

    const std::string unicode = "Kost \"Mawar\" \xE2\x80\x94 Rp 1.500  ZR \xF0\x9F\x8F\xA0";  // em dash, house emoji
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(s.Save("Currency", "{\"Money\":750000}"));
    ASSERT_TRUE(s.Save("User", unicode));
    ASSERT_TRUE(s.Save("Other", withNul));
    ASSERT_TRUE(s.Save("Empty", ""));
    EXPECT_TRUE(s.HasData("Currency"));
    EXPECT_TRUE(s.HasData("Empty"));  // an empty text is still an entry
    EXPECT_EQ(s.Load("User"), unicode);
    EXPECT_EQ(s.Load("Other"), withNul);

    ASSERT_TRUE(s.Save("Currency", "{\"Money\":1}"));
    EXPECT_EQ(s.Load("Currency"), "{\"Money\":1}");

    const std::string big(200000, 'x');
    const KeyValue batch[] = {{"A", "1"}, {"B", big}, {"Currency", "{}"}};
    ASSERT_TRUE(s.SetMany(batch));
    EXPECT_EQ(s.Load("B"), big);
    EXPECT_EQ(s.Load("Currency"), "{}");

    ASSERT_TRUE(s.Remove("A"));
    EXPECT_FALSE(s.HasData("A"));
    EXPECT_TRUE(s.Remove("NeverThere"));
    // Keys are texts bound as parameters: quotes and SQL in a key are just characters.
    const std::string odd = "x'); DROP TABLE kv; --";
    ASSERT_TRUE(s.Save(odd, "v"));
    EXPECT_EQ(s.Load(odd), "v");
    EXPECT_EQ(s.Load("B"), big);
}

INSTANTIATE_TEST_SUITE_P(Both, Stores, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Sqlite" : "Memory"; });

TEST(SqliteStore, EntriesPersistAcrossReopen) {
    TempFolder dir;
    {
        SqliteStore s;
        ASSERT_TRUE(s.OpenInFolder(dir.path()));
        ASSERT_TRUE(s.Save("Kavling", "{\"Plots\":[]}"));
    }
    SqliteStore s;
    ASSERT_TRUE(s.OpenInFolder(dir.path()));
    EXPECT_EQ(s.Load("Kavling"), "{\"Plots\":[]}");
}

// A session of saves folds its journal into the file as it goes: the journal stays bounded
// and the file holds the latest saves, also with the process killed before any close.
TEST(SqliteStore, TheJournalIsFoldedInDuringASessionOfSaves) {
    TempFolder dir;
    const fs::path wal = dir.path() / "griya.db-wal";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteStore s;
        if (!s.OpenInFolder(dir.path())) _exit(2);
        // About 60 MB of saves of two records, back to back, as a long session of auto-saves
        // makes them. Each save changes every page of its record: SQLite writes only the pages
        // of a record that differ from what they held.
        std::uintmax_t largest = 0;
        for (int i = 0; i < 600; ++i) {
            const std::string kavling = std::to_string(i) + std::string(90 * 1024, char('a' + i % 26));
            const std::string money = "{\"Money\":" + std::to_string(i) + "}";
            const KeyValue entries[] = {{"Currency", money}, {"Kavling", kavling}};
            if (!s.SetMany(entries)) _exit(3);
            std::error_code ec;
            largest = std::max(largest, fs::exists(wal, ec) ? fs::file_size(wal, ec) : 0);
        }
        // Four times the checkpoint mark, and the transaction that crossed it.
        _exit(largest <= 4 * 4 * 1024 * 1024 + 256 * 1024 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: open, 3: write, 4: the journal grew past its bound";
    // The file alone (the journal may lag a little) holds far more than the first saves.
    EXPECT_GT(fs::file_size(dir.path() / "griya.db"), 64u * 1024u);
    SqliteStore s;
    ASSERT_TRUE(s.OpenInFolder(dir.path()));
    EXPECT_EQ(s.Load("Currency"), "{\"Money\":599}");
}

// A write that returned is on disk: a child process writes and is killed with SIGKILL the
// moment the write returns (no close, no exit handlers); the parent then reads it back.
TEST(SqliteStore, ReturnedWriteSurvivesAKill) {
    TempFolder dir;
    const fs::path file = dir.path() / "griya.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SqliteStore s;
        bool ok = s.Open(file);
        for (int i = 0; ok && i < 20; ++i) ok = s.Save("Key" + std::to_string(i), "value " + std::to_string(i));
        const KeyValue batch[] = {{"Batch1", "b1"}, {"Batch2", "b2"}};
        ok = ok && s.SetMany(batch);
        char c = ok ? '1' : '0';
        // Tell the parent the writes returned, then die without any cleanup.
        if (write(pipeFds[1], &c, 1) != 1) _exit(3);
        raise(SIGKILL);
        _exit(2);
    }
    close(pipeFds[1]);
    char c = 0;
    ASSERT_EQ(read(pipeFds[0], &c, 1), 1);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(c, '1');

    SqliteStore s;
    ASSERT_TRUE(s.Open(file)) << s.LastError();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(s.Load("Key" + std::to_string(i)), "value " + std::to_string(i));
    EXPECT_EQ(s.Load("Batch2"), "b2");
}

TEST(SqliteStore, DamagedFileIsReportedNotCrashedOn) {
    engine::Log::SetMuted(true);
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
         }},
        {"pages overwritten",
         [](const fs::path& f) {
             // Everything past the first page (the schema): the table's pages.
             auto size = fs::file_size(f);
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(SqliteStore::kPageSize);
             io << std::string(size - SqliteStore::kPageSize, '\x5a');
         }},
        {"cut short",
         [](const fs::path& f) { fs::resize_file(f, 5000); }},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const fs::path file = dir.path() / "griya.db";
        {
            SqliteStore s;
            ASSERT_TRUE(s.Open(file));
            const std::string big(6000, 'v');
            for (int i = 0; i < 8; ++i) ASSERT_TRUE(s.Save("K" + std::to_string(i), big));
            // Fold the journal into the main file so the damage hits the stored pages.
            s.Close();
        }
        ASSERT_FALSE(fs::exists(dir.path() / "griya.db-wal") && fs::file_size(dir.path() / "griya.db-wal") > 0)
            << c.name;
        c.damage(file);

        SqliteStore s;
        bool opened = s.Open(file);
        if (opened) {
            // Damage the open could not see must still show as a failed read, not a crash.
            std::string v = s.Load("K3");
            EXPECT_FALSE(s.ok() && v == std::string(6000, 'v')) << c.name;
        } else {
            EXPECT_FALSE(s.ok()) << c.name;
            EXPECT_NE(s.LastError().find(file.string()), std::string::npos) << c.name << ": " << s.LastError();
            EXPECT_FALSE(s.IsOpen());
            // Every later call fails cleanly.
            EXPECT_FALSE(s.Save("K", "v"));
            EXPECT_EQ(s.Load("K0"), "");
            EXPECT_FALSE(s.ok());
        }
    }
    engine::Log::SetMuted(false);
}

TEST(SqliteStore, UnopenableFolderIsReported) {
    engine::Log::SetMuted(true);
    TempFolder dir;
    std::ofstream(dir.path() / "file") << "x";
    SqliteStore s;
    EXPECT_FALSE(s.OpenInFolder(dir.path() / "file" / "sub"));
    EXPECT_FALSE(s.LastError().empty());
    engine::Log::SetMuted(false);
}

TEST(MemoryStore, FailingStoreAnswersFalse) {
    engine::Log::SetMuted(true);
    MemoryStore s;
    s.SetFailing(true);
    EXPECT_FALSE(s.Save("A", "1"));
    EXPECT_FALSE(s.ok());
    s.SetFailing(false);
    EXPECT_FALSE(s.HasData("A"));
    EXPECT_TRUE(s.ok());
    engine::Log::SetMuted(false);
}

TEST(DataFolder, OverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/x/share", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(engine::data::DataFolder(fs::path("/tmp/mine")), fs::path("/tmp/mine"));
    EXPECT_EQ(engine::data::DataFolder(), fs::path("/x/share/griya"));
    EXPECT_EQ(engine::data::DataFolder(fs::path()), fs::path("/x/share/griya"));
    setenv("XDG_DATA_HOME", "relative/share", 1);  // ignored: not absolute
    EXPECT_EQ(engine::data::DataFolder(), fs::path("/home/p/.local/share/griya"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::data::DataFolder(), fs::path("/home/p/.local/share/griya"));

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
