// The online database on a PostgreSQL server through libpq. Every value goes as a bound
// parameter. The game's role may read the codes, call the use-up function (which runs with
// its owner's rights and locks the code's row) and add reports; nothing else, so a player
// holding the game's credentials can neither make nor change a code.
#include <libpq-fe.h>

#include <memory>

#include "engine/platform/OnlineDatabase.h"

namespace engine::platform {

namespace {

// The script can be run again on a filled database: IF NOT EXISTS keeps the tables and their rows,
// OR REPLACE swaps only the function. FOR UPDATE makes a second caller wait for the first one's
// commit, so two never count down from the same number. found_row tells a missing code from one
// whose copies are NULL. Copies "3" become "2"; "1", "0" or NULL delete the row. The fixed
// search_path keeps the owner's rights on the intended tables, and the last REVOKE is needed
// because PostgreSQL lets PUBLIC execute new functions by default.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS gift_codes (
    code text PRIMARY KEY, users text, type text, value text, count text, copies text);
CREATE TABLE IF NOT EXISTS bug_reports (
    key text PRIMARY KEY,
    title text NOT NULL CHECK (length(title) BETWEEN 1 AND 100),
    description text NOT NULL CHECK (length(description) BETWEEN 1 AND 2000),
    created_at timestamptz NOT NULL DEFAULT now());
CREATE OR REPLACE FUNCTION griya_use_code(p_code text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    c text;
    found_row boolean;
    n bigint;
BEGIN
    SELECT copies, true INTO c, found_row FROM gift_codes WHERE code = p_code FOR UPDATE;
    IF found_row IS NULL THEN
        RETURN 'gone';
    END IF;
    IF c IS NULL THEN
        DELETE FROM gift_codes WHERE code = p_code;
        RETURN 'used';
    END IF;
    IF c !~ '^\s*[+-]?[0-9]{1,10}\s*$' THEN
        RETURN 'used';  -- copies that are no number are left as they are
    END IF;
    n := btrim(c)::bigint;
    IF n < -2147483648 OR n > 2147483647 THEN
        RETURN 'used';
    END IF;
    IF n - 1 <= 0 THEN
        DELETE FROM gift_codes WHERE code = p_code;
    ELSE
        UPDATE gift_codes SET copies = (n - 1)::text WHERE code = p_code;
    END IF;
    RETURN 'used';
END $$;
REVOKE ALL ON gift_codes, bug_reports FROM PUBLIC;
REVOKE ALL ON FUNCTION griya_use_code(text) FROM PUBLIC;
)SQL";

// Deleter that hands each libpq result back through PQclear, so early returns in the methods below
// leak nothing.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, ResultFree>;

// Holds one connection, opened by the first call that needs it and reused after that. There is no
// locking here, and libpq forbids two threads using one connection at the same time, so calls must
// not overlap.
class PostgresOnline final : public IOnlineBackend {
public:
    explicit PostgresOnline(std::string connection) : connection_(std::move(connection)) {}
    ~PostgresOnline() override {
        if (conn_) PQfinish(conn_);
    }

    // Three outcomes: an error status when the query failed, an empty optional when no such code
    // exists, otherwise the row. The code is the primary key, so row 0 is the only one.
    Result<std::optional<GiftCodeRow>> ReadCode(const std::string& code) override {
        auto r =
            Exec("SELECT users, type, value, count, copies FROM gift_codes WHERE code = $1", {code}, PGRES_TUPLES_OK);
        if (!r) return r.status();
        PGresult* res = r->get();
        if (PQntuples(res) == 0) return std::optional<GiftCodeRow>();
        // PQgetvalue gives an empty string for NULL as well, so NULL has to be asked for first.
        // The text is copied because it belongs to the result, which is freed on return.
        auto col = [res](int i) -> std::optional<std::string> {
            if (PQgetisnull(res, 0, i)) return std::nullopt;
            return std::string(PQgetvalue(res, 0, i), static_cast<size_t>(PQgetlength(res, 0, i)));
        };
        return std::optional<GiftCodeRow>(GiftCodeRow{col(0), col(1), col(2), col(3), col(4)});
    }

    // One statement does the whole use on the server. Reading the copies and lowering them from
    // here in two calls would let two players take the last copy.
    Result<CodeUse> UseCode(const std::string& code) override {
        auto r = Exec("SELECT griya_use_code($1)", {code}, PGRES_TUPLES_OK);
        if (!r) return r.status();
        if (PQntuples(r->get()) != 1) return Status::Error("the use-up function gave no answer");
        return std::string(PQgetvalue(r->get(), 0, 0)) == "used" ? CodeUse::Used : CodeUse::Gone;
    }

    // The table's own rules do the checking: a key already stored, an empty title or one over 100
    // characters makes the INSERT fail, and the caller gets that as an error.
    Status AddReport(const std::string& key, const std::string& title, const std::string& description) override {
        auto r = Exec("INSERT INTO bug_reports (key, title, description) VALUES ($1, $2, $3)",
                      {key, title, description}, PGRES_COMMAND_OK);
        return r ? Status() : r.status();
    }

    // Needs a connection whose role may create tables, functions and roles. The tables and the
    // function must exist before the grants name them. Running it again keeps existing codes and
    // reports.
    Status InstallSchema(const std::string& gameRole) override {
        if (auto s = Connect(); !s) return s;
        // PQexec is used directly because Exec's PQexecParams takes only one command per call. The
        // server runs the whole string as one transaction, so a failing command undoes those
        // before it.
        PgResult r(PQexec(conn_, kSchema));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) return Status::Error(Message("make the tables"));
        // The role's name comes from the operator's command line: quoted as an identifier.
        char* quoted = PQescapeIdentifier(conn_, gameRole.data(), gameRole.size());
        if (!quoted) return Status::Error(Message("quote the role"));
        const std::string role = quoted;
        PQfreemem(quoted);
        // CREATE ROLE has no IF NOT EXISTS, so the role is looked up first. The plain name is
        // compared here, since pg_roles stores it without quotes.
        auto make = Exec("SELECT 1 FROM pg_roles WHERE rolname = $1", {gameRole}, PGRES_TUPLES_OK);
        if (!make) return make.status();
        std::string grants;
        if (PQntuples(make->get()) == 0) grants += "CREATE ROLE " + role + " LOGIN;";
        grants += "GRANT SELECT ON gift_codes TO " + role + ";GRANT INSERT ON bug_reports TO " + role +
                  ";GRANT EXECUTE ON FUNCTION griya_use_code(text) TO " + role + ";";
        PgResult g(PQexec(conn_, grants.c_str()));
        if (PQresultStatus(g.get()) != PGRES_COMMAND_OK) return Status::Error(Message("grant the game's role"));
        return {};
    }

    // Adds the code or overwrites every column of an existing one, so putting a half-used code
    // again also resets its copies. An absent field is stored as NULL.
    Status PutCode(const std::string& code, const GiftCodeRow& row) override {
        auto r = Exec(
            "INSERT INTO gift_codes (code, users, type, value, count, copies) VALUES ($1, $2, $3, $4, $5, $6)"
            " ON CONFLICT (code) DO UPDATE SET users = EXCLUDED.users, type = EXCLUDED.type,"
            " value = EXCLUDED.value, count = EXCLUDED.count, copies = EXCLUDED.copies",
            {code, row.Users, row.Type, row.Value, row.Count, row.Copies}, PGRES_COMMAND_OK);
        return r ? Status() : r.status();
    }

    // Oldest first; the key settles equal times so the order stays the same between calls. None of
    // the three columns can be NULL, so they are read without a check.
    Result<std::vector<Report>> Reports() override {
        auto r = Exec("SELECT key, title, description FROM bug_reports ORDER BY created_at, key", {}, PGRES_TUPLES_OK);
        if (!r) return r.status();
        std::vector<Report> out;
        for (int i = 0; i < PQntuples(r->get()); ++i)
            out.push_back({PQgetvalue(r->get(), i, 0), PQgetvalue(r->get(), i, 1), PQgetvalue(r->get(), i, 2)});
        return out;
    }

private:
    // Makes sure conn_ is usable, or returns an error with conn_ null. PQstatus only knows what
    // the last traffic showed, so a server that went away since is noticed when the next query
    // fails.
    Status Connect() {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return {};
        if (conn_) PQfinish(conn_);
        // A server that does not answer must not hold the worker for ever: 10 s unless the
        // string sets its own (it comes after, so it wins).
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"10", connection_.c_str(), nullptr};
        // The final 1 makes libpq expand dbname as a full connection string; with 0 it would be
        // taken as a plain database name.
        conn_ = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message text belongs to the connection, so it is built before PQfinish frees it.
            const Status s = Status::Error(Message("connect"));
            PQfinish(conn_);
            conn_ = nullptr;
            return s;
        }
        return {};
    }

    // Runs one statement with its parameters as text and returns the result only if its status is
    // the expected one: PGRES_TUPLES_OK for queries, PGRES_COMMAND_OK for commands without rows.
    Result<PgResult> Exec(const char* sql, const std::vector<std::optional<std::string>>& params,
                          ExecStatusType expected) {
        if (auto s = Connect(); !s) return s;
        std::vector<const char*> values;
        // A null pointer is sent as SQL NULL, an empty string as an empty string. The pointers
        // lead into params, which outlives the call.
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        PgResult r(
            PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        // libpq reports a null result as a fatal error, so this test covers that case too.
        if (PQresultStatus(r.get()) != expected) {
            const std::string why = r ? PQresultErrorMessage(r.get()) : std::string();
            // A dropped connection is made again at the next call.
            if (PQstatus(conn_) != CONNECTION_OK) {
                PQfinish(conn_);
                conn_ = nullptr;
            }
            return Status::Error("the online database refused a call: " +
                                 (why.empty() ? std::string("no answer") : why));
        }
        return r;
    }

    // Reads the connection's latest error, so call it right after the failure, before another
    // libpq call replaces the text.
    std::string Message(const char* what) const {
        return std::string("the online database could not ") + what + ": " + (conn_ ? PQerrorMessage(conn_) : "");
    }

    std::string connection_;
    // Null before the first call and after a failed or dropped connection.
    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<IOnlineBackend> OpenPostgresOnline(const std::string& connection) {
    return std::make_unique<PostgresOnline>(connection);
}

}  // namespace engine::platform
