/*
 * Checks how data records are saved and loaded through replaceable hooks, here backed by an
 * in-memory map. A GameData lists the records and binds them; saving encodes a record, tells the
 * listeners and then hands the text to the store, while loading decodes the stored text over the
 * record's present values. Much of the file is about failure: one bad record, hook or listener
 * must not damage the record or stop the others. The encoder, the hooks and the current GameData
 * are static, so the fixture sets the first two before each test.
 */
#include "core/data/GameData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace {

using namespace Solvane::Data;

// Marked both for the cloud event and for the instance registry; Local below has neither mark and
// serves as the counterexample.
struct Wallet : BaseData, IGooglePlayGameData, IInstancedData {
    int64_t Money = 750000;
    int64_t Diamond = 3;
    std::vector<std::string> Tags{"start"};
    Wallet() {
        Key = "Currency";
        Name = "Dompet";
    }
    // The names given here are the keys of the stored text, and their order is the order in which
    // the fields are written.
    template <class V>
    void Visit(V& v) {
        v("Money", Money);
        v("Diamond", Diamond);
        v("Tags", Tags);
    }
};

struct Settings : BaseData, IGooglePlayGameData, IInstancedData {
    float SoundVolume = 0.0f;
    int noDataCalls = 0;
    Settings() { Key = "Other"; }
    // Sets a value different from the initial 0.0, so a test can tell that this ran, and counts
    // the calls.
    void OnNoData() override {
        ++noDataCalls;
        SoundVolume = 1.0f;
    }
    template <class V>
    void Visit(V& v) {
        v("SoundVolume", SoundVolume);
    }
};

// Neither cloud-marked nor filed in the registry.
struct Local : BaseData {
    int Count = 1;
    Local() { Key = "Local"; }
    template <class V>
    void Visit(V& v) {
        v("Count", Count);
    }
};

// An in-memory store with a write log.
struct Store {
    std::map<std::string, std::string> entries;
    // Keeps repeated writes and their order, which the map cannot show.
    std::vector<std::string> writes;
    // The hooks capture this Store, so they may be used only while it lives.
    SaveMethod Hooks() {
        SaveMethod m;
        m.Save = [this](const std::string& k, const std::string& t) {
            entries[k] = t;
            writes.push_back(k);
        };
        m.Load = [this](const std::string& k) {
            auto it = entries.find(k);
            // An unknown key gives an empty string; HasData is what tells it from a stored empty
            // text.
            return it == entries.end() ? std::string() : it->second;
        };
        m.HasData = [this](const std::string& k) { return entries.count(k) > 0; };
        return m;
    }
};

class SaveRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Encoder = Encoder::Json();
        GameData::SaveMethod = store.Hooks();
    }
    griya::test::Harness h;
    Store store;
    std::shared_ptr<Wallet> wallet = std::make_shared<Wallet>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<Local> local = std::make_shared<Local>();
};

TEST_F(SaveRecordTest, RoundTripInTheStoredForm) {
    GameData data(true, wallet);
    // This is 2^53 + 1. A detour through double would turn it into 9007199254740992, so the
    // comparison proves that integers stay integers.
    wallet->Money = 9007199254740993;  // beyond a double's exact range
    ASSERT_TRUE(wallet->Save());
    EXPECT_EQ(store.entries["Currency"], R"({"Money":9007199254740993,"Diamond":3,"Tags":["start"]})");
    auto other = std::make_shared<Wallet>();
    // This second wallet is in no GameData list, so it has to be bound by hand before it can load.
    BaseData::Bind(*other);
    ASSERT_TRUE(other->Load());
    EXPECT_EQ(other->Money, 9007199254740993);
}

TEST_F(SaveRecordTest, NoDataCallsOnNoDataOnceAndKeepsDefaults) {
    GameData data(true, settings, wallet);
    EXPECT_TRUE(GameData::LoadAll());
    EXPECT_EQ(settings->noDataCalls, 1);
    EXPECT_EQ(settings->SoundVolume, 1.0f);
    EXPECT_EQ(wallet->Money, 750000);
    settings->SoundVolume = 0.3f;
    // The store is still empty, yet the second load neither calls OnNoData again nor resets the
    // volume to 1.0.
    EXPECT_TRUE(settings->Load());
    EXPECT_EQ(settings->noDataCalls, 1);
    EXPECT_EQ(settings->SoundVolume, 0.3f);
}

TEST_F(SaveRecordTest, DecodeOverKeepsAbsentFieldsAndReplacesLists) {
    GameData data(true, wallet);
    // Differs from the class default of 3, so the check below tells a kept value from a reset one.
    wallet->Diamond = 40;
    store.entries["Currency"] = R"({"Money":12,"Tags":["a","b"],"Unknown":1})";
    ASSERT_TRUE(wallet->Load());
    EXPECT_EQ(wallet->Money, 12);
    EXPECT_EQ(wallet->Diamond, 40);  // absent: the value it held
    EXPECT_EQ(wallet->Tags, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SaveRecordTest, SaveAllOrderAndEventOrder) {
    GameData data(true, wallet, local, settings);
    std::vector<std::string> events;
    GameData::OnDataSaved([&](BaseData& r) { events.push_back("saved " + r.Key); });
    GameData::OnGPGDataSaved([&](BaseData& r) { events.push_back("cloud " + r.Key); });
    GameData::OnAllDataSaved([&] { events.push_back("all"); });
    // Counts the stored entry while the listener runs. The expected "own 0" shows that the text is
    // not in the store yet.
    wallet->OnDataSaved([&] { events.push_back("own " + std::to_string(store.entries.count("Currency"))); });
    ASSERT_TRUE(GameData::SaveAll());
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Currency", "Local", "Other"}));
    // Listeners in the order added, before the text is stored; the local record never
    // reaches the cloud event.
    EXPECT_EQ(events, (std::vector<std::string>{"saved Currency", "cloud Currency", "own 0", "saved Local",
                                                "saved Other", "cloud Other", "all"}));
}

TEST_F(SaveRecordTest, ListingFilesMarkedRecordsAndGetFindsByClass) {
    GameData data(true, wallet, local);
    EXPECT_EQ(GameData::Main, &data);
    EXPECT_EQ(Instance::Get<Wallet>(), wallet.get());
    EXPECT_FALSE(Instance::Has<Local>());
    EXPECT_EQ(&GameData::Get<Local>(), local.get());
    // Settings is a valid record class, but it was not listed, and Get does not create it.
    EXPECT_THROW(GameData::Get<Settings>(), std::out_of_range);
    EXPECT_EQ(data.Datas.size(), 2u);  // asking for an unlisted class made nothing
    EXPECT_TRUE(GameData::Save<Local>());
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Local"}));
}

TEST_F(SaveRecordTest, EmptyHooksFailLoudlyOnTheirOwnAndAreLoggedInAPass) {
    GameData data(true, wallet, local);
    *GameData::SaveMethod = {};
    EXPECT_THROW(wallet->Save(), std::logic_error);
    EXPECT_THROW(wallet->Load(), std::logic_error);
    EXPECT_FALSE(GameData::SaveAll());
    EXPECT_FALSE(GameData::LoadAll());
    // Two records in each of two passes make four lines. The direct calls above throw to the
    // caller and add none.
    EXPECT_EQ(h.LogCount("the save hooks are not set"), 4u);
}

TEST_F(SaveRecordTest, CorruptRecordStaysAtDefaultsWhileTheOthersLoad) {
    GameData data(true, wallet, settings, local);
    // Money is readable and Diamond is not. Money staying at 750000 shows that a fault in a later
    // field undoes the earlier ones too.
    const std::string bad = R"({"Money":5,"Diamond":"many"})";
    store.entries["Currency"] = bad;
    store.entries["Other"] = R"({"SoundVolume":0.25})";
    store.entries["Local"] = "{not json";
    // The result is false although Other loaded: one failing record is enough.
    EXPECT_FALSE(GameData::LoadAll());
    EXPECT_EQ(wallet->Money, 750000);  // not half-overwritten
    EXPECT_EQ(wallet->Diamond, 3);
    EXPECT_EQ(settings->SoundVolume, 0.25f);
    EXPECT_EQ(local->Count, 1);
    EXPECT_TRUE(h.LogContains("Diamond"));  // the log names the faulty field
    EXPECT_TRUE(wallet->HasUnreadableText());

    // The next save keeps the unreadable texts aside before writing over them.
    wallet->Money = 100;
    EXPECT_TRUE(GameData::SaveAll());
    EXPECT_EQ(store.entries["Currency.unreadable"], bad);
    EXPECT_EQ(store.entries["Local.unreadable"], "{not json");
    // Other was read without trouble, so its save puts nothing aside.
    EXPECT_EQ(store.entries.count("Other.unreadable"), 0u);
    EXPECT_EQ(store.entries["Currency"], R"({"Money":100,"Diamond":3,"Tags":["start"]})");
    EXPECT_TRUE(h.LogContains("Currency.unreadable"));
    EXPECT_FALSE(wallet->HasUnreadableText());

    // Once put aside, later saves write only the record; a later bad text finds a free key.
    store.writes.clear();
    wallet->Money = 101;
    EXPECT_TRUE(wallet->Save());
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Currency"}));
    // Valid JSON but not an object, so it counts as unreadable as well.
    store.entries["Currency"] = "[]";
    EXPECT_FALSE(wallet->Load());
    EXPECT_TRUE(wallet->Save());
    EXPECT_EQ(store.entries["Currency.unreadable"], bad);
    // The first free key is taken, so the text put aside earlier is not overwritten.
    EXPECT_EQ(store.entries["Currency.unreadable.2"], "[]");
}

TEST_F(SaveRecordTest, AFailingDecoderNeverHalfOverwrites) {
    // A decoder that writes part of the record and then gives up.
    GameData data(true, wallet);
    GameData::Encoder->Decode = [](const std::string&, BaseData& r) {
        // The cast holds because the wallet is the one record listed in this test.
        static_cast<Wallet&>(r).Money = -1;
        return engine::Status::Error("cut short");
    };
    store.entries["Currency"] = "x";
    EXPECT_FALSE(wallet->Load());
    // The decoder had already written -1, so the value must have been protected from outside the
    // decoder.
    EXPECT_EQ(wallet->Money, 750000);
    EXPECT_TRUE(h.LogContains("cut short"));

    // One that breaks its contract and throws costs nothing either.
    GameData::Encoder->Decode = [](const std::string&, BaseData& r) -> engine::Status {
        static_cast<Wallet&>(r).Money = -2;
        throw std::runtime_error("thrown");
    };
    EXPECT_FALSE(wallet->Load());
    EXPECT_EQ(wallet->Money, 750000);
    EXPECT_TRUE(h.LogContains("thrown"));
}

TEST_F(SaveRecordTest, FailingRecordDoesNotStopThePassOrClaimSuccess) {
    GameData data(true, wallet, local, settings);
    int all = 0;
    data.OnSavedAll.Add([&] { ++all; });
    // Fails for the middle record alone, so the write of Other proves that the pass went on after
    // the failure.
    GameData::SaveMethod->Save = [this](const std::string& k, const std::string& t) {
        if (k == "Local") throw std::runtime_error("disk full");
        store.entries[k] = t;
        store.writes.push_back(k);
    };
    EXPECT_FALSE(GameData::SaveAll());
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Currency", "Other"}));
    // The event for a finished save is held back when any record failed.
    EXPECT_EQ(all, 0);
    EXPECT_TRUE(h.LogContains("disk full"));
}

TEST_F(SaveRecordTest, AThrowingSavedListenerDoesNotKeepTheRecordOutOfTheStore) {
    GameData data(true, wallet);
    // Listeners run before the text is stored, so an exception let through here would lose the
    // write.
    GameData::OnGPGDataSaved([](BaseData&) { throw std::runtime_error("cloud down"); });
    EXPECT_TRUE(wallet->Save());
    EXPECT_EQ(store.entries.count("Currency"), 1u);
    EXPECT_TRUE(h.LogContains("cloud down"));
}

TEST_F(SaveRecordTest, UnboundRecordAndMissingMainAreClearErrors) {
    Local loose;
    EXPECT_FALSE(loose.Save());
    EXPECT_TRUE(h.LogContains("not bound"));
    EXPECT_TRUE(store.writes.empty());
    // No GameData has been made in this test, so there is no Main to save; this throws, whereas
    // the unbound record above returns false.
    EXPECT_THROW(GameData::SaveAll(), std::logic_error);
    {
        // The inner scope destroys the GameData before the checks, while the fixture still owns
        // the record.
        GameData temp(true, local);
    }
    EXPECT_EQ(GameData::Main, nullptr);
    // The record stays bound after its GameData is gone and can still write through the hooks.
    local->Save();  // the gone GameData's listeners are skipped
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Local"}));
}

}  // namespace
