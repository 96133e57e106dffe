// The kept JSON of a record: after any change, made any way, the text is byte for byte what
// a whole encode writes, and an encode with nothing changed says so.
#include "engine/data/JsonCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/data/SharedRecord.h"

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;
using engine::data::JsonCache;
using engine::data::ToJson;

enum class Kind : uint8_t { Small, Large };

struct Rent {
    int Price = 100;
    float Remaining = 2.5f;
    template <class V>
    void Visit(V& v) {
        v("Price", Price);
        v("Remaining", Remaining);
    }
};

struct Tenant {
    std::string Name = "Budi";
    int Age = 20;
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Age", Age);
    }
};

struct Room {
    bool Occupied = false;
    Kind Size = Kind::Small;
    // Holds a Rent from the start: the cases below write through it before one is ever assigned.
    Solvane::Data::SharedRecord<Rent> RentData;
    std::vector<Tenant> Tenants;
    std::vector<std::string> Furniture{"Bed", "Fan"};
    std::optional<Vec3> Spot;
    template <class V>
    void Visit(V& v) {
        v("Occupied", Occupied);
        v("Size", Size);
        v("Rent", RentData);
        v("Tenants", Tenants);
        v("Furniture", Furniture);
        v("Spot", Spot);
    }
};

struct Site {
    // Rooms comes first and Income last, so a change deep in a room that alters the length of its
    // text also moves everything that follows.
    std::vector<Room> Rooms = std::vector<Room>(3);
    std::map<std::string, double> Prices{{"A", 1.5}};
    Quat Turn{1, 0, 0, 0};
    Color Tint{1, 1, 1, 1};
    uint64_t Income = 0;
    template <class V>
    void Visit(V& v) {
        v("Rooms", Rooms);
        v("Prices", Prices);
        v("Turn", Turn);
        v("Tint", Tint);
        v("Income", Income);
    }
};

// Field names that must be escaped in the text.
struct OddNames {
    int Plain = 1;
    std::string Quoted = "a";
    float Tabbed = 1.5f;
    template <class V>
    void Visit(V& v) {
        v("Plain", Plain);
        // The quote here and the tab below each take two characters in the text, so a name of 7
        // characters fills 8. Positions worked out from the unescaped name would be one off from
        // there on.
        v("Quo\"ted", Quoted);
        v("Tab\tbed", Tabbed);
    }
};

// Raw JSON is never taken as unchanged: its == does not tell 0.0 from -0.0.
struct WithRaw {
    int Count = 1;
    engine::data::Json Extra = engine::data::Json::object();
    template <class V>
    void Visit(V& v) {
        v("Count", Count);
        v("Extra", Extra);
    }
};

// A record whose Visit lists a value outside itself: it cannot be compared.
float g_outside = 1.0f;
struct Outside {
    int Count = 1;
    template <class V>
    void Visit(V& v) {
        v("Count", Count);
        v("Outside", g_outside);
    }
};

// The cases run in order on one site and one cache, each building on what the earlier ones left.
// The tenant must be added to Rooms[1] before his age can change, and Rooms[3] exists only once
// the list has grown to 4, so they cannot be freely reordered.
TEST(JsonCache, EveryChangeIsWrittenAsAWholeEncodeWritesIt) {
    struct Case {
        const char* what;
        std::function<void(Site&)> change;
    };
    // A plain == would fail in both directions: 0.0 equals -0.0, so that change would be missed,
    // and NaN differs from itself, so an untouched NaN would look changed on each encode. "Fun"
    // for "Fan" keeps the length, so comparing lengths is not enough either.
    const Case cases[] = {
        {"a flag deep in a list element", [](Site& s) { s.Rooms[1].Occupied = true; }},
        {"an enum", [](Site& s) { s.Rooms[2].Size = Kind::Large; }},
        {"a float to minus zero", [](Site& s) { s.Rooms[0].RentData->Remaining = -0.0f; }},
        {"minus zero back to zero", [](Site& s) { s.Rooms[0].RentData->Remaining = 0.0f; }},
        {"a float to NaN", [](Site& s) { s.Rooms[0].RentData->Remaining = std::nanf(""); }},
        {"a text of the same length", [](Site& s) { s.Rooms[0].Furniture[1] = "Fun"; }},
        {"a text with bytes to escape", [](Site& s) { s.Rooms[0].Furniture[0] = "a\"b\n\xff"; }},
        {"an element added to a nested list", [](Site& s) { s.Rooms[1].Tenants.push_back({}); }},
        {"a nested element's field", [](Site& s) { s.Rooms[1].Tenants[0].Age = 31; }},
        {"an element put in front", [](Site& s) { s.Rooms.insert(s.Rooms.begin(), Room{}); }},
        {"the first element taken out", [](Site& s) { s.Rooms.erase(s.Rooms.begin()); }},
        {"the list emptied", [](Site& s) { s.Rooms.clear(); }},
        {"the list grown again", [](Site& s) { s.Rooms.resize(4); }},
        {"a shared record let go", [](Site& s) { s.Rooms[3].RentData.reset(); }},
        {"a shared record given again", [](Site& s) { s.Rooms[3].RentData = std::make_shared<Rent>(); }},
        {"an optional set",
         [](Site& s) {
             s.Rooms[2].Spot = Vec3{1, 2, 3};
         }},
        {"an optional's value", [](Site& s) { s.Rooms[2].Spot->y = 5; }},
        {"an optional emptied", [](Site& s) { s.Rooms[2].Spot.reset(); }},
        {"two fields apart in one encode, the first grown",
         [](Site& s) {
             s.Rooms[2].Size = Kind::Small;
             s.Rooms[2].Furniture = {"Meja Belajar", "Lemari Dua Pintu"};
         }},
        {"the field after the grown one",
         [](Site& s) {
             s.Rooms[2].Spot = Vec3{4, 5, 6};
         }},
        {"the first field, the rest as they were", [](Site& s) { s.Rooms[2].Occupied = true; }},
        {"a map key",
         [](Site& s) {
             s.Prices = {{"B", 1.5}};
         }},
        {"a map value", [](Site& s) { s.Prices["B"] = 2.0; }},
        {"a turn", [](Site& s) { s.Turn.w = 0.5f; }},
        {"a colour", [](Site& s) { s.Tint.g = 0.25f; }},
        {"an integer at the end", [](Site& s) { s.Income = 18446744073709551615u; }},
    };
    Site site;
    JsonCache<Site> cache;
    bool changed = false;
    // The flag starts out false, so the check below shows that the first encode, with no text kept
    // yet, reports a change.
    EXPECT_EQ(cache.Encode(site, &changed), ToJson(site));
    EXPECT_TRUE(changed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(site);
        // ToJson writes the whole record afresh and serves as the yardstick. The second Encode
        // must give the same text and set the flag back to false; leaving the flag alone would
        // keep the true from the first.
        EXPECT_EQ(cache.Encode(site, &changed), ToJson(site));
        EXPECT_TRUE(changed);
        EXPECT_EQ(cache.Encode(site, &changed), ToJson(site));
        EXPECT_FALSE(changed) << "nothing changed since";
    }
}

TEST(JsonCache, NamesThatMustBeEscapedAreKeptAsAWholeEncodeWritesThem) {
    OddNames odd;
    JsonCache<OddNames> cache;
    EXPECT_EQ(cache.Encode(odd), ToJson(odd));
    EXPECT_NE(ToJson(odd).find(R"("Quo\"ted":)"), std::string::npos);
    // The last change touches the fields on both sides of Quoted. Plain grows from 1 character to
    // 5, so the unchanged text between them moves by 4.
    const std::function<void(OddNames&)> changes[] = {
        [](OddNames& o) { o.Quoted = "longer than before"; },
        [](OddNames& o) { o.Tabbed = 2.25f; },
        [](OddNames& o) {
            o.Plain = 12345;
            o.Tabbed = 3.0f;
        },
    };
    for (const auto& change : changes) {
        change(odd);
        EXPECT_EQ(cache.Encode(odd), ToJson(odd));
    }
}

TEST(JsonCache, AChangeMadeThroughAnotherOwnerOfASharedRecordIsWritten) {
    // A room's tenants hold the room's rent: they change it without the record knowing.
    Site site;
    JsonCache<Site> cache;
    cache.Encode(site);
    // This is a second owner of the same Rent, so the write below passes through neither the Site
    // nor its RentData.
    std::shared_ptr<Rent> heldByATenant = site.Rooms[2].RentData.shared();
    heldByATenant->Price = 350000;
    bool changed = false;
    EXPECT_EQ(cache.Encode(site, &changed), ToJson(site));
    EXPECT_TRUE(changed);
    EXPECT_NE(cache.Encode(site).find("350000"), std::string::npos);

    // A copy of the record shares the rents; its own cache starts from nothing and agrees.
    Site copy = site;
    JsonCache<Site> other;
    heldByATenant->Price = 7;
    // Both sites hold the same Rent, so the 7 reaches both. The older cache last wrote 350000 and
    // has to notice this second outside change as well.
    EXPECT_EQ(other.Encode(copy), ToJson(site));
    EXPECT_EQ(cache.Encode(site), ToJson(site));
}

TEST(JsonCache, NothingChangedIsTheSameTextAndARecordThatCannotBeComparedIsWrittenWhole) {
    WithRaw raw;
    JsonCache<WithRaw> cache;
    // Kept as a string of its own, so the next Encode cannot alter what it is compared with. The
    // text then comes out equal while the flag is true: with raw JSON, true does not mean that the
    // text differs.
    const std::string first = cache.Encode(raw);
    bool changed = false;
    EXPECT_EQ(cache.Encode(raw, &changed), first);
    EXPECT_TRUE(changed) << "a record holding raw JSON is written again every time";
    raw.Extra["x"] = -0.0;
    EXPECT_EQ(cache.Encode(raw), ToJson(raw));

    g_outside = 1.0f;  // a repeated run starts where the last one left it
    Outside outside;
    JsonCache<Outside> whole;
    EXPECT_EQ(whole.Encode(outside, &changed), R"({"Count":1,"Outside":1})");
    g_outside = 2.0f;
    // Here the flag follows the text: going from 1 to 2 sets it, and writing the same text again
    // clears it. Whole floats are written without a decimal part, hence a bare 1 and 2.
    EXPECT_EQ(whole.Encode(outside, &changed), R"({"Count":1,"Outside":2})");
    EXPECT_TRUE(changed);
    EXPECT_EQ(whole.Encode(outside, &changed), R"({"Count":1,"Outside":2})");
    EXPECT_FALSE(changed);
}

}  // namespace
