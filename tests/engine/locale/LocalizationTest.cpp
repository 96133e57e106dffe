// Locales, selection and its event, lookups with fallback to the base locale, formatting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/locale/Localization.h"
#include "engine/locale/LocalizedString.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace engine::locale;

namespace {

// A locale folder written for one test and removed after it.
class LocaleFolder : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests do not share files. It is removed
    // before it is made, because a run that was stopped early may have left old tables in it.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("griya-locale-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Makes the parent folder first, since a path such as "id/UI.json" names a locale folder that
    // may not exist yet. The temporary stream closes at the end of its statement, so the text is
    // on file before anything loads it.
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST(Localization, ShippedTablesHaveTheBaseLocaleAndItsTexts) {
    griya::test::Harness h;
    auto& loc = Localization::Current();
    ASSERT_GE(loc.AvailableLocales().size(), 2u);
    EXPECT_EQ(loc.BaseLocale()->Identifier(), "Indonesian(id)");
    EXPECT_EQ(loc.SelectedLocale()->Identifier(), "Indonesian(id)");
    EXPECT_EQ(loc.AvailableLocales()[1].Identifier(), "English(en)");
    // The shipped tables must load without a single message from the localization code.
    EXPECT_FALSE(h.LogContains("Localization:"));
    EXPECT_EQ(loc.Find("Cancel"), "Batal");
    EXPECT_EQ(loc.Find("UI", "OK"), "Oke");
    ASSERT_TRUE(loc.SelectLocale("English(en)"));
    EXPECT_EQ(loc.Find("Cancel"), "Cancel");
}

TEST_F(LocaleFolder, LookupsFallBackToTheBaseLocaleThenReportMissing) {
    // The base is listed second on purpose: this tells the base locale apart from the first one
    // listed.
    Write("locales.json", R"({"base": "id", "locales": [{"code": "en", "name": "English"},
                                                         {"code": "id", "name": "Indonesian"}]})");
    Write("id/UI.json", R"({"Hello": "Halo {0}, sisa {1}", "OnlyBase": "Dasar", "Empty": "Kosong"})");
    Write("id/Shop.json", R"({"Buy": "Beli"})");
    Write("en/UI.json", R"({"Hello": "Hello {0}, {1} left", "Empty": ""})");
    griya::test::Harness h;
    auto& loc = Runtime::Current().Get<Localization>();
    ASSERT_TRUE(loc.LoadDirectory(dir_));
    // The listed order is kept; the base is selected at start.
    EXPECT_EQ(loc.AvailableLocales()[0].code, "en");
    EXPECT_EQ(loc.SelectedLocale()->code, "id");

    std::vector<std::string> changes;
    // Records each change event, so the calls below can be checked by the events they raise as
    // well as by their results.
    loc.SelectedLocaleChanged.Add([&](const Locale& l) { changes.push_back(l.Identifier()); });
    EXPECT_TRUE(loc.SelectLocale(0));
    EXPECT_TRUE(loc.SelectLocale("en"));  // already selected: no event
    // An unknown code and an index past the two locales both answer false. They raise no event, so
    // the list holds only the first switch.
    EXPECT_FALSE(loc.SelectLocale("fr"));
    EXPECT_FALSE(loc.SelectLocale(5));
    EXPECT_EQ(changes, (std::vector<std::string>{"English(en)"}));

    struct Case {
        std::string table, key;
        // No value means the key was found in neither locale, which differs from finding a text.
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"UI", "Hello", "Hello {0}, {1} left"},
        {"UI", "OnlyBase", "Dasar"},  // missing in English: the base text
        {"UI", "Empty", "Kosong"},    // empty means not translated
        {"Shop", "Buy", "Beli"},      // the whole table is missing in English
        {"UI", "Nope", std::nullopt},
        {"Nope", "Hello", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(loc.Find(c.table, c.key), c.text) << c.table << "/" << c.key;
    EXPECT_EQ(loc.FindFormatted("UI", "Hello", {"Budi", "3"}), "Hello Budi, 3 left");

    // Holds a table and a key, and goes through the same lookup: English is still selected and has
    // no Shop table, so the base text comes back.
    LocalizedString ref{"Shop", "Buy"};
    EXPECT_EQ(ref.Get(), "Beli");
}

TEST_F(LocaleFolder, BadFilesAreReportedAndTheRestLoads) {
    // A number is not a text: "Count" is left out and named in the log, while "OK" from the same
    // file still loads.
    Write("id/UI.json", R"({"OK": "Oke", "Count": 3})");
    Write("id/Broken.json", "{ not json");
    griya::test::Harness h;
    auto& loc = Runtime::Current().Get<Localization>();
    // False tells that something was reported, not that nothing was loaded.
    EXPECT_FALSE(loc.LoadDirectory(dir_));
    EXPECT_EQ(loc.Find("OK"), "Oke");
    EXPECT_EQ(loc.Find("Count"), std::nullopt);
    EXPECT_TRUE(h.LogContains("invalid JSON"));
    EXPECT_TRUE(h.LogContains("'Count'"));
    // Without locales.json the folders are the locales; the first is the base.
    EXPECT_EQ(loc.BaseLocale()->code, "id");
}

TEST(Localization, FormatReplacesNumberedArguments) {
    struct Case {
        std::string pattern;
        std::vector<std::string> args;
        std::string out;
    };
    // A part after a colon, as in {0:N0}, is accepted but does not change the text. A number with
    // no argument stays as written: {2} with one argument is kept. Doubled braces become single
    // ones, and a brace that does not enclose a number is plain text.
    const Case cases[] = {
        {"{0} ZR", {"1.500"}, "1.500 ZR"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"{0:N0} kali", {"12"}, "12 kali"},
        {"{2} tidak ada", {"a"}, "{2} tidak ada"},
        {"{{0}} tetap", {"a"}, "{0} tetap"},
        {"{nama} dan {", {"a"}, "{nama} dan {"},
    };
    for (const auto& c : cases) EXPECT_EQ(Localization::Format(c.pattern, c.args), c.out) << c.pattern;
    // FormatArgs takes values of mixed types and turns them into text itself: the int 3 fills {0}
    // as "3".
    EXPECT_EQ(Localization::FormatArgs("Hari {0}, {1}", 3, "Senin"), "Hari 3, Senin");
}
