// The griya-sheets command over a copy of the game's content: a push then a pull gives
// every dialogue and mission file back as it was, in CSV and in TSV.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"
#include "tools/sheets/SheetsCommand.h"

using namespace griya::tools;
namespace fs = std::filesystem;

namespace {

// Keyed by file name, so the order in which the system lists the folder does not matter. Comparing
// parsed JSON ignores spacing and key order; a file that is not JSON throws.
std::map<std::string, nlohmann::json> ReadFolder(const fs::path& dir) {
    std::map<std::string, nlohmann::json> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path());
        out[e.path().filename().string()] = nlohmann::json::parse(in);
    }
    return out;
}

// The parameter is the format's name, which also serves as the tab's file extension and as part of
// the folder's name.
class SheetsCommand : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // One folder per process: cases run side by side in processes of their own, and a seed
        // taken from the clock gives every process of the same millisecond the same name.
        dir_ = fs::temp_directory_path() / ("griya-sheetscmd-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir_);
        content_ = dir_ / "content";
        fs::create_directories(content_);
        // The pulls write into content files, so they get a copy and the game's own folders stay
        // untouched.
        for (const char* sub : {"dialogue", "missions", "locale"})
            fs::copy(fs::path(GRIYA_CONTENT_DIR) / sub, content_ / sub, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Adds the shared options after the test's own arguments and returns the command's exit code.
    // The format is passed on pulls as well as on pushes.
    int Run(std::vector<std::string> args) {
        const std::vector<std::string> extra = {
            "--sheets", (dir_ / "sheets").string(), "--content", content_.string(), "--format", GetParam()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSheetsCommand(args, content_.string());
    }
    griya::test::Harness h_;
    fs::path dir_, content_;
};

}  // namespace

TEST_P(SheetsCommand, PushThenPullOfTheStoryIsLossless) {
    // Read before the first push, so a push that altered the content would fail the comparison
    // too.
    const auto dialogues = ReadFolder(content_ / "dialogue");
    const auto missions = ReadFolder(content_ / "missions");
    ASSERT_EQ(Run({"push", "dialogues"}), 0);
    ASSERT_EQ(Run({"push", "missions"}), 0);
    EXPECT_TRUE(fs::exists(dir_ / "sheets/griya" / ("Dialogues." + GetParam())));
    EXPECT_TRUE(fs::exists(dir_ / "sheets/griya" / ("Missions." + GetParam())));
    ASSERT_EQ(Run({"pull", "dialogues"}), 0);
    ASSERT_EQ(Run({"pull", "missions"}), 0);
    EXPECT_EQ(ReadFolder(content_ / "dialogue"), dialogues);
    EXPECT_EQ(ReadFolder(content_ / "missions"), missions);
}

TEST_P(SheetsCommand, APullWrittenByATranslatorLandsInTheContentFiles) {
    ASSERT_EQ(Run({"push", "missions"}), 0);
    const fs::path tab = dir_ / "sheets/griya" / ("Missions." + GetParam());
    std::ifstream in(tab);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::string from = "Clean the yard";
    // Has to stop the test here: replacing at npos would throw.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "Sweep the yard");
    // The temporary stream closes with the statement, so the pull reads the finished file.
    std::ofstream(tab) << text;
    ASSERT_EQ(Run({"pull", "missions"}), 0);
    // The map is sorted by file name, so this looks in the first mission file.
    EXPECT_NE(ReadFolder(content_ / "missions").begin()->second.dump().find("Sweep the yard"), std::string::npos);
}

TEST_P(SheetsCommand, BadUseAndFailedRunsSayWhy) {
    // Code 2 is for a command line that makes no sense: no subject, an unknown verb, an unknown
    // option. Code 1 is for a well-formed command that fails while running.
    EXPECT_EQ(Run({"push"}), 2);
    EXPECT_EQ(Run({"fetch", "dialogues"}), 2);
    EXPECT_EQ(Run({"push", "dialogues", "--colour"}), 2);
    const auto before = ReadFolder(content_ / "dialogue");
    EXPECT_EQ(Run({"pull", "dialogues"}), 1);  // no sheet pushed yet
    EXPECT_TRUE(h_.LogContains("griya-sheets: no spreadsheet griya"));
    EXPECT_EQ(ReadFolder(content_ / "dialogue"), before);
}

// Runs each test above once per format.
INSTANTIATE_TEST_SUITE_P(Formats, SheetsCommand, ::testing::Values("csv", "tsv"));
