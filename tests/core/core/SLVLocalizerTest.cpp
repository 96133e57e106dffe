/*
 * Looks up translated texts by key, table and selected language. SetUp fills two languages
 * unevenly, so that some keys exist only in Indonesian and have to be found through the fallback.
 * A key found nowhere gives a fixed text and one log entry.
 */
#include "core/core/SLVLocalizer.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace {

using engine::locale::Localization;

class SLVLocalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& l = Localization::Current();
        // This language is in force until another is selected, as the first lookup shows.
        l.AddLocale({"id", "Indonesian", "Bahasa Indonesia"});
        l.AddLocale({"en", "English", ""});
        l.Table("id", "UI").Set("Cancel", "Batal");
        l.Table("id", "UI").Set("Greeting", "Halo {0}, uangmu {1}");
        l.Table("en", "UI").Set("Cancel", "Cancel");
        l.Table("id", "Shop").Set("Title", "Toko");
    }
    griya::test::Harness h;
};

TEST_F(SLVLocalizerTest, LooksUpTheSelectedLanguageWithBaseFallback) {
    EXPECT_EQ(SLVLocalizer::Localized("Cancel"), "Batal");
    Localization::Current().SelectLocale("en");
    EXPECT_EQ(SLVLocalizer::Localized("Cancel"), "Cancel");
    // Greeting has no English entry, so the Indonesian text is used, with its numbered places
    // filled in argument order.
    EXPECT_EQ(SLVLocalizer::LocalizedExtra("Greeting", "Budi", 5), "Halo Budi, uangmu 5");
    EXPECT_EQ(SLVLocalizer::Localized("Title", "Shop"), "Toko");
}

TEST_F(SLVLocalizerTest, MissingEntryNeverAnswersWithTheKey) {
    struct Case {
        const char* key;
        const char* table;  // null: the default table
    };
    for (Case c : {Case{"Nope", "Shop"}, Case{"Nope", nullptr}, Case{"Cancel", "NoSuchTable"}}) {
        // "Nope" is looked up twice, so without clearing, the second count would include the first
        // entry.
        engine::Log::ClearCaptured();
        std::string got = c.table ? SLVLocalizer::Localized(c.key, c.table) : SLVLocalizer::Localized(c.key);
        EXPECT_EQ(got, "No Translation Found") << c.key;
        EXPECT_EQ(h.LogCount(std::string("No Translation Found For </color> : ") + c.key), 1u) << c.key;
    }
    EXPECT_EQ(SLVLocalizer::LocalizedExtra("Nope", 1), "No Translation Found");
}

}  // namespace
