// The online database's two back ends answer alike: a code read alone by its exact key (a
// bound parameter), used up in one transaction by its copies, two clients on the last copy
// giving one use, reports added once per key; and on PostgreSQL the game's role can do only
// its three things.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "tests/store/OnlineFixture.h"

namespace griya::test {
namespace {

using engine::platform::CodeUse;
using engine::platform::GiftCodeRow;

// Builds a money code of 1000 with the given copies. Passing nullopt stores no copies value at
// all, which is a different case from "0". Users is left unset, and the read test relies on that.
GiftCodeRow Code(std::optional<std::string> copies) {
    GiftCodeRow r;
    r.Type = "Money";
    r.Count = "1000";
    r.Copies = std::move(copies);
    return r;
}

class OnlineDatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db = std::make_unique<OnlineDb>(GetParam());
        // A skip in SetUp keeps the test body from running. That matters because a skipped
        // OnlineDb has no admin back end, so the first Put would go through a null pointer.
        if (!db->SkipReason().empty()) GTEST_SKIP() << db->SkipReason();
    }
    std::unique_ptr<OnlineDb> db;
};

TEST_P(OnlineDatabaseTest, ACodeIsReadAloneByItsExactKey) {
    db->Put("ABC12", Code("3"));
    // The second row differs in its copies, so the "3" checked below also shows that the right row
    // came back.
    db->Put("OTHER", Code(std::nullopt));
    auto game = db->GameBackend();
    auto found = game->ReadCode("ABC12");
    ASSERT_TRUE(found.ok()) << found.status().message();
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->Type, "Money");
    EXPECT_EQ((*found)->Copies, "3");
    EXPECT_FALSE((*found)->Users.has_value());
    // Each key misses ABC12 in one way: by case, as a prefix, as SQL text, as a wildcard, as an
    // empty string. A miss must be a successful answer holding no row, not an error. Since case
    // counts here, a code typed in lower case has to be folded before it reaches the back end.
    for (const char* key : {"abc12", "ABC1", "ABC12' OR '1'='1", "%", ""}) {
        auto none = game->ReadCode(key);
        ASSERT_TRUE(none.ok()) << key;
        EXPECT_FALSE(none->has_value()) << key;
    }
}

TEST_P(OnlineDatabaseTest, AUseLowersOrRemovesByCopies) {
    struct Case {
        const char* what;
        std::optional<std::string> copies;
        bool kept;
        // Compared only when the row stays; an empty value means there is nothing left to compare.
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"one copy left: the code goes", "1", false, {}},
        {"three: two are left", "3", true, "2"},
        {"no copies value: the first use takes it", std::nullopt, false, {}},
        {"copies that are no number stay", "x", true, "x"},
        {"zero copies: the use takes it", "0", false, {}},
    };
    auto game = db->GameBackend();
    for (const auto& c : cases) {
        // The same key serves every case, so Put must also replace a row. After "3" has become
        // "2", KODE1 is still stored when the next case puts it again.
        db->Put("KODE1", Code(c.copies));
        auto used = game->UseCode("KODE1");
        ASSERT_TRUE(used.ok()) << c.what << ": " << used.status().message();
        EXPECT_EQ(*used, CodeUse::Used) << c.what;
        auto row = db->Row("KODE1");
        EXPECT_EQ(row.has_value(), c.kept) << c.what;
        if (row && c.after) {
            EXPECT_EQ(row->Copies, c.after) << c.what;
        }
    }
    // Using an unknown code is an ordinary answer, Gone, and not a failed call.
    auto gone = game->UseCode("NOSUCH");
    ASSERT_TRUE(gone.ok());
    EXPECT_EQ(*gone, CodeUse::Gone);
}

TEST_P(OnlineDatabaseTest, TwoClientsOnTheLastCopyGetOneUse) {
    // One round could pass by lucky timing, so the race is run five times. Put starts each round
    // again with a single copy.
    for (int round = 0; round < 5; ++round) {
        db->Put("LAST", Code("1"));
        auto a = db->Client(), b = db->Client();
        // Both uses are started before either result is waited for. Calling get() on the first
        // before starting the second would run them one after the other and test no race.
        auto fa = a->UseCode("LAST");
        auto fb = b->UseCode("LAST");
        auto ra = fa.get(), rb = fb.get();
        ASSERT_TRUE(ra.ok() && rb.ok()) << ra.status().message() << rb.status().message();
        // The two comparisons add up as 0 or 1, so the sum is 1 when exactly one client got the
        // copy. The loser must still get an ok answer, as the line above requires.
        EXPECT_EQ((*ra == CodeUse::Used) + (*rb == CodeUse::Used), 1) << "round " << round;
        EXPECT_FALSE(db->Row("LAST").has_value());
    }
}

TEST_P(OnlineDatabaseTest, AReportIsAddedOncePerKey) {
    auto client = db->Client();
    EXPECT_TRUE(client->AddReport("DEV42", "Judul", "Isi laporan").get().ok());
    // The same key with another title is refused. The checks below show that the first report was
    // neither replaced nor changed.
    EXPECT_FALSE(client->AddReport("DEV42", "Lagi", "Kunci yang sama").get().ok());
    // Read through the admin side, because the game's role has no right to read reports on
    // PostgreSQL.
    auto reports = db->Admin().Reports();
    ASSERT_TRUE(reports.ok());
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ((*reports)[0].Title, "Judul");
    EXPECT_EQ((*reports)[0].Description, "Isi laporan");
}

INSTANTIATE_TEST_SUITE_P(Backends, OnlineDatabaseTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

// What the game's role may not do: write or remove codes, read the reports.
TEST(PostgresRole, TheGameCanOnlyReadUseAndReport) {
    OnlineDb db(Backend::Postgres);
    if (!db.SkipReason().empty()) GTEST_SKIP() << db.SkipReason();
    db.Put("ROLE1", Code("5"));
    std::string why;
    PGconn* c = PQconnectdb(PostgresServer::Shared(&why)->Game().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    // Each statement is sent on its own, so one failing does not stop the next from being tried.
    // The UPDATE and DELETE have no WHERE and would hit ROLE1 if they were allowed, which the
    // check for "5" after the loop would show.
    for (const char* sql :
         {"INSERT INTO gift_codes (code, type) VALUES ('MINE', 'Money')", "UPDATE gift_codes SET copies = '999'",
          "DELETE FROM gift_codes", "SELECT * FROM bug_reports", "CREATE TABLE mine (x int)"}) {
        PGresult* r = PQexec(c, sql);
        EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << sql;
        PQclear(r);
    }
    PQfinish(c);
    EXPECT_EQ(db.Row("ROLE1")->Copies, "5");
    // Its three rights work.
    auto game = db.GameBackend();
    EXPECT_TRUE(game->ReadCode("ROLE1").ok());
    EXPECT_TRUE(game->UseCode("ROLE1").ok());
    EXPECT_TRUE(game->AddReport("K1", "t", "d").ok());
    // The role that was refused a plain UPDATE still lowers the copies through UseCode, from 5 to
    // 4.
    EXPECT_EQ(db.Row("ROLE1")->Copies, "4");
}

}  // namespace
}  // namespace griya::test
