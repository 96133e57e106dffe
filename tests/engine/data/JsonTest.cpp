/*
 * Checks how records are written to JSON and read back through their Visit methods. ToJson and
 * FromJson both walk a record by its Visit, which pairs each key with a member, so one list serves
 * both directions. Market nests Floor and Kiosk to cover the supported kinds of value, and Filled
 * gives the tests a well-stocked one. The defaulted == of these records lets a test compare whole
 * values after a read, whether it succeeded or was refused.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::data::FromJson;
using engine::data::ToJson;

// The one-byte underlying type limits the numbers that can be read into it, so 300 is refused as
// out of range.
enum class Size : uint8_t { Small, Large };

struct Kiosk {
    std::string Name = "Kios";
    int Price = 100;
    Size Kind = Size::Small;
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Price", Price);
        v("Kind", Kind);
    }
    friend bool operator==(const Kiosk&, const Kiosk&) = default;
};

struct Floor {
    int Level = 0;
    std::vector<Kiosk> Kiosks;
    template <class V>
    void Visit(V& v) {
        v("Level", Level);
        v("Kiosks", Kiosks);
    }
    friend bool operator==(const Floor&, const Floor&) = default;
};

struct Market {
    int64_t Money = 750000;
    uint64_t Serial = 0;
    int64_t Debt = 0;
    bool Open = true;
    float Tax = 0.1f;
    double Ratio = 0.25;
    std::string Title = "Pasar";
    engine::Vec3 Position{1, 2, 3};
    engine::Quat Rotation{1, 0, 0, 0};
    engine::Color Tint = engine::Color::White();
    std::vector<std::string> Tags;
    std::vector<Floor> Floors;
    std::map<std::string, int> Counters;
    Floor Ground;
    template <class V>
    void Visit(V& v) {
        v("Money", Money);
        v("Serial", Serial);
        v("Debt", Debt);
        v("Open", Open);
        v("Tax", Tax);
        v("Ratio", Ratio);
        v("Title", Title);
        v("Position", Position);
        v("Rotation", Rotation);
        v("Tint", Tint);
        v("Tags", Tags);
        v("Floors", Floors);
        v("Counters", Counters);
        v("Ground", Ground);
    }
    friend bool operator==(const Market&, const Market&) = default;
};

// Gives each member of Market a value unlike its default, so that a member left out of Visit would
// show up after a round trip. A new member needs a line here for the same reason.
Market Filled() {
    Market m;
    m.Money = std::numeric_limits<int64_t>::max();
    m.Debt = std::numeric_limits<int64_t>::min();
    m.Serial = std::numeric_limits<uint64_t>::max();
    m.Open = false;
    m.Tax = 0.3f;
    m.Ratio = 1.0 / 3.0;
    m.Title = "Pasar \"Rezeki\" \\ Jaya\n\xE2\x82\xAC ok";  // quote, backslash, newline, euro sign
    m.Position = {-1.5f, 0.1f, 1e-7f};
    m.Rotation = glm::normalize(engine::Quat(0.9f, 0.1f, -0.3f, 0.2f));
    m.Tint = {0.2f, 0.4f, 0.6f, 0.8f};
    m.Tags = {"a", "b"};
    m.Floors = {Floor{1, {Kiosk{"A1", 5, Size::Large}, Kiosk{}}}, Floor{2, {}}};
    m.Counters = {{"Food_Cook_", 3}, {"Day_Passed_", 12}};
    m.Ground.Level = -1;
    return m;
}

TEST(Json, RoundTripKeepsEveryValueExactly) {
    Market in = Filled();
    std::string text = ToJson(in);
    Market out;
    out.Floors = {Floor{9, {}}, Floor{8, {}}, Floor{7, {}}};  // replaced, not merged
    auto status = FromJson(text, out);
    ASSERT_TRUE(status) << status.ToString();
    // The comparison is exact, floats included, so the text must carry enough digits to restore
    // the same value. Even so, 0.3f is written as the short 0.3.
    EXPECT_EQ(out, in);
    // The writer is compact and keeps declaration order; the text parses as standard JSON.
    EXPECT_EQ(text.rfind("{\"Money\":9223372036854775807,\"Serial\":18446744073709551615,"
                         "\"Debt\":-9223372036854775808,\"Open\":false,\"Tax\":0.3,",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\"Rotation\":["), std::string::npos);
    EXPECT_TRUE(nlohmann::json::accept(text));
}

struct Q {
    engine::Quat R{0.5f, 0.1f, 0.2f, 0.3f};  // w, x, y, z
    template <class V>
    void Visit(V& v) {
        v("R", R);
    }
};

TEST(Json, QuaternionIsWrittenXyzw) {
    Q q;
    // The constructor takes w first, but the list ends with it, so 0.5 moves from the front to the
    // back.
    EXPECT_EQ(ToJson(q), "{\"R\":[0.1,0.2,0.3,0.5]}");
}

TEST(Json, AbsentKeysKeepValuesAndUnknownKeysAreIgnored) {
    Market m = Filled();
    Market expected = m;
    expected.Title = "Baru";
    expected.Floors = {Floor{3, {}}};
    auto status = FromJson(R"({"Title":"Baru","Floors":[{"Level":3}],"AddedLater":{"x":[1,2]}})", m);
    ASSERT_TRUE(status) << status.ToString();
    EXPECT_EQ(m, expected);
    // An element of a replaced list starts from its defaults, not from the old element.
    ASSERT_TRUE(FromJson(R"({"Floors":[{"Kiosks":[{"Price":7}]}]})", m));
    EXPECT_EQ(m.Floors[0].Level, 0);
    EXPECT_EQ(m.Floors[0].Kiosks[0], (Kiosk{"Kios", 7, Size::Small}));
    // A field missing in an older save keeps its default on a fresh record.
    Market fresh;
    ASSERT_TRUE(FromJson(R"({"Money":5})", fresh));
    EXPECT_EQ(fresh.Money, 5);
    EXPECT_EQ(fresh.Title, "Pasar");
    EXPECT_FLOAT_EQ(fresh.Tax, 0.1f);
}

TEST(Json, BadInputIsRefusedWithItsPathAndChangesNothing) {
    struct Case {
        const char* text;
        const char* path;     // expected key path of the fault
        const char* message;  // fragment of the message
    };
    // The path is empty when the text does not parse or the root is not an object. 1e300 fits a
    // double but not a float, so it fails at Tax; 1e400 fits neither and fails in the parser.
    // 2147483648 is one past the largest int.
    const Case cases[] = {
        {"", "", "invalid JSON"},
        {"{\"Money\":5", "", "invalid JSON"},                            // cut short
        {"{\"Money\":5,\"Title\":\"ab", "", "invalid JSON"},             // cut inside a text
        {"[1,2]", "", "expected an object"},
        {"{\"Money\":\"5\"}", "Money", "expected an integer"},
        {"{\"Money\":1.5}", "Money", "expected an integer"},
        {"{\"Serial\":-1}", "Serial", "out of range"},
        {"{\"Money\":18446744073709551615}", "Money", "out of range"},
        {"{\"Open\":1}", "Open", "expected true or false"},
        {"{\"Tax\":\"x\"}", "Tax", "expected a number"},
        {"{\"Tax\":1e300}", "Tax", "too large for a float"},
        {"{\"Ratio\":1e400}", "", "invalid JSON"},                      // past a double
        {"{\"Title\":5}", "Title", "expected a text"},
        {"{\"Position\":[1,2]}", "Position", "list of 3 numbers"},
        {"{\"Position\":[1,2,\"3\"]}", "Position[2]", "expected a number"},
        {"{\"Tint\":\"#12\"}", "Tint", "colour"},
        {"{\"Tags\":\"a\"}", "Tags", "expected a list"},
        {"{\"Tags\":[\"a\",3]}", "Tags[1]", "expected a text"},
        {"{\"Counters\":{\"a\":1,\"b\":true}}", "Counters.b", "expected an integer"},
        {"{\"Title\":\"changed\",\"Floors\":[{\"Level\":1},{\"Kiosks\":[{\"Price\":2147483648}]}]}",
         "Floors[1].Kiosks[0].Price", "out of range"},
        {"{\"Floors\":[{\"Kiosks\":[{\"Kind\":300}]}]}", "Floors[0].Kiosks[0].Kind", "out of range"},
        {"{\"Ground\":[]}", "Ground", "expected an object"},
    };
    for (const auto& c : cases) {
        Market m = Filled();
        const Market before = m;
        auto status = FromJson(c.text, m);
        EXPECT_FALSE(status) << c.text;
        EXPECT_EQ(status.path(), c.path) << c.text << " -> " << status.ToString();
        EXPECT_NE(status.message().find(c.message), std::string::npos) << c.text << " -> " << status.ToString();
        // In the case that sets Title to "changed", the title comes before the fault, so a reader
        // writing straight into m would leave it behind.
        EXPECT_EQ(m, before) << c.text;
    }
}

TEST(Json, AcceptsWholeFloatsForIntegersAndHexColours) {
    Market m;
    auto status = FromJson(R"({"Money":2.0,"Tint":"#ff000080","Position":[1,2,3.5]})", m);
    ASSERT_TRUE(status) << status.ToString();
    // 2.0 has no fraction and is taken as 2, while 1.5 for the same field is refused above.
    EXPECT_EQ(m.Money, 2);
    // Hex 80 is 128, so alpha becomes 128 / 255, about 0.502.
    EXPECT_EQ(m.Tint, (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(m.Position, engine::Vec3(1, 2, 3.5f));
}

TEST(Json, NonFiniteNumbersAndBrokenUtf8StillWriteValidJson) {
    Market m;
    m.Tax = std::numeric_limits<float>::infinity();
    m.Ratio = std::nan("");
    m.Title = std::string("ok\xff\xc3") + "\x01";  // a stray byte, a cut sequence, a control character
    std::string text = ToJson(m);
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    Market back;
    ASSERT_TRUE(FromJson(text, back));
    // The infinity does not survive: JSON has no such number, and it comes back as NaN.
    EXPECT_TRUE(std::isnan(back.Tax));
    EXPECT_TRUE(std::isnan(back.Ratio));
    // The stray byte and the cut sequence each become U+FFFD, which is EF BF BD in UTF-8. The
    // control character survives, because JSON can escape it.
    EXPECT_EQ(back.Title, "ok\xEF\xBF\xBD\xEF\xBF\xBD\x01");
}

enum class Weather { Sun, Rain };

}  // namespace

// A specialization must be declared in a namespace enclosing the template, so the unnamed
// namespace is closed before it and opened again after. It also has to stand before the first read
// or write of a Weather.
template <>
struct engine::data::EnumNames<Weather> {
    static std::span<const EnumName> Get() {
        // Static because the returned span only points to the array, which must outlive the call.
        static const EnumName names[] = {{"Sun", 0}, {"Rain", 1}};
        return names;
    }
};

namespace {

struct WithWeather {
    Weather W = Weather::Rain;
    template <class V>
    void Visit(V& v) {
        v("W", W);
    }
};

TEST(Json, EnumsWriteIntegersAndReadNamesWhenNamed) {
    WithWeather s;
    // The number is written even though names exist, so Rain comes out as 1; the names serve
    // reading and the error message.
    EXPECT_EQ(ToJson(s), "{\"W\":1}");
    ASSERT_TRUE(FromJson(R"({"W":"Sun"})", s));
    EXPECT_EQ(s.W, Weather::Sun);
    auto status = FromJson(R"({"W":"Snow"})", s);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("one of Sun, Rain"), std::string::npos);
}

}  // namespace
