// griya-codes: the operators' command for the online database. The game may only read codes,
// use them up and add reports; making the tables, granting the game's role, adding codes and
// reading the reports are done here, with the operator's own connection.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/data/DataFolder.h"
#include "engine/platform/OnlineDatabase.h"
#include "store/codes/GiftCode.h"
#include "store/codes/GiftSeeds.h"

namespace {

using engine::platform::GiftCodeRow;
using engine::platform::IOnlineBackend;

// Returns the exit code for wrong input, so callers can write "return Usage()". The codes are 2
// for a bad command line or a refused code or type, 1 for a failed backend call and 0 for success.
int Usage() {
    std::cerr << "usage: griya-codes [--db CONNECTION | --data DIR] COMMAND\n"
                 "  init [--game-role NAME]   make the tables and the use-up function; on PostgreSQL also\n"
                 "                            grant the game's role (default griya_game) its three rights\n"
                 "  add CODE TYPE [--value V] [--count N] [--copies N] [--users ID,ID]\n"
                 "                            add or replace one code (TYPE: Skin, Item, Money, Diamond, NoAds,\n"
                 "                            DeveloperMode, Bundle, Car, UnlockMission, UnlockFeature,\n"
                 "                            CompleteGameplay, Action)\n"
                 "  seed                      add the starter codes, one of every type\n"
                 "  reports                   list the bug reports\n"
                 "--db takes a libpq connection string (PostgreSQL, an operator's role); without it the\n"
                 "SQLite file online.sqlite of the data folder (--data, default the game's) is used.\n";
    return 2;
}

int Fail(const engine::Status& s) {
    std::cerr << "griya-codes: " << s.message() << "\n";
    return 1;
}

}  // namespace

// Runs in three steps that share the index i: leading option pairs, the command word, then the
// command's own arguments. With "--data d add AB Item" the loop takes two words, "add" is read at
// index 2, and i is left at 3, on the code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string db;
    std::optional<std::filesystem::path> data;
    size_t i = 0;
    for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
        if (args[i] == "--db") db = args[i + 1];
        else if (args[i] == "--data") data = args[i + 1];
        else return Usage();
    }
    if (i >= args.size()) return Usage();
    const std::string command = args[i++];
    // A non-empty --db wins over --data, which is then not used. The backend is opened before the
    // command word is compared.
    std::unique_ptr<IOnlineBackend> backend =
        db.empty() ? engine::platform::OpenSqliteOnline(engine::data::DataFolder(data) /
                                                        engine::platform::OnlineDatabase::kSqliteFile)
                   : engine::platform::OpenPostgresOnline(db);

    if (command == "init") {
        std::string role = "griya_game";
        for (; i + 1 < args.size(); i += 2) {
            if (args[i] == "--game-role") role = args[i + 1];
            else return Usage();
        }
        if (auto s = backend->InstallSchema(role); !s) return Fail(s);
        std::cout << "ready\n";
        return 0;
    }
    if (command == "add") {
        // Both CODE and TYPE must be there before args[i] and args[i + 1] are read.
        if (i + 2 > args.size()) return Usage();
        const std::optional<std::string> code = griya::store::NormalisedCode(args[i]);
        // The code must already equal its normalised form. A spelling that normalising would
        // change is refused, so the operator never gets a code stored under a different spelling
        // than the one typed.
        if (!code || *code != args[i]) {
            std::cerr << "griya-codes: a code is 1 to 32 of A-Z, 0-9, _ and - (players type it in any case)\n";
            return 2;
        }
        GiftCodeRow row;
        row.Type = args[i + 1];
        if (!griya::store::GiftTypeNamed(*row.Type)) {
            std::cerr << "griya-codes: no gift type \"" << *row.Type << "\"\n";
            return 2;
        }
        // Options come in pairs and their values are passed on as text, without parsing here. An
        // option that is left out keeps the row's default.
        for (i += 2; i + 1 < args.size(); i += 2) {
            const std::string& v = args[i + 1];
            if (args[i] == "--value") row.Value = v;
            else if (args[i] == "--count") row.Count = v;
            else if (args[i] == "--copies") row.Copies = v;
            else if (args[i] == "--users") row.Users = v;
            else return Usage();
        }
        // A last option without its value ends the loop one short of the end. For "add AB Item
        // --value" i stops at 3 while the size is 4, so usage is shown before anything is written.
        if (i != args.size()) return Usage();
        if (auto s = backend->PutCode(*code, row); !s) return Fail(s);
        std::cout << "added " << *code << "\n";
        return 0;
    }
    if (command == "seed") {
        // Stops at the first failure. Each code is printed only after its PutCode succeeded, so
        // the output shows how far the seeding got.
        for (const auto& [code, row] : griya::store::SeedCodes()) {
            if (auto s = backend->PutCode(code, row); !s) return Fail(s);
            std::cout << code << " " << *row.Type << "\n";
        }
        return 0;
    }
    if (command == "reports") {
        auto reports = backend->Reports();
        if (!reports) return Fail(reports.status());
        // One report per line, with key, title and description separated by tabs.
        for (const auto& r : *reports) std::cout << r.Key << "\t" << r.Title << "\t" << r.Description << "\n";
        return 0;
    }
    return Usage();
}
