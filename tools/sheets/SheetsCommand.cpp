/*
 * Runs one push or pull between the content files and a local sheet. RunSheetsCommand checks the
 * arguments, reads the locales, loads the dialogues or missions into memory and hands them to the
 * matching translation tool. A push ends there; a pull lets the tool change the loaded records and
 * then saves them. Saving reads each JSON file again and pairs its entries with the records by
 * position, so the files must not be edited during the run. Helpers report failure by throwing,
 * and the command turns that into exit status 1.
 */
#include "tools/sheets/SheetsCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/locale/Localization.h"
#include "engine/platform/AtomicFile.h"
#include "tools/sheets/DialogeSheetTranslation.h"
#include "tools/sheets/LocalSheets.h"
#include "tools/sheets/MissionSheetTranslation.h"

namespace griya::tools {
namespace fs = std::filesystem;
namespace {

using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Missions::MissionDefinition;
using ojson = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: griya-sheets push|pull dialogues|missions [--sheets DIR] [--spreadsheet ID] [--sheet NAME] "
    "[--content DIR] [--format csv|tsv]";

// Directory iteration has no fixed order, so the paths are sorted: mission row keys contain list
// positions, and push and pull must count alike. A folder that cannot be opened yields an empty
// list.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// An ordered document keeps the fields in the order of the file, so a later rewrite does not
// shuffle them. Malformed JSON throws from parse.
ojson ReadDoc(const fs::path& file) {
    std::string text;
    if (!engine::platform::ReadWholeFile(file, text)) throw std::runtime_error("cannot read " + file.string());
    return ojson::parse(text);
}

void WriteDoc(const fs::path& file, const ojson& doc) {
    std::string error;
    if (!engine::platform::WriteFileAtomically(file, doc.dump(2) + "\n", &error))
        throw std::runtime_error("cannot write " + file.string() + ": " + error);
}

// A record as JSON with its fields in declaration order.
template <class T>
ojson AsJson(const T& value) {
    return ojson::parse(engine::data::ToJson(value));
}

// Parallel lists: conversations[i] was loaded from files[i], and SaveDialogues depends on that
// pairing.
struct DialogueFiles {
    std::vector<fs::path> files;
    std::vector<std::shared_ptr<Conversation>> conversations;
};

DialogueFiles LoadDialogues(const fs::path& content) {
    DialogueFiles out;
    for (const auto& file : JsonFiles(content / Conversation::kContentPath)) {
        auto c = Conversation::Load(content.string(), file.stem().string());
        if (!c) throw std::runtime_error("cannot read conversation " + file.string());
        out.files.push_back(file);
        out.conversations.push_back(std::move(c));
    }
    return out;
}

// Only the texts and translations a pull sets are rewritten; every other field of the file
// stays as the author wrote it.
void SaveDialogues(const DialogueFiles& in) {
    // All documents are built before the first is written, so a file that cannot be read or parsed
    // stops the save with every file untouched.
    std::vector<std::pair<fs::path, ojson>> docs;
    for (size_t i = 0; i < in.files.size(); ++i) {
        ojson doc = ReadDoc(in.files[i]);
        auto& nodes = doc["Dialogues"];
        const auto& c = *in.conversations[i];
        // Node d in the file belongs to node d in memory. The double bound keeps the loop within
        // both lists.
        for (size_t d = 0; d < c.Dialogues.size() && d < nodes.size(); ++d) {
            const auto& node = c.Dialogues[d];
            auto& jn = nodes[d];
            jn["Text"] = node.Text;
            if (jn.contains("Choices"))
                for (size_t k = 0; k < jn["Choices"].size() && k < node.Choices.size(); ++k)
                    jn["Choices"][k]["Text"] = node.Choices[k].Text;
            // Without translations the field is removed, not left behind with old entries or as an
            // empty list.
            if (node.Translations.empty()) {
                jn.erase("Translations");
                continue;
            }
            ojson list = ojson::array();
            for (const auto& tr : node.Translations) {
                // Works on a copy, so the loaded record keeps its labels. With choice texts
                // {"Yes", ""}, labels {"Ya", ""} become {"Ya"}, but {"", ""} stops at {""},
                // because the first choice has a text that lacks its translation. The size test
                // must come first, as it guards the index into Choices.
                auto labels = tr.Choices;
                // Trailing labels of choices that have no text say nothing.
                while (!labels.empty() && labels.back().empty() &&
                       (labels.size() > node.Choices.size() || node.Choices[labels.size() - 1].Text.empty()))
                    labels.pop_back();
                list.push_back({{"LocaleIdentifier", tr.LocaleIdentifier}, {"Text", tr.Text}, {"Choices", labels}});
            }
            jn["Translations"] = std::move(list);
        }
        docs.emplace_back(in.files[i], std::move(doc));
    }
    for (const auto& [file, doc] : docs) WriteDoc(file, doc);
}

struct MissionFiles {
    std::vector<fs::path> files;
    std::vector<std::vector<MissionDefinition>> perFile;
};

// Accepts both file shapes, an object with a "Missions" field or the bare list. The result refers
// into doc, so edits through it change doc, which must stay alive meanwhile.
ojson& MissionList(ojson& doc) { return doc.is_object() && doc.contains("Missions") ? doc["Missions"] : doc; }

MissionFiles LoadMissions(const fs::path& content) {
    MissionFiles out;
    for (const auto& file : JsonFiles(content / MissionDefinition::kContentPath)) {
        ojson doc = ReadDoc(file);
        const ojson& list = MissionList(doc);
        if (!list.is_array()) throw std::runtime_error(file.string() + ": expected a list of missions");
        std::vector<MissionDefinition> missions;
        for (const auto& entry : list) {
            MissionDefinition m;
            // The entry goes through text to turn the ordered JSON value into the plain
            // nlohmann::json passed to the reader.
            if (auto status = engine::data::FromContentJsonValue(nlohmann::json::parse(entry.dump()), m); !status)
                throw std::runtime_error(file.string() + ": " + status.ToString());
            missions.push_back(std::move(m));
        }
        out.files.push_back(file);
        out.perFile.push_back(std::move(missions));
    }
    return out;
}

void SaveMissions(const MissionFiles& in) {
    std::vector<std::pair<fs::path, ojson>> docs;
    for (size_t f = 0; f < in.files.size(); ++f) {
        ojson doc = ReadDoc(in.files[f]);
        ojson& list = MissionList(doc);
        // Entries are matched by position, as LoadMissions read them; only Title, Description and
        // Translations are touched.
        for (size_t i = 0; i < list.size() && i < in.perFile[f].size(); ++i) {
            const auto& m = in.perFile[f][i];
            list[i]["Title"] = m.Title;
            list[i]["Description"] = m.Description;
            if (m.Translations.empty()) {
                list[i].erase("Translations");
                continue;
            }
            ojson tr = ojson::array();
            for (const auto& t : m.Translations) tr.push_back(AsJson(t));
            list[i]["Translations"] = std::move(tr);
        }
        docs.emplace_back(in.files[f], std::move(doc));
    }
    for (const auto& [file, doc] : docs) WriteDoc(file, doc);
}

// The order of this list decides the sheet's columns: the first locale is column B, the base text.
// A sheet pushed under another order is caught on pull by the header check for missions.
std::vector<std::string> LocalesOf(const fs::path& content) {
    engine::locale::Localization loc;
    if (!loc.LoadDirectory(content / "locale"))
        throw std::runtime_error("cannot read the locales under " + content.string());
    std::vector<std::string> out;
    for (const auto& l : loc.AvailableLocales()) out.push_back(l.Identifier());
    return out;
}

}  // namespace

int RunSheetsCommand(const std::vector<std::string>& args, const std::string& defaultContentDir) {
    if (args.size() < 2) {
        engine::Log::Error(kUsage);
        return 2;
    }
    const std::string verb = args[0], what = args[1];
    if ((verb != "push" && verb != "pull") || (what != "dialogues" && what != "missions")) {
        engine::Log::Error(kUsage);
        return 2;
    }
    std::string sheets = "sheets", spreadsheet = "griya", sheet = what == "dialogues" ? "Dialogues" : "Missions";
    std::string content = defaultContentDir, format = "csv";
    // Options come in pairs of flag and value, so a flag at the end without a value is a usage
    // error. When a flag is repeated the last value counts.
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            engine::Log::Error(kUsage);
            return 2;
        }
        const std::string& flag = args[i];
        const std::string& value = args[i + 1];
        if (flag == "--sheets") sheets = value;
        else if (flag == "--spreadsheet") spreadsheet = value;
        else if (flag == "--sheet") sheet = value;
        else if (flag == "--content") content = value;
        else if (flag == "--format") format = value;
        else {
            engine::Log::Error(kUsage);
            return 2;
        }
    }
    if (format != "csv" && format != "tsv") {
        engine::Log::Error(kUsage);
        return 2;
    }
    try {
        // The tools keep only a pointer to this service, so it is declared ahead of them and
        // outlives both.
        LocalSheets service(sheets, format == "tsv" ? SheetFormat::Tsv : SheetFormat::Csv);
        const std::vector<std::string> locales = LocalesOf(content);
        if (what == "dialogues") {
            DialogueFiles files = LoadDialogues(content);
            DialogeSheetTranslation tool;
            tool.SpreadsheetId = spreadsheet;
            tool.SheetName = sheet;
            // Copies shared pointers, not conversations: what the tool changes on a pull is what
            // SaveDialogues finds in files.
            tool.Dialogues = files.conversations;
            tool.Service = &service;
            tool.Locales = locales;
            if (verb == "push") {
                tool.Write();
            } else {
                // If Read throws, control leaves for the catch below and nothing is saved.
                tool.Read();
                SaveDialogues(files);
            }
        } else {
            MissionFiles files = LoadMissions(content);
            MissionSheetTranslation tool;
            tool.SpreadsheetId = spreadsheet;
            tool.SheetName = sheet;
            // The pointers lead into files.perFile, so those vectors must not grow or move from
            // here on. Positions run on across files: if the first file holds three missions, the
            // first mission of the second file is at position 3.
            for (auto& list : files.perFile)
                for (auto& m : list) tool.Missions.push_back(&m);
            tool.Service = &service;
            tool.Locales = locales;
            if (verb == "push") {
                tool.Write();
            } else {
                tool.Read();
                SaveMissions(files);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("griya-sheets: ") + e.what());
        return 1;
    }
    return 0;
}

}  // namespace griya::tools
