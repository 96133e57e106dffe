// The dialogue and mission translation tools over a local sheet: text coding, row keys and
// columns of a push, and pulls that are checked whole before they change anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/Json.h"
#include "tests/support/Harness.h"
#include "tools/sheets/DialogeSheetTranslation.h"
#include "tools/sheets/LocalSheets.h"
#include "tools/sheets/MissionSheetTranslation.h"
#include "tools/sheets/SheetText.h"

using namespace griya::tools;
using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Dialogue::Dialogue;
using Solvane::Gameplay::Dialogue::DialogueChoice;
using Solvane::Gameplay::Dialogue::DialogueTranslation;
using Solvane::Gameplay::Missions::MissionDefinition;
using Solvane::Gameplay::Missions::MissionTranslationInfo;
namespace fs = std::filesystem;

namespace {

// The first locale is the base language, whose texts live in the dialogue itself; the others
// become entries in Translations. Their order is also the order of the sheet's columns from B on.
const std::vector<std::string> kLocales = {"Indonesian(id)", "English(en)", "Javanese(jv)"};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Dialogue Node(std::string id, std::string text, std::vector<std::string> choices = {},
              std::vector<DialogueTranslation> translations = {}) {
    Dialogue d;
    d.ID = std::move(id);
    d.Text = std::move(text);
    // Leaves the node with just the labels given here, whatever a new Dialogue starts with.
    d.Choices.clear();
    for (auto& c : choices) d.Choices.push_back(DialogueChoice{std::move(c), "", false, ""});
    d.Translations = std::move(translations);
    return d;
}

class SheetTools : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test to get back to a fresh state, so it has to
    // replace or reset what a test may have changed: the folder, the conversation and the tool's
    // settings.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("griya-sheettools-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        service_ = std::make_unique<LocalSheets>(dir_);
        talk_ = std::make_shared<Conversation>();
        talk_->Key = "talk";
        // Each dialogue lacks one translated locale, and a different one, so a tool that filled
        // columns by position in Translations instead of by locale would be caught. The empty
        // second choice of D1 checks that labels keep their positions when one has no row.
        talk_->Dialogues = {
            Node("D1", "[NPC]Halo\n[PLAYER]Hai", {"Ya", ""}, {{"[NPC]Hello\n[PLAYER]Hi", "English(en)", {"Yes", ""}}}),
            // Lacks English: its Javanese translation must stay in the Javanese column.
            Node("D2", "[NPC]{Agree}Baik", {"Lanjut"}, {{"[NPC]{Agree}Inggih", "Javanese(jv)", {"Terus"}}}),
        };
        tool_.SpreadsheetId = "book";
        tool_.SheetName = "Sheet1";
        // The tool shares this conversation, so a pull is visible through talk_.
        tool_.Dialogues = {talk_};
        // A plain pointer: it must be set again whenever service_ is replaced, as a second SetUp
        // does.
        tool_.Service = service_.get();
        tool_.Locales = kLocales;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The service is made without a format, which gives new tabs in CSV.
    fs::path Tab() const { return dir_ / "book" / "Sheet1.csv"; }
    // Replaces the whole tab. It makes the spreadsheet's folder itself because SetUp leaves that
    // to the first push.
    void PutTab(const std::string& text) {
        fs::create_directories(dir_ / "book");
        std::ofstream(Tab(), std::ios::binary) << text;
    }
    // The whole conversation as JSON, so that comparing two snapshots notices a change in a field
    // the test does not name.
    std::string Snapshot() const { return engine::data::ToJson(*talk_); }

    griya::test::Harness h_;
    fs::path dir_;
    std::unique_ptr<LocalSheets> service_;
    std::shared_ptr<Conversation> talk_;
    // Declared after service_, so it is destroyed first and its pointer does not outlive the
    // service.
    DialogeSheetTranslation tool_;
};

}  // namespace

TEST(SheetText, CodesTalkerMarksAndTagsBothWays) {
    struct Case {
        const char* what;
        // The path of one text: PushText turns text into pushed, and both decoders start from
        // pushed. The base decoder must give base, the translation decoder translation.
        std::string text, pushed, base, translation;
    };
    // The push drops line breaks and the decoders put one before each talker mark after the first,
    // so "[NPC]a\n[PLAYER]b" survives as "[1]a[0]b". Where the text had a space instead, "[1]Halo
    // [0]Hai" comes back with both the space and a new break. A text that does not open with a
    // mark passes through unchanged.
    const Case cases[] = {
        {"marks become codes and a later mark a new line", "[NPC]Halo [PLAYER]Hai", "[1]Halo [0]Hai",
         "[NPC]Halo \n[PLAYER]Hai", "[NPC]Halo \n[PLAYER]Hai"},
        {"expression tags", "[NPC]{Talking}a{Questioning}b{Agree}c{Disagree}d", "[1]{0}a{1}b{2}c{3}d",
         "[NPC]{Talking}a{Questioning}b{Agree}c{Disagree}d", "[NPC]{Talking}a{Questioning}b{Agree}c{Disagree}d"},
        {"line breaks dropped on the way out", "[NPC]a\n[PLAYER]b", "[1]a[0]b", "[NPC]a\n[PLAYER]b",
         "[NPC]a\n[PLAYER]b"},
        {"no leading mark: unchanged", "Halo semua", "Halo semua", "Halo semua", "Halo semua"},
        {"one character", "A", "A", "A", "A"},
        {"empty", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PushText(c.text), c.pushed);
        EXPECT_EQ(DecodeBaseText(c.pushed), c.base);
        EXPECT_EQ(DecodeTranslationText(c.pushed), c.translation);
    }
    // A mark at the very start gets no line break before it.
    EXPECT_EQ(DecodeTranslationText("[1]Hi"), "[NPC]Hi");
    // A break a translator typed stays, near the start too; in a base cell breaks do not count.
    EXPECT_EQ(DecodeTranslationText("Hi\nthere"), "Hi\nthere");
    EXPECT_EQ(DecodeTranslationText("[1]Hi\nthere"), "[NPC]Hi\nthere");
    EXPECT_EQ(DecodeBaseText("Hi\nthere"), "Hithere");
}

TEST_F(SheetTools, PushPutsEachTextInItsLocalesColumn) {
    h_.runtime();
    // A key is built from the conversation's position, the dialogue's ID and the field, so the
    // first choice of D2 is "0.D2.Choice.0".
    tool_.Write();
    // Row 1 the locales; the empty second choice of D1 has no row; D2 has no English: "-".
    EXPECT_EQ(ReadText(Tab()),
              ",Indonesian(id),English(en),Javanese(jv)\n"
              "0.D1.Text,[1]Halo[0]Hai,[1]Hello[0]Hi,-\n"
              "0.D1.Choice.0,Ya,Yes,-\n"
              "0.D2.Text,[1]{2}Baik,-,[1]{2}Inggih\n"
              "0.D2.Choice.0,Lanjut,-,Terus\n");
    // The count is of keyed rows, not of cells and not counting the locale row: two for D1 and two
    // for D2.
    EXPECT_TRUE(h_.LogContains("Pushing 4 Localized Dialogue Entries"));
}

TEST_F(SheetTools, PushThenPullGivesEveryTextBackInItsLanguage) {
    const std::string before = Snapshot();
    tool_.Write();
    tool_.Read();
    // The round trip is exact because "-" tells the pull that a translation is missing. With an
    // empty cell in its place D1 would gain an empty Javanese translation.
    EXPECT_EQ(Snapshot(), before);
    const Dialogue& d2 = talk_->Dialogues[1];
    EXPECT_EQ(d2.GetText("Javanese(jv)"), "[NPC]{Agree}Inggih");
    EXPECT_EQ(d2.GetText("English(en)"), "[NPC]{Agree}Baik");  // none: the base
}

TEST_F(SheetTools, PullReadsTranslatorsWorkAndReplacesOldTranslations) {
    // A locale outside kLocales has no column, so a pull has nothing to rebuild it from.
    talk_->Dialogues[0].Translations.push_back({"Old", "Klingon(tlh)", {"Qo'", ""}});
    // Three kinds of cell are mixed here: a text, "-" for not translated, and an empty cell. D1
    // has a new English text with an untranslated choice, D2 the reverse.
    PutTab(
        ",Indonesian(id),English(en),Javanese(jv)\n"
        "0.D1.Text,[1]Halo baru[0]Hai,\"[1]New hello\nsecond line\",\n"
        "0.D1.Choice.0,Ya,-,\n"
        "0.D2.Text,[1]Baik,-,-\n"
        "0.D2.Choice.0,Lanjut,Go on,-\n");
    tool_.Read();
    const Dialogue& d1 = talk_->Dialogues[0];
    EXPECT_EQ(d1.Text, "[NPC]Halo baru\n[PLAYER]Hai");
    ASSERT_EQ(d1.Translations.size(), 2u);  // the unavailable locale is gone
    // The pull builds the list in column order, so English comes before Javanese whatever the
    // order was before.
    EXPECT_EQ(d1.Translations[0].LocaleIdentifier, "English(en)");
    EXPECT_EQ(d1.Translations[0].Text, "[NPC]New hello\nsecond line");
    EXPECT_EQ(d1.Translations[0].Choices, (std::vector<std::string>{"Ya", ""}));  // "-" keeps the base
    // An empty cell is an empty translation, not a missing one.
    EXPECT_EQ(d1.Translations[1].LocaleIdentifier, "Javanese(jv)");
    EXPECT_EQ(d1.Translations[1].Text, "");
    // The list stays as long as the base's list of choices: the first label comes from the empty
    // cell, and the second has no row and stays empty.
    EXPECT_EQ(d1.Translations[1].Choices, (std::vector<std::string>{"", ""}));
    const Dialogue& d2 = talk_->Dialogues[1];
    ASSERT_EQ(d2.Translations.size(), 1u);  // a row of "-" for Javanese: no translation
    EXPECT_EQ(d2.Translations[0].LocaleIdentifier, "English(en)");
    // The text cell is "-" but the choice is translated, so the translation exists and borrows the
    // base text.
    EXPECT_EQ(d2.Translations[0].Text, "[NPC]Baik");
    EXPECT_EQ(d2.Translations[0].Choices, (std::vector<std::string>{"Go on"}));
}

TEST_F(SheetTools, AnEmptyLocaleColumnGivesEmptyTexts) {
    // The English column has a heading and no cells, and the Javanese column is not there at all.
    // Both read as empty cells, not as "-", so each dialogue still gets two translations.
    PutTab("k,Indonesian(id),English(en)\n0.D1.Text,[1]A\n0.D1.Choice.0,Ya\n0.D2.Text,[1]B\n0.D2.Choice.0,C\n");
    tool_.Read();
    for (const auto& d : talk_->Dialogues) {
        ASSERT_EQ(d.Translations.size(), 2u);
        EXPECT_EQ(d.Translations[0].Text, "");
        EXPECT_EQ(d.Translations[1].Text, "");
    }
}

TEST_F(SheetTools, ABrokenSheetChangesNothing) {
    const std::string good =
        ",Indonesian(id),English(en),Javanese(jv)\n0.D1.Text,[1]X\n0.D1.Choice.0,Y\n0.D2.Text,[1]Z\n0.D2.Choice.0,W\n";
    struct Case {
        const char* what;
        std::string sheet;
    };
    // Each sheet has usable rows or headings next to its fault. "late" stands in a row with no
    // key, so it belongs to no text. The swapped headings would otherwise file Javanese texts
    // under English without any sign of it.
    const Case cases[] = {
        {"a dialogue's key missing", ",Indonesian(id)\n0.D1.Text,[1]X\n0.D1.Choice.0,Y\n0.D2.Text,[1]Z\n"},
        {"a blank key", ",Indonesian(id)\n0.D1.Text,[1]X\n,Y\n0.D2.Text,[1]Z\n0.D2.Choice.0,W\n"},
        {"a locale column longer than the keys", good + ",,late\n"},
        {"empty column A", ",Indonesian(id)\n,x\n"},
        {"columns of another locale order",
         ",Indonesian(id),Javanese(jv),English(en)\n0.D1.Text,[1]X\n0.D1.Choice.0,Y\n"
         "0.D2.Text,[1]Z\n0.D2.Choice.0,W\n"},
    };
    // Taken once before the loop: since no case may change the conversation, the same snapshot
    // serves for all of them.
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutTab(c.sheet);
        EXPECT_THROW(tool_.Read(), std::runtime_error);
        EXPECT_EQ(Snapshot(), before);
    }
    // The same tool then accepts a sound sheet, so the refusals came from the sheets and left
    // nothing behind that blocks a later pull.
    PutTab(good);
    tool_.Read();
    EXPECT_EQ(talk_->Dialogues[1].Text, "[NPC]Z");
}

TEST_F(SheetTools, ARepeatedKeyKeepsItsFirstRowWithAWarning) {
    PutTab(
        ",Indonesian(id)\n0.D1.Text,[1]First\n0.D1.Choice.0,Y\n0.D1.Text,[1]Second\n0.D2.Text,[1]Z\n"
        "0.D2.Choice.0,W\n");
    // The tab has one locale column, so the list is cut to match and the test is about the key
    // alone.
    tool_.Locales = {"Indonesian(id)"};
    tool_.Read();
    EXPECT_EQ(talk_->Dialogues[0].Text, "[NPC]First");
    // The row number is the one a spreadsheet shows: the locales are row 1, the first "0.D1.Text"
    // is row 2, its choice row 3 and the repeat row 4.
    EXPECT_TRUE(h_.LogContains("Sheet key 0.D1.Text is repeated in row 4"));
}

TEST_F(SheetTools, APushThatCannotBeLaidOutSendsNothing) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // The functions reach tool_ and talk_ through the fixture when they are called, so they spoil
    // the objects made by the SetUp just before, not the ones present when this table was built.
    const Case cases[] = {
        {"26 locales",
         [&] {
             tool_.Locales.clear();
             for (int i = 0; i < 26; ++i) tool_.Locales.push_back("L" + std::to_string(i) + "(x)");
         }},
        {"a translation without the choice's label", [&] { talk_->Dialogues[1].Translations[0].Choices.clear(); }},
        {"a dialogue ID used twice", [&] { talk_->Dialogues[1].ID = "D1"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case, so each failure has one cause.
        SetUp();
        c.spoil();
        EXPECT_THROW(tool_.Write(), std::runtime_error);
        // Not even the locale row may be written: the layout has to be checked before the service
        // is called.
        EXPECT_FALSE(fs::exists(Tab()));
    }
    SetUp();
    // Pads the three locales with 22 copies of one name, so this tests the width alone; repeated
    // names do not stop a push.
    tool_.Locales.resize(25, "Extra(x)");
    EXPECT_NO_THROW(tool_.Write());  // B to Z is room for 25
}

TEST_F(SheetTools, MissionsPushTitleAndDescriptionRowsAndPullThemBack) {
    MissionDefinition welcome, room;
    welcome.Key = "M_Welcome";
    welcome.Title = "Bersihkan halaman";
    welcome.Description = "Buang sampah, tiga.";
    welcome.Translations = {{"English(en)", "Clean the yard", "Throw away three."}};
    room.Key = "M_Room";
    room.Title = "Bangun kamar";
    room.Description = "Satu \"kamar\".";
    MissionSheetTranslation missions;
    missions.SpreadsheetId = "book";
    missions.SheetName = "Sheet1";
    // Plain pointers: a pull writes into these two objects, which therefore have to outlive the
    // tool. The position in this list is the number that opens each key.
    missions.Missions = {&welcome, &room};
    missions.Service = service_.get();
    missions.Locales = kLocales;
    missions.Write();
    // The comma in the first description and the quotes in the second force CSV quoting, with
    // inner quotes doubled. M_Room has no translations, so its rows hold "-" in both translated
    // columns.
    EXPECT_EQ(ReadText(Tab()),
              ",Indonesian(id),English(en),Javanese(jv)\n"
              "0.M_Welcome.Title,Bersihkan halaman,Clean the yard,-\n"
              "0.M_Welcome.Desc,\"Buang sampah, tiga.\",Throw away three.,-\n"
              "1.M_Room.Title,Bangun kamar,-,-\n"
              "1.M_Room.Desc,\"Satu \"\"kamar\"\".\",-,-\n");
    EXPECT_TRUE(h_.LogContains("Pushing 4 Mission Localized Entries"));
    const std::string before = engine::data::ToJson(welcome) + engine::data::ToJson(room);
    missions.Read();
    EXPECT_EQ(engine::data::ToJson(welcome) + engine::data::ToJson(room), before);
    // The two messages count differently: the push reported 4, its keyed rows, and the pull of the
    // same tab reports 2.
    EXPECT_TRUE(h_.LogContains("Pulling 2 Mission Localized Entries"));

    // The rows of M_Room stop after column B. Their missing cells count as empty, so a mission
    // that had no translations gets two with empty texts.
    PutTab(
        ",Indonesian(id),English(en),Javanese(jv)\n0.M_Welcome.Title,T,,Resik\n0.M_Welcome.Desc,D,-,-\n"
        "1.M_Room.Title,R\n1.M_Room.Desc,S\n");
    missions.Read();
    EXPECT_EQ(welcome.Title, "T");
    ASSERT_EQ(welcome.Translations.size(), 2u);
    EXPECT_EQ(welcome.Translations[0].Title, "");         // an empty cell: an empty text
    EXPECT_EQ(welcome.Translations[0].Description, "D");  // "-": the base
    EXPECT_EQ(welcome.Translations[1].LocaleId, "Javanese(jv)");
    EXPECT_EQ(welcome.Translations[1].Title, "Resik");
    EXPECT_EQ(welcome.Translations[1].Description, "D");  // "-": the base
    EXPECT_EQ(room.Translations.size(), 2u);

    // The description row of M_Welcome is gone. The other three rows could be read, yet the pull
    // is refused as a whole.
    PutTab(",Indonesian(id)\n0.M_Welcome.Title,T\n1.M_Room.Title,R\n1.M_Room.Desc,S\n");
    const std::string kept = engine::data::ToJson(welcome) + engine::data::ToJson(room);
    EXPECT_THROW(missions.Read(), std::runtime_error);
    EXPECT_EQ(engine::data::ToJson(welcome) + engine::data::ToJson(room), kept);
}
