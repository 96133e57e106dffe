/*
 * Pins down the save format: which records exist, their order, their field names and default
 * values, and how texts from other versions load. Most tests boot a StateFixture over an in-memory
 * store, change records through Instance, save, and then compare the stored text or boot a second
 * fixture from it. The write log of the store shows which records a save really touched. The last
 * test leaves the fixture aside and checks the registry that gives each record its slot. A change
 * to a field or default has to be matched in the tables here, since existing saves depend on both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/data/GameData.h"
#include "market/data/PasarData.h"
#include "site/data/KavlingData.h"
#include "state/data/CurrencyData.h"
#include "state/data/GameEvent.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/SaveRecords.h"
#include "state/data/UserData.h"
#include "state/startup/RecordText.h"
#include "tests/state/StateFixture.h"

using namespace Solvane::Data;
using Ordered = nlohmann::ordered_json;

namespace {

// Parses into ordered JSON so the order of the fields in the text is kept. A missing record is
// reported with EXPECT, because ASSERT cannot be used in a function that returns a value.
Ordered Stored(griya::test::StateFixture& f, const std::string& key) {
    EXPECT_TRUE(f.store->Has(key)) << key;
    return Ordered::parse(f.store->Get(key));
}

// Gives the field names in the order they were stored, which only works because the ordered JSON
// type does not sort them.
std::vector<std::string> Keys(const Ordered& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
    return out;
}

// The order of the records and of the fields inside them is part of the format. The field lists
// are compared whole, so a field that is added, renamed or moved fails here until its list is
// updated.
TEST(Records, SevenRecordsInOrderWithTheirKeysNamesAndFieldOrder) {
    griya::test::StateFixture f;
    f.Boot();
    GameData::SaveAll();
    // Load, save and cloud order.
    std::vector<std::string> order;
    for (auto& record : GameData::Main->Datas) order.push_back(record->Key);
    EXPECT_EQ(order, (std::vector<std::string>{"Rezar", "Inventory", "Currency", "MissionData", "User", "Other", "Kavling"}));
    // Comparing the entire log shows two things at once: the save wrote each record exactly once
    // in this order, and Boot had written nothing before it.
    EXPECT_EQ(f.store->WriteLog(), order);

    struct Case {
        std::string key;
        std::vector<std::string> fields;
    };
    // MissionData has no entry here; only its key and its place among the seven are checked.
    const Case cases[] = {
        {"Other",
         {"SoundVolume", "MusicVolume", "FPCamSens", "TPCamSens", "DataSaveTime", "FirstOpen", "UnlockedFeatures",
          "Events", "NPC", "CanThrowRock", "Rain", "lightingEnabled", "renderResolutionValue", "renderDistanceValue",
          "lodBiasValue", "pedestrianAmountValue", "trafficAmountValue", "antiAlias", "ShowDayAndHours",
          "sideIncomeObjectData", "kosName", "LastBabiNgepetDay", "PreferLocalData", "LastPlayedVersion",
          "LastReportBugVersion", "DebugLogs", "IsBetaTester", "ClaimedCodes", "CurrentDay"}},
        {"User",
         {"PlayerName", "OwnedSkins", "OwnedCars", "OwnedEmotes", "PurchasedBundles", "CurrentSkin", "CurrentCar",
          "IsPremiumUser", "UniqueID"}},
        {"Currency", {"Money", "Diamond"}},
        {"Inventory", {"Items"}},
        {"Kavling",
         {"Kavlings", "Warung", "GerbangSkins", "Loket", "Taman", "Laundry", "ToiletSkins", "KostNames", "TotalIncome"}},
        {"Rezar", {"Floors", "ParkingData", "UnlockedFloors", "PasarName", "PasarSkin", "PasarLogo", "MoneyNormalized"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Keys(Stored(f, c.key)), c.fields) << c.key;

    // Name is separate from the key used in the store: the record stored under "Other" is called
    // "Lainnya" and "Currency" is called "Keuangan".
    EXPECT_EQ(Instance::Get<OtherData>()->Name, "Lainnya");
    EXPECT_EQ(Instance::Get<UserData>()->Name, "User");
    EXPECT_EQ(Instance::Get<CurrencyData>()->Name, "Keuangan");
    EXPECT_EQ(Instance::Get<InventoryData>()->Name, "Penyimpanan");
    EXPECT_EQ(Instance::Get<KavlingData>()->Name, "Kavling");
    EXPECT_EQ(Instance::Get<PasarData>()->Name, "Rezar");
}

// Compares the text written from an empty store with the expected starting values, so a changed
// default shows up field by field.
TEST(Records, NewSaveFromAnEmptyStore) {
    griya::test::StateFixture f;
    f.Boot();  // the development run loads every record at once, from the empty store
    GameData::SaveAll();
    // `pointer` is a JSON pointer into the stored record: "/Kavlings/0/Kosts/0/Level" is the Level
    // of the first entry of Kosts in the first entry of Kavlings.
    struct Case {
        const char* key;
        const char* pointer;
        Ordered value;
    };
    const Case cases[] = {
        {"Other", "/SoundVolume", 1}, {"Other", "/MusicVolume", 1}, {"Other", "/FPCamSens", 1},
        {"Other", "/TPCamSens", 1}, {"Other", "/DataSaveTime", 10}, {"Other", "/FirstOpen", true},
        {"Other", "/UnlockedFeatures", Ordered::array()}, {"Other", "/Events", Ordered::array()},
        {"Other", "/NPC/ChickenSellsTime", Ordered::array({0, 0, 0, 0, 0, 0})},
        {"Other", "/NPC/HasPlayedChickenFight", false}, {"Other", "/Rain", false},
        {"Other", "/lightingEnabled", false}, {"Other", "/renderResolutionValue", 9},
        {"Other", "/renderDistanceValue", 0.8}, {"Other", "/lodBiasValue", 2},
        {"Other", "/pedestrianAmountValue", 1}, {"Other", "/trafficAmountValue", 1}, {"Other", "/antiAlias", 3},
        {"Other", "/ShowDayAndHours", true}, {"Other", "/kosName", "Zad Evav"}, {"Other", "/PreferLocalData", true},
        {"Other", "/LastPlayedVersion", ""}, {"Other", "/IsBetaTester", false}, {"Other", "/CurrentDay", 0},
        {"User", "/PlayerName", "Rekto"}, {"User", "/OwnedSkins", Ordered::array({"Default"})},
        {"User", "/OwnedCars", Ordered::array({"Default"})}, {"User", "/CurrentSkin", "Default"},
        {"User", "/CurrentCar", "Default"}, {"User", "/IsPremiumUser", false}, {"User", "/UniqueID", ""},
        {"Currency", "/Money", 750000}, {"Currency", "/Diamond", 3}, {"Inventory", "/Items", Ordered::array()},
        {"Kavling", "/Kavlings/0/Block", "A"}, {"Kavling", "/Kavlings/0/Kosts/0/Level", 1},
        {"Kavling", "/Kavlings/0/Kosts/0/Occupied", false},
        {"Kavling", "/Kavlings/0/Kosts/0/Rent/Tenants", Ordered::array()},
        {"Kavling", "/Kavlings/0/Kosts/0/Wallpaper", "Wallpaper_Default"},
        {"Kavling", "/Kavlings/0/Kosts/0/Exterior", "Exterior_Default"},
        {"Kavling", "/Kavlings/0/Kosts/0/Furnitures/Bed", "Bed_Default"},
        {"Kavling", "/Kavlings/0/Kosts/0/Furnitures/TV", ""}, {"Kavling", "/Kavlings/0/Kosts/0/Trashes", Ordered::array()},
        {"Kavling", "/Kavlings/0/WaterLeakingCount", 0}, {"Kavling", "/Warung/0/SkinKey", "Warung_Default"},
        {"Kavling", "/Warung/0/IsNPCWorking", true}, {"Kavling", "/Warung/0/Opened", true},
        {"Kavling", "/GerbangSkins", Ordered::array({"Gerbang_Default"})}, {"Kavling", "/Loket/0/SkinKey", "Loket_Default"},
        {"Kavling", "/Loket/0/isClosed", false}, {"Kavling", "/Taman", Ordered::array()},
        {"Kavling", "/Laundry", Ordered::array()}, {"Kavling", "/ToiletSkins", Ordered::array({"ExternalToilet_Default"})},
        {"Kavling", "/KostNames", Ordered::array({"Kost Emak"})}, {"Kavling", "/TotalIncome", 0},
        {"Rezar", "/Floors/0/FloorID", 0}, {"Rezar", "/Floors/0/Kios/0/RoomID", 0}, {"Rezar", "/Floors/0/Kios/1/RoomID", 1},
        {"Rezar", "/Floors/0/Kios/1/AssignedKiosKey", ""}, {"Rezar", "/Floors/0/Kios/0/RentData/TotalRentTime", 1},
        {"Rezar", "/Floors/0/Kios/0/Trashes", Ordered::array()}, {"Rezar", "/Floors/0/CarpetSkin", "Carpet_Default"},
        {"Rezar", "/Floors/0/EscallatorSkin", "Escallator_Default"}, {"Rezar", "/ParkingData/Level", 0},
        {"Rezar", "/ParkingData/PricePerVehicle", 2000}, {"Rezar", "/UnlockedFloors", 1},
        {"Rezar", "/PasarName", "Rezar Marsolo"}, {"Rezar", "/PasarSkin", "Pasar_Default"},
        {"Rezar", "/PasarLogo", "Logo_Default"}, {"Rezar", "/MoneyNormalized", 0},
    };
    for (const auto& c : cases) {
        Ordered j = Stored(f, c.key);
        auto ptr = Ordered::json_pointer(c.pointer);
        // Must come before the lookups below, because indexing a non-const JSON value with a
        // pointer that leads nowhere would create a null there and hide the missing field.
        ASSERT_TRUE(j.contains(ptr)) << c.key << c.pointer;
        // A float such as 0.8 has no exact binary form and turns into a slightly different double,
        // so it is compared with a tolerance. Other values must match exactly.
        if (j[ptr].is_number_float()) EXPECT_NEAR(j[ptr].get<double>(), c.value.get<double>(), 1e-6) << c.key << c.pointer;
        else EXPECT_EQ(j[ptr], c.value) << c.key << c.pointer;
    }
    // The pointers above only show that the first elements exist. The sizes show that a new save
    // has no further ones: one floor with two Kios, and one entry in Kosts.
    EXPECT_EQ(Stored(f, "Rezar")["Floors"].size(), 1u);
    EXPECT_EQ(Stored(f, "Rezar")["Floors"][0]["Kios"].size(), 2u);
    EXPECT_EQ(Stored(f, "Kavling")["Kavlings"][0]["Kosts"].size(), 1u);
}

// A save stores a record only when its values differ from the text the store holds, however
// the record came to hold them (changed in place, encoded outside a save, loaded, assigned):
// the store sees no write for the others, and always holds each record's values.
TEST(Records, ASaveWritesOnlyTheRecordsWhoseValuesChanged) {
    // `between` runs after the records have been saved, and `written` lists the keys the next save
    // may write. An empty list means that save must not touch the store at all.
    struct Case {
        const char* name;
        std::function<void(griya::test::StateFixture&)> between;  // between two SaveAlls
        std::vector<std::string> written;
    };
    // Looks the list up at each call, because every case boots a new fixture with its own
    // inventory.
    auto items = []() -> std::vector<StorageItemInfo>& { return Instance::Get<InventoryData>()->Items; };
    const Case cases[] = {
        {"nothing changed", [](griya::test::StateFixture&) {}, {}},
        {"one value", [](griya::test::StateFixture&) { Instance::Get<CurrencyData>()->Money += 5; }, {"Currency"}},
        {"changed and changed back",
         [](griya::test::StateFixture&) {
             // The value ends where it started, so a save that merely noted that something had
             // been assigned would write here for nothing.
             Instance::Get<CurrencyData>()->Money += 5;
             Instance::Get<CurrencyData>()->Money -= 5;
         },
         {}},
        {"an element of a long list", [&](griya::test::StateFixture&) { items()[17].Count += 1; }, {"Inventory"}},
        {"encoded outside a save after the change",
         [](griya::test::StateFixture&) {
             // Encoding the record by hand must not count as storing it. If ToJson marked the new
             // text as saved, the next save would skip a change the store has never seen.
             Instance::Get<CurrencyData>()->Money += 5;
             (void)Instance::Get<CurrencyData>()->ToJson();
         },
         {"Currency"}},
        {"encoded outside a save, then changed back",
         [](griya::test::StateFixture&) {
             Instance::Get<CurrencyData>()->Money += 5;
             (void)Instance::Get<CurrencyData>()->ToJson();
             // The opposite trap: the latest encoding holds the raised amount, but the record
             // again matches the text in the store, so no write is due.
             Instance::Get<CurrencyData>()->Money -= 5;
         },
         {}},
        {"loaded again from the store", [](griya::test::StateFixture&) { GameData::LoadAll(); }, {}},
        {"loaded from a text written outside the game",
         [](griya::test::StateFixture& f) {
             // Changes the stored text behind the game's back. After the load the record holds 123
             // and 4 like the store, so the next save has nothing to write.
             f.store->Set("Currency", R"({"Money":123,"Diamond":4})");
             GameData::LoadAll();
         },
         {}},
        {"loaded, then set back to the values of the last save",
         [](griya::test::StateFixture& f) {
             auto* currency = Instance::Get<CurrencyData>();
             // Remembers the values of the last save. Setting them back after the load makes the
             // record equal to that save but not to the store, which now holds 123. A write is
             // due, so the comparison must be with the text in the store and not with the last
             // save made.
             const auto money = currency->Money;
             const auto diamond = currency->Diamond;
             f.store->Set("Currency", R"({"Money":123,"Diamond":4})");
             GameData::LoadAll();
             // Read through the pointer taken before the load, so loading must update the record
             // in place and not replace the object.
             EXPECT_EQ(currency->Money, 123);
             currency->Money = money;
             currency->Diamond = diamond;
         },
         {"Currency"}},
        {"assigned the values of a copy",
         [](griya::test::StateFixture&) {
             // Changes a copy and assigns it back, so the whole record is replaced. Anything the
             // record remembers about its saved state must not make the new balance look as if it
             // were stored.
             CurrencyData copy = *Instance::Get<CurrencyData>();
             copy.Money += 9;
             *Instance::Get<CurrencyData>() = copy;
         },
         {"Currency"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        griya::test::StateFixture f;
        f.Boot();
        // Forty entries make sure index 17 exists for the case that changes one element; its Count
        // goes from 18 to 19.
        for (int i = 0; i < 40; ++i) items().push_back({nullptr, "Item_" + std::to_string(i), "", 1 + i});
        GameData::SaveAll();
        // Nothing has changed since the save before, so this one leaves every case starting from a
        // settled store.
        GameData::SaveAll();
        c.between(f);
        // Taken after `between`, so whatever that step itself did to the store is left out and
        // only the writes of the final save are compared.
        const size_t before = f.store->WriteLog().size();
        GameData::SaveAll();
        EXPECT_EQ(std::vector<std::string>(f.store->WriteLog().begin() + static_cast<long>(before),
                                           f.store->WriteLog().end()),
                  c.written);
        // Looks at all records, written or not. Skipping a write is right only if the text already
        // in the store equals what the record would encode to now.
        for (auto& record : GameData::Main->Datas)
            EXPECT_EQ(f.store->Get(record->Key), record->ToJson()) << record->Key;
    }
}

// Loads texts that lack fields, or carry unknown ones, and checks that the rest of the record
// keeps its defaults. This is what lets a new field be added without converting old saves.
TEST(Records, OlderTextsKeepTheDefaultsOfNewerFields) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool()> holds;
    };
    // A missing field and an empty one are different things: a Rezar text without "Floors" keeps
    // the one default floor, while "Floors":[] loads as no floors at all.
    const Case cases[] = {
        {"Other", R"({"SoundVolume":0.5,"kosName":"Kos Lama"})",
         [] {
             auto* o = Instance::Get<OtherData>();
             return o->SoundVolume == 0.5f && o->kosName == "Kos Lama" && o->ShowDayAndHours && o->DataSaveTime == 10.0f;
         }},
        {"Rezar", R"({"PasarName":"Pasar Baru"})",
         [] {
             auto* p = Instance::Get<PasarData>();
             return p->PasarName == "Pasar Baru" && p->ParkingData.PricePerVehicle == 2000 && p->MoneyNormalized == 0 &&
                    p->Floors.size() == 1;
         }},
        {"Rezar", R"({"Floors":[]})", [] { return Instance::Get<PasarData>()->Floors.empty(); }},
        {"Kavling", R"({"Kavlings":[{"Block":"B"}],"TotalIncome":18446744073709551615})",
         [] {
             auto* k = Instance::Get<KavlingData>();
             // A stored list replaces the default list, and each of its elements is filled up with
             // defaults of its own: the entry with Block "B" has no Kosts in the text yet loads
             // with one. UINT64_MAX must survive as well, so the total cannot pass through a
             // signed or floating type.
             return k->Kavlings.size() == 1 && k->Kavlings[0].Block == "B" && k->Kavlings[0].Kosts.size() == 1 &&
                    k->TotalIncome == UINT64_MAX && k->Warung.size() == 1 && k->KostNames.size() == 1;
         }},
        {"Currency", R"({"Money":9007199254740993})",
         [] {
             auto* c = Instance::Get<CurrencyData>();
             // This amount is 2^53 + 1, the first whole number a double cannot hold. Loaded
             // through a double it would come back as 9007199254740992.
             return c->Money == 9007199254740993LL && c->Diamond == 3;
         }},
        {"User", R"({"PlayerName":"Sari","UnknownLater":5})",
         [] {
             auto* u = Instance::Get<UserData>();
             // "UnknownLater" belongs to no field of the record. It must be passed over without
             // spoiling the name next to it.
             return u->PlayerName == "Sari" && u->OwnedSkins == std::vector<std::string>{"Default"};
         }},
    };
    for (const auto& c : cases) {
        griya::test::StateFixture f;
        // The text has to be in the store before Boot, because this run loads its records while
        // booting.
        f.store->Set(c.key, c.stored);
        f.Boot();
        EXPECT_TRUE(c.holds()) << c.key << " " << c.stored;
    }
}

// Fills the nested parts of three records, saves them and loads the texts into a second game.
// Optional rents, enums, vectors, a quaternion and lists inside lists each take part, since a
// mistake in one nested type would not show in the flat records.
TEST(Records, NestedRecordsRoundTrip) {
    // Holds a copy of the stored texts outside the block, because the fixture that owns the store
    // ends with it.
    std::map<std::string, std::string, std::less<>> saved;
    {
    griya::test::StateFixture f;
    f.Boot();
    auto* site = Instance::Get<KavlingData>();
    auto& kost = site->Kavlings[0].Kosts[0];
    kost.Occupied = true;
    kost.Rent->Tenants = {TenantData{"Budi", Gender::Female, 2, false}};
    kost.Rent->RemainingRentTime = 1.25f;
    site->Kavlings.push_back(KavlingDataInfo{});
    site->Kavlings[1].Block = "B";
    site->Kavlings[1].Kosts[0].Rent.reset();  // a finished rent leaves none
    site->Taman.push_back(TamanData{});
    // The second machine is an empty string on purpose: the list must come back with both entries,
    // so an empty one may not be dropped.
    site->Laundry.push_back(LaundryData{"Laundry_1", true, {"Mesin_A", ""}});
    auto* pasar = Instance::Get<PasarData>();
    pasar->Floors[0].Kios[1].Trashes.push_back({"Sampah_Botol", Vector3Data(engine::Vec3(1.5f, 0.0f, -2.0f)), Vector3Data(engine::Vec3(0.0f, 90.0f, 0.0f))});
    auto* other = Instance::Get<OtherData>();
    other->sideIncomeObjectData.push_back({{}, nullptr, "Vending", Vector3Data(engine::Vec3(3, 0, 4)), QuaternionData(engine::Quat(1, 0, 0, 0))});
    GameData::SaveAll();

    auto pasarJson = Stored(f, "Rezar");
    EXPECT_EQ(pasarJson["Floors"][0]["Kios"][1]["Trashes"][0]["LocalRotation"], Ordered::parse(R"({"x":0,"y":90,"z":0})"));
    EXPECT_EQ(Stored(f, "Kavling")["Kavlings"][1]["Kosts"][0]["Rent"], nullptr);
    // The quaternion is built with w first, as (1, 0, 0, 0), but stored as x, y, z, w. Mixing up
    // the two orders would put the 1 under "x".
    EXPECT_EQ(Stored(f, "Other")["sideIncomeObjectData"][0]["rotation"], Ordered::parse(R"({"x":0,"y":0,"z":0,"w":1})"));
    saved = f.store->Entries();
    }

    griya::test::StateFixture g;  // the next run
    for (auto& [k, v] : saved) g.store->Set(k, v);
    g.Boot();
    auto* site2 = Instance::Get<KavlingData>();
    ASSERT_EQ(site2->Kavlings.size(), 2u);
    // Checked with ASSERT because the lines below dereference the rent, which is optional and may
    // be empty.
    ASSERT_TRUE(site2->Kavlings[0].Kosts[0].Rent);
    EXPECT_EQ(site2->Kavlings[0].Kosts[0].Rent->Tenants.at(0).Name, "Budi");
    EXPECT_EQ(site2->Kavlings[0].Kosts[0].Rent->Tenants.at(0).Gender, Gender::Female);
    EXPECT_FLOAT_EQ(site2->Kavlings[0].Kosts[0].Rent->RemainingRentTime, 1.25f);
    EXPECT_FALSE(site2->Kavlings[1].Kosts[0].Rent);
    EXPECT_EQ(site2->Laundry.at(0).Machines, (std::vector<std::string>{"Mesin_A", ""}));
    // The entry was saved as built, without setting a field, so its default flower must have been
    // written and read back.
    EXPECT_EQ(site2->Taman.at(0).Flower, "Taman_Flower_Default");
    auto& trash = Instance::Get<PasarData>()->Floors[0].Kios[1].Trashes.at(0);
    EXPECT_EQ(trash.TrashKey, "Sampah_Botol");
    EXPECT_FLOAT_EQ(trash.LocalPosition.z, -2.0f);
    EXPECT_FLOAT_EQ(trash.LocalRotation.y, 90.0f);
    EXPECT_EQ(Instance::Get<OtherData>()->sideIncomeObjectData.at(0).keyData, "Vending");
}

// Five registrations over four different keys tell apart what happens per call from what happens
// per key: the callback and the save run five times, while the list grows to four entries.
TEST(GameEventCounters, RegisterCountsAndSaves) {
    griya::test::StateFixture f;
    f.Boot();
    int added = 0;
    GameEvent::OnEventAdded.Add([&](GameEventInfo&) { ++added; });
    // Remembers the length of the log after Boot, so only the writes caused by the registrations
    // are counted.
    const size_t writesBefore = f.store->WriteLog().size();

    GameEvent::Register("Trash_Cleaned");
    GameEvent::Register("Trash_Cleaned");
    GameEvent::Register("Furniture_Buy", 5);
    // Registering a count of 0 still creates the event, so it is listed and saved like the others.
    GameEvent::Register("Zero", 0);
    // Keys are case-sensitive: this starts a counter of its own at 1 and leaves "Trash_Cleaned" at
    // 2.
    GameEvent::Register("trash_cleaned");

    struct Case {
        const char* key;
        bool has;
        int value;
    };
    // "Zero" and "Never" both give 0 from Get, so only HasEvent can tell an event that counted
    // nothing from one that was never registered.
    for (const Case& c : {Case{"Trash_Cleaned", true, 2}, Case{"Furniture_Buy", true, 5}, Case{"Zero", true, 0},
                          Case{"trash_cleaned", true, 1}, Case{"Never", false, 0}}) {
        EXPECT_EQ(GameEvent::HasEvent(c.key), c.has) << c.key;
        EXPECT_EQ(GameEvent::Get(c.key), c.value) << c.key;
    }
    // The callback also ran for the second "Trash_Cleaned", so despite its name it announces each
    // registration and not just new keys.
    EXPECT_EQ(added, 5);
    EXPECT_EQ(Instance::Get<OtherData>()->Events.size(), 4u);
    EXPECT_EQ(f.store->WriteLog().size() - writesBefore, 5u) << "every registration saves OtherData";
    EXPECT_EQ(Stored(f, "Other")["Events"][0], Ordered::parse(R"({"Key":"Trash_Cleaned","value":2})"));
}

TEST(Records, UserSaveTellsTheNameAndOtherNoDataSetsVolumes) {
    griya::test::StateFixture f;
    f.store->Set("Other", R"({"SoundVolume":0.25})");
    f.Boot();
    auto* user = Instance::Get<UserData>();
    std::vector<std::string> names;
    user->OnPlayerNameChanged.Add([&](const std::string& n) { names.push_back(n); });
    user->OwnedSkins.push_back("Batik");
    user->Save();
    // Only a skin was added, yet the name is announced once, so listeners must expect to be told a
    // name that has not changed.
    EXPECT_EQ(names, std::vector<std::string>{"Rekto"});
    EXPECT_FLOAT_EQ(Instance::Get<OtherData>()->SoundVolume, 0.25f) << "stored text, so no OnNoData";

    griya::test::StateFixture g;
    g.Boot();
    auto* other = Instance::Get<OtherData>();
    // With no stored text both volumes start at 1, in contrast to the 0.25 that was kept above.
    EXPECT_FLOAT_EQ(other->SoundVolume, 1.0f);
    EXPECT_FLOAT_EQ(other->MusicVolume, 1.0f);
}

}  // namespace

namespace {

// A minimal record that exists only to be registered in the clash test. It has a key and a single
// field, so nothing but its slot and name matters there.
struct SpareRecord : Solvane::Data::BaseData {
    int Value = 0;
    SpareRecord() { Key = "Spare"; }
    template <class V>
    void Visit(V& v) {
        v("Value", Value);
    }
};

}  // namespace

// Checks the slots of the game's records first and then provokes both kinds of clash: two records
// in one slot, and one name in two slots.
TEST(Records, EachSubsystemsRecordsTakeTheirSlotAndAClashIsNamed) {
    auto& records = griya::state::SaveRecords::Instance();
    // The first clash is read only when the check fails, since the message is not evaluated
    // otherwise. An empty list is therefore never asked for its front.
    EXPECT_TRUE(records.Clashes().empty()) << records.Clashes().front();
    std::vector<std::pair<int, std::string>> slots;
    for (const auto& t : records.BySlot()) slots.emplace_back(t.slot, t.name);
    const std::vector<std::pair<int, std::string>> game = {{0, "PasarData"}, {1, "InventoryData"}, {2, "CurrencyData"},
                                                           {3, "MissionData"}, {4, "UserData"}, {5, "OtherData"},
                                                           {6, "KavlingData"}};
    // Further records may follow the seven of the game, so only the beginning of the list is
    // compared. The size has to be checked with ASSERT first, or the range below could run past
    // the end.
    ASSERT_GE(slots.size(), game.size());
    EXPECT_EQ(std::vector(slots.begin(), slots.begin() + game.size()), game);

    // A copy of the registry, so the game's own stays clean for the other tests.
    griya::state::SaveRecords copy = records;
    // Slot 6 already belongs to KavlingData, so the call must return false. The next one fails for
    // the other reason: slot 1000 is not taken, but the name is already registered in slot 6.
    EXPECT_FALSE(copy.Register<SpareRecord>(6, "SpareRecord"));
    EXPECT_FALSE(copy.Register<SpareRecord>(1000, "KavlingData"));
    ASSERT_EQ(copy.Clashes().size(), 2u);
    // Clashes are kept in the order they happened, and each message names the earlier holder
    // before the newcomer.
    EXPECT_EQ(copy.Clashes()[0], "slot 6: KavlingData and SpareRecord");
    EXPECT_EQ(copy.Clashes()[1], "record KavlingData in slots 6 and 1000");
    // Registering a clash only returns false and notes it; the refusal comes here, as an
    // exception, when the records are to be made.
    EXPECT_THROW(copy.MakeGameData(), std::logic_error) << "a clashing set is never made";
}
