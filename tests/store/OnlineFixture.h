#pragma once
// The online database for tests, on both back ends: an SQLite file in a temp folder, or a
// throw-away PostgreSQL server (initdb/pg_ctl in a temp folder, run as the unprivileged
// 'postgres' user when the tests run as root, listening only on a socket in that folder under
// a free port number). One server serves the whole test program; each test empties its
// tables. Without the server programs the PostgreSQL cases skip, saying so.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/OnlineDatabase.h"

namespace griya::test {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class PostgresServer {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    // The program's one server, started on first use; null (with the reason) when none can be.
    static PostgresServer* Shared(std::string* why) {
        static std::unique_ptr<PostgresServer> server;
        static std::string failure;
        if (!server && failure.empty()) {
            auto s = std::make_unique<PostgresServer>();
            failure = s->Start();
            if (failure.empty()) server = std::move(s);
        }
        if (why) *why = failure;
        return server.get();
    }

    ~PostgresServer() {
        if (started_) Run(Bin("pg_ctl") + " -D " + dir_ + "/data -m immediate -w stop >/dev/null 2>&1");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    std::string Admin() const { return Connection("griya_admin"); }
    std::string Game() const { return Connection("griya_game"); }

private:
    std::string Connection(const std::string& user) const {
        return "host=" + dir_ + " port=" + std::to_string(port_) + " dbname=postgres user=" + user +
               " connect_timeout=10";
    }
    static std::string Bin(const std::string& program) { return std::string(kBin) + "/" + program; }
    // As the server's own user when we are root (initdb and the server refuse root).
    std::string Run(const std::string& command) const {
        const std::string full = asUser_.empty() ? command : "runuser -u " + asUser_ + " -- sh -c '" + command + "'";
        return std::system(full.c_str()) == 0 ? std::string() : "failed: " + command;
    }
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int port = 0;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        if (fd >= 0) close(fd);
        return port ? port : 54329;
    }

public:
    std::string Start() {
        if (!std::filesystem::exists(Bin("initdb")) || !std::filesystem::exists(Bin("pg_ctl")))
            return std::string("no PostgreSQL 15 server programs under ") + kBin + " (scripts/setup installs them)";
        char tmpl[] = "/tmp/griya-pg-XXXXXX";
        if (!mkdtemp(tmpl)) return "no temp folder";
        dir_ = tmpl;
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) return "running as root and there is no 'postgres' user to run the server as";
            asUser_ = "postgres";
            if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return "cannot hand the temp folder to postgres";
        }
        port_ = FreePort();
        if (auto e = Run(Bin("initdb") + " -D " + dir_ + "/data -U griya_admin -A trust --no-sync -E UTF8 >" + dir_ +
                         "/initdb.log 2>&1");
            !e.empty())
            return e;
        const std::string options = "-p " + std::to_string(port_) + " -k " + dir_ +
                                    " -c listen_addresses= -c fsync=off -c full_page_writes=off";
        if (auto e = Run(Bin("pg_ctl") + " -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 -o \"" + options +
                         "\" start >/dev/null 2>&1");
            !e.empty())
            return e;
        started_ = true;
        auto admin = engine::platform::OpenPostgresOnline(Admin());
        if (auto s = admin->InstallSchema("griya_game"); !s) return s.message();
        return {};
    }

private:
    std::string dir_;
    std::string asUser_;
    int port_ = 0;
    bool started_ = false;
};

// A database that cannot be reached.
class Unreachable final : public engine::platform::IOnlineBackend {
public:
    engine::Result<std::optional<engine::platform::GiftCodeRow>> ReadCode(const std::string&) override {
        return Down();
    }
    engine::Result<engine::platform::CodeUse> UseCode(const std::string&) override { return Down(); }
    engine::Status AddReport(const std::string&, const std::string&, const std::string&) override { return Down(); }
    engine::Status InstallSchema(const std::string&) override { return Down(); }
    engine::Status PutCode(const std::string&, const engine::platform::GiftCodeRow&) override { return Down(); }
    engine::Result<std::vector<Report>> Reports() override { return Down(); }

private:
    static engine::Status Down() { return engine::Status::Error("no route to the database"); }
};

// One test's database: its admin side (to add codes, read reports) and clients of the game.
class OnlineDb {
public:
    explicit OnlineDb(Backend backend) : backend_(backend) {
        if (backend == Backend::Sqlite) {
            char tmpl[] = "/tmp/griya-online-XXXXXX";
            if (mkdtemp(tmpl)) folder_ = tmpl;
            file_ = std::filesystem::path(folder_) / engine::platform::OnlineDatabase::kSqliteFile;
            admin_ = engine::platform::OpenSqliteOnline(file_);
            return;
        }
        server_ = PostgresServer::Shared(&skip_);
        if (!server_) return;
        admin_ = engine::platform::OpenPostgresOnline(server_->Admin());
        Truncate();  // each test starts from empty tables
    }
    ~OnlineDb() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // Empty when the back end can run; otherwise why not (the test skips).
    const std::string& SkipReason() const { return skip_; }
    engine::platform::IOnlineBackend& Admin() { return *admin_; }

    // A client as the game holds it (the game's role on PostgreSQL).
    std::shared_ptr<engine::platform::OnlineDatabase> Client() const {
        if (backend_ == Backend::Sqlite) {
            auto file = file_;
            return std::make_shared<engine::platform::OnlineDatabase>(
                [file] { return engine::platform::OpenSqliteOnline(file); });
        }
        auto conn = server_->Game();
        return std::make_shared<engine::platform::OnlineDatabase>(
            [conn] { return engine::platform::OpenPostgresOnline(conn); });
    }
    // The game's back end itself, for direct calls.
    std::unique_ptr<engine::platform::IOnlineBackend> GameBackend() const {
        return backend_ == Backend::Sqlite ? engine::platform::OpenSqliteOnline(file_)
                                           : engine::platform::OpenPostgresOnline(server_->Game());
    }
    // The connection a run takes (GRIYA_ONLINE_DB); "" for the SQLite file.
    std::string GameConnection() const { return backend_ == Backend::Postgres ? server_->Game() : std::string(); }
    const std::filesystem::path& SqliteFile() const { return file_; }

    void Put(const std::string& code, engine::platform::GiftCodeRow row) {
        ASSERT_TRUE(admin_->PutCode(code, row).ok());
    }
    // The stored row of a code, none when gone.
    std::optional<engine::platform::GiftCodeRow> Row(const std::string& code) {
        auto r = admin_->ReadCode(code);
        EXPECT_TRUE(r.ok()) << r.status().message();
        return r ? *r : std::nullopt;
    }

private:
    void Truncate() {
        PGconn* c = PQconnectdb(server_->Admin().c_str());
        PGresult* r = PQexec(c, "TRUNCATE gift_codes, bug_reports");
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
    }

    Backend backend_;
    std::string folder_;
    std::filesystem::path file_;
    PostgresServer* server_ = nullptr;
    std::string skip_;
    std::unique_ptr<engine::platform::IOnlineBackend> admin_;
};

}  // namespace griya::test
