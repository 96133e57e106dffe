/*
 * Checks how definition files become keyed entries and how handles and content types refer to
 * them. Most tests write small JSON files to a temporary folder, load them into a local
 * Definitions object and look at the entries or at the error text. Loading is all or nothing, so
 * the failure tests check the entry count as well as the message. The handle test relies on the
 * fixture's shared snacks and prefabs instead, and the last test maps file paths to registered
 * types.
 */
#include "engine/content/Definitions.h"

#include <gtest/gtest.h>

#include "engine/content/ContentTypes.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::content::Definitions;

TEST(Definitions, LoadsFilesOfOneOrManyByKey) {
    TempFolder dir;
    dir.Write("food/a.json", R"([{"key": "Bakso", "Name": "Bakso Urat", "Price": 15000}, {"key": "Soto"}])");
    // "Key" is accepted as well as "key", and a field starting with an underscore is skipped,
    // although other unknown fields are refused.
    dir.Write("food/sub/b.json", R"({"Key": "Nasi", "Price": 5000, "_note": "designer comment ignored"})");
    // This text would fail to parse, so the load succeeds only because files without the .json
    // extension are passed over.
    dir.Write("food/readme.txt", "not json");
    Definitions<Snack> d;
    std::string error;
    ASSERT_TRUE(d.Load(dir.path() / "food", error)) << error;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d.Find("Bakso")->Name, "Bakso Urat");
    EXPECT_EQ(d.Find("Soto")->Price, 0);
    EXPECT_EQ(d.Find("Nasi")->Price, 5000);
    EXPECT_EQ(d.Find("Missing"), nullptr);
    // Entries keep load order across files: a.json supplies indices 0 and 1, so the definition in
    // the subfolder is at 2.
    EXPECT_EQ(d.Entries()[2]->key, "Nasi");

    // A file of one definition without a key is keyed by its name; a list entry needs one.
    dir.Write("named/Tempe.json", R"({"Price": 3000})");
    Definitions<Snack> named;
    ASSERT_TRUE(named.Load(dir.path() / "named", error)) << error;
    ASSERT_NE(named.Find("Tempe"), nullptr);
    EXPECT_EQ(named.Find("Tempe")->Price, 3000);
}

struct Menu {
    std::vector<std::string> Dishes;
    // Definitions calls this for an entry once its fields are read. The text set here is appended
    // to the file, index and key: Pesta has three dishes, so the load fails at menus.json[1].
    bool Validate(std::string& error) const {
        if (Dishes.size() <= 2) return true;
        error = "a menu holds at most two dishes";
        return false;
    }
    template <class V>
    void Visit(V& v) {
        v("Dishes", Dishes);
    }
};

TEST(Definitions, ATypesOwnCheckRefusesAnEntry) {
    TempFolder dir;
    dir.Write("menus.json", R"([{"key": "Pagi", "Dishes": ["Bubur"]}, {"key": "Pesta", "Dishes": ["A", "B", "C"]}])");
    Definitions<Menu> d;
    std::string error;
    EXPECT_FALSE(d.Load(dir.path(), error));
    EXPECT_NE(error.find("menus.json[1] 'Pesta': a menu holds at most two dishes"), std::string::npos) << error;
    // Pagi is valid and comes first, yet it is dropped too, because one refused entry discards the
    // whole load.
    EXPECT_EQ(d.size(), 0u);
}

TEST(Definitions, FaultsNameTheFileAndKeepNothing) {
    struct Case {
        const char* second;  // the text of b.json, loaded after a valid a.json
        const char* expected;
    };
    // Expected texts are fragments of the error. An entry in a list is named by its index, as in
    // b.json[1], while a file with a single definition is named without one.
    const Case cases[] = {
        {R"({"key": "Bakso"})", "definition key 'Bakso' is used twice: in "},
        {R"([{"key": "Tahu"}, {"key": "Tahu"}])", "key 'Tahu' is used twice"},
        {R"({"key": "Tahu", "Price": "mahal"})", "b.json 'Tahu': Price: expected an integer"},
        {R"([{"key": "Tahu"}, {"Price": 1}])", "b.json[1]: a definition needs a text \"key\""},
        {R"({"key": "Tahu", "Price": 1)", "b.json: invalid JSON"},
        {R"(42)", "b.json: expected a definition object or a list"},
        {R"([{"key": "Tahu", "Price": 2, "Prise": 9}])", "b.json[0] 'Tahu': Prise: unknown field 'Prise'"},
    };
    // Each case gets its own folder and its own Definitions, so entries from one case cannot cause
    // a duplicate key in the next.
    for (const auto& c : cases) {
        TempFolder dir;
        dir.Write("a.json", R"({"key": "Bakso", "Price": 1})");
        auto b = dir.Write("b.json", c.second);
        Definitions<Snack> d;
        std::string error;
        EXPECT_FALSE(d.Load(dir.path(), error)) << c.second;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.second << "\n  got: " << error;
        EXPECT_EQ(d.size(), 0u);
        // Only the first case matches. A key repeated across files must name both files, while the
        // Tahu pair clashes inside b.json alone.
        if (std::string(c.expected).find("used twice: in") != std::string::npos) {
            EXPECT_NE(error.find("a.json"), std::string::npos) << error;
            EXPECT_NE(error.find("b.json"), std::string::npos) << error;
        }
    }
    // A second load that clashes with the first keeps the first whole.
    TempFolder one, two;
    one.Write("a.json", R"({"key": "Bakso"})");
    // Es is new and precedes the clashing Bakso, so it would remain if entries were added one by
    // one; the size stays 1 and Es is absent.
    two.Write("c.json", R"([{"key": "Es"}, {"key": "Bakso"}])");
    Definitions<Snack> d;
    std::string error;
    ASSERT_TRUE(d.Load(one.path(), error));
    EXPECT_FALSE(d.Load(two.path(), error));
    EXPECT_EQ(d.size(), 1u);
    EXPECT_FALSE(d.Has("Es"));
    EXPECT_FALSE(d.Load(one.path() / "missing", error));
    EXPECT_NE(error.find("no such file or folder"), std::string::npos);
}

struct Holder {
    engine::content::Asset<Snack> Food;
    engine::content::Prefab Box;
    template <class V>
    void Visit(V& v) {
        v("Food", Food);
        v("Box", Box);
    }
};

TEST_F(ContentTest, AssetHandlesSaveAsKeysAndResolveLazily) {
    Holder h1;
    // A handle reads from a bare key or from an object such as {"prefab": "Crate"}, but it is
    // saved as the bare key.
    ASSERT_TRUE(engine::data::FromJson(R"({"Food": "Bakso", "Box": {"prefab": "Crate"}})", h1));
    EXPECT_EQ(engine::data::ToJson(h1), R"({"Food":"Bakso","Box":"Crate"})");
    EXPECT_EQ(h1.Food->Price, 15000);
    EXPECT_TRUE(h1.Box.valid());
    // A save naming a definition that no longer exists still loads; the handle reads null.
    ASSERT_TRUE(engine::data::FromJson(R"({"Food": "Dihapus", "Box": null})", h1));
    EXPECT_EQ(h1.Food.get(), nullptr);
    // The unresolved key is kept, so saving again does not lose the name.
    EXPECT_EQ(h1.Food.key(), "Dihapus");
    EXPECT_FALSE(h1.Box.valid());
    // An unknown key is tolerated, but a value of the wrong JSON type fails the read.
    EXPECT_FALSE(engine::data::FromJson(R"({"Food": 5})", h1));
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

struct Range {
    // RegisterDefinitions takes the folder from here; files at or below this path are read as
    // Range.
    static constexpr const char* kContentPath = "test/ranges";
    int Min = 0;
    int Max = 0;
    template <class V>
    void Visit(V& v) {
        v("Min", Min);
        v("Max", Max);
    }
};

// Folders are matched by whole path segments and the longest match wins. test/ranges/a.json lies
// under both test and test/ranges and gets Range, while testing/c.json only shares leading letters
// with test and gets no type. A file named after the folder, test/ranges.json, counts as belonging
// to it.
TEST(ContentTypes, FilesAreReadAsTheTypeOfTheirDeepestFolder) {
    engine::content::ContentTypes types;
    ASSERT_TRUE(types.Add({"test", "Anything", nullptr}));
    ASSERT_TRUE(types.Add({"test/ranges", "Range", nullptr}));
    // The second type for a folder is refused and noted as a clash, and the first stays in force:
    // test/b.json below still gives Anything.
    EXPECT_FALSE(types.Add({"test", "Other", nullptr}));
    ASSERT_EQ(types.Clashes().size(), 1u);
    EXPECT_EQ(types.Clashes()[0], "test: Anything and Other");
    struct Case {
        const char* file;
        const char* type;  // null: no type
    };
    for (const Case& c : {Case{"test/ranges/a.json", "Range"}, Case{"test/ranges.json", "Range"},
                          Case{"test/b.json", "Anything"}, Case{"testing/c.json", nullptr}, Case{"x.json", nullptr}}) {
        const auto* t = types.ForFile(c.file);
        EXPECT_EQ(t ? t->name : std::string("none"), c.type ? c.type : "none") << c.file;
    }

    // A registered definition type reads one file by the content rules: a misspelt field
    // names the file, the entry and the field.
    ASSERT_TRUE(engine::content::RegisterDefinitions<Range>("Range"));
    // This is the shared registry, separate from the local one above, so the null check functions
    // registered there play no part here.
    const auto* range = engine::content::ContentTypes::Instance().ForFile("test/ranges/r.json");
    ASSERT_NE(range, nullptr);
    TempFolder dir;
    auto good = dir.Write("good.json", R"({"key": "Antri", "Min": 2, "Max": 9})");
    auto bad = dir.Write("bad.json", R"({"key": "Antri", "Min": 2, "Maks": 9})");
    std::string error;
    EXPECT_TRUE(range->check(good, error)) << error;
    EXPECT_FALSE(range->check(bad, error));
    EXPECT_NE(error.find("bad.json 'Antri': Maks: unknown field 'Maks'"), std::string::npos) << error;
}

}  // namespace
}  // namespace contenttest
