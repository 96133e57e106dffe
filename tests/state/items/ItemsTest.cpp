/*
 * Checks item definitions from three sides: how a tag string is parsed, how a purchase moves
 * currency and units, and how a catalogue is loaded from files. The purchase tests share a fixture
 * with three priced items and read balances through Money::Main() and Diamond::Main(), so each
 * sets or records its starting balance before buying. The catalogue tests work without that
 * fixture; those that use shipped items set the content root first, and the refusal test writes
 * its own files to a temporary directory.
 */
#include <algorithm>
// Item definitions: tags, the purchase paths, and the shipped catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <set>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Family.h"
#include "state/items/ExteriorItem.h"
#include "state/items/QuestItem.h"
#include "state/items/SideIncomeItem.h"
#include "state/items/VisualItem.h"
#include "state/items/WallpaperItem.h"
#include "tests/state/storage/StorageFixture.h"

namespace griya::test {
namespace {

using Error = InventoryItem::PurchaseError;

// Parsing lowercases the text and removes blanks even inside a tag, so "Kayu Jati" becomes
// "kayujati". HasTag() ignores the case of its argument but does not strip blanks from it, so a
// query must be written without them.
TEST(ItemTags, SplitAtCommasWithoutBlanksAndCompareIgnoringCase) {
    InventoryItem item;
    item.Tags = "Furniture, Bed ,Kayu Jati";
    EXPECT_EQ(item.GetTags(), (std::vector<std::string>{"furniture", "bed", "kayujati"}));
    EXPECT_TRUE(item.HasTag("BED"));
    EXPECT_TRUE(item.HasTag("kayujati"));
    EXPECT_FALSE(item.HasTag("kayu jati")) << "tags never hold blanks";
    // An empty string yields one empty tag, not an empty list, so the size of GetTags() does not
    // tell whether an item is tagged.
    item.Tags = "";
    EXPECT_EQ(item.GetTags(), (std::vector<std::string>{""}));
}

class PurchaseTest : public ::testing::Test {
protected:
    // The items are added before Storage() is called, and the pointers refer to entries the
    // catalogue holds, so they are valid only while s lives. Huge costs the largest 32-bit value,
    // so two units already exceed what 32 bits can hold.
    PurchaseTest() {
        InventoryItem d = MakeItem("Gem", 0);
        d.CurrencyUsage = ItemCurrencyUsage::Diamond;
        d.DiamondPrice = 3;
        gem = &s.catalogue.Add(d);
        lamp = &s.catalogue.Add(MakeItem("Lamp", 1000, 20, ""));
        huge = &s.catalogue.Add(MakeItem("Huge", std::numeric_limits<int32_t>::max()));
        s.Storage();
    }
    // Buys and answers "ok" or the error number.
    std::string Buy(const InventoryItem& item, ItemCurrencyUsage currency, int count) {
        // "none" survives when neither callback runs, which sets silence apart from success and
        // refusal. The result is returned at once, so this works only for purchases that answer
        // before Purchase() returns.
        std::string out = "none";
        item.Purchase(currency, count, [&] { out = "ok"; }, [&](Error e) { out = std::to_string(static_cast<int>(e)); });
        return out;
    }
    StorageFixture s;
    const InventoryItem* gem = nullptr;
    const InventoryItem* lamp = nullptr;
    const InventoryItem* huge = nullptr;
};

TEST_F(PurchaseTest, MoneyPathChargesAfterTheUnitsAreIn) {
    Money::Set(5000);
    // Clears the counters after the balance is set, so the single currency save and single
    // inventory save expected below belong to the purchase alone.
    s.ResetCounts();
    int64_t balanceSeenBySuccess = -1;
    // The balance is read inside the callback because a check after the call could not tell
    // whether the charge came before or after OnSuccess. Three lamps at 1000 take 5000 down to
    // 2000.
    lamp->Purchase(ItemCurrencyUsage::Money, 3, [&] {
        balanceSeenBySuccess = Money::Main().Balance();
        EXPECT_EQ(s.inv->GetItemCountID("Lamp"), 3) << "units are in before the charge";
    }, nullptr);
    EXPECT_EQ(balanceSeenBySuccess, 2000) << "charged before OnSuccess";
    EXPECT_EQ(s.currencySaves, 1);
    EXPECT_EQ(s.inventorySaves, 1);
    EXPECT_EQ(Buy(*lamp, ItemCurrencyUsage::Money, 3), "0") << "2000 left is short of 3000";
    EXPECT_EQ(Money::Main().Balance(), 2000);
    EXPECT_EQ(s.inv->GetItemCountID("Lamp"), 3);
    EXPECT_EQ(Buy(*lamp, ItemCurrencyUsage::Money, 0), "ok") << "0 units pass and cost nothing";
    EXPECT_EQ(Money::Main().Balance(), 2000);
}

// A kill at any moment of a purchase leaves both or neither: the payment and the storage
// reach the store in one transaction.
TEST_F(PurchaseTest, PaymentAndStorageAreStoredInOneTransaction) {
    Money::Set(5000);
    // Counted after Money::Set(), so that whatever it stored is left out. The keys are sorted
    // further down because their order within the transaction does not matter, only that both are
    // there.
    const size_t before = s.f.store->Transactions().size();
    lamp->Purchase(ItemCurrencyUsage::Money, 2, nullptr, nullptr);
    const auto& transactions = s.f.store->Transactions();
    ASSERT_EQ(transactions.size(), before + 1);
    auto keys = transactions.back();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Currency", "Inventory"}));
    EXPECT_NE(s.f.store->Get("Currency").find("\"Money\":3000"), std::string::npos);
    EXPECT_NE(s.f.store->Get("Inventory").find("\"Lamp\""), std::string::npos);
}

TEST_F(PurchaseTest, TotalsBeyondOnePaymentAreRefusedNeverWrapped) {
    // The balance is ten times the largest 32-bit value and easily covers two units, 4294967294 in
    // all. The refusal therefore comes from the limit on one payment, not from a lack of money,
    // though it is reported with the same number. One unit is exactly at the limit and passes.
    Money::Set(int64_t{10} * std::numeric_limits<int32_t>::max());
    const int64_t before = Money::Main().Balance();
    // max x 2 wraps to -2 in 32 bits, which would pass the balance test and pay the player.
    EXPECT_EQ(Buy(*huge, ItemCurrencyUsage::Money, 2), "0");
    EXPECT_EQ(Money::Main().Balance(), before);
    EXPECT_EQ(s.inv->GetItemCountID("Huge"), 0);
    EXPECT_EQ(Buy(*huge, ItemCurrencyUsage::Money, 1), "ok");
    EXPECT_EQ(Money::Main().Balance(), before - std::numeric_limits<int32_t>::max());
}

TEST_F(PurchaseTest, DiamondInAppAndUnknownCurrencies) {
    // Brings the balance to exactly 6 from any start of up to 1000, which relies on subtraction
    // stopping at 0. Three gems then cost 9 and are refused, while two cost 6 and leave 0.
    Diamond::Main() = Diamond::Main() - 1000;
    Diamond::Main() = Diamond::Main() + 6;
    EXPECT_EQ(Buy(*gem, ItemCurrencyUsage::Diamond, 3), "1");
    EXPECT_EQ(Buy(*gem, ItemCurrencyUsage::Diamond, 2), "ok") << "exactly enough";
    EXPECT_EQ(Diamond::Main().Balance(), 0);
    std::string result;
    EXPECT_NO_THROW(result = Buy(*lamp, ItemCurrencyUsage::InAppPurchase, 1));
    EXPECT_EQ(result, "2");
    // For a value that is no known currency neither callback runs, so a caller cannot count on
    // always getting an answer.
    EXPECT_EQ(Buy(*lamp, static_cast<ItemCurrencyUsage>(7), 1), "none");
    EXPECT_EQ(InventoryItem::ErrorMessage.at(static_cast<int>(Error::NotEnoughDiamond)), "Berlianmu Tidak Cukup!");
}

TEST_F(PurchaseTest, ImmediateGrantsWithoutPaying) {
    // The starting balance is not set here, so the check compares with the recorded value instead
    // of a fixed number.
    const int64_t before = Money::Main().Balance();
    bool ok = false;
    lamp->PurchaseImmediate(4, [&] { ok = true; }, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.inv->GetItemCountID("Lamp"), 4);
    EXPECT_EQ(Money::Main().Balance(), before);
}

// The shipped catalogue: every file loads, keys are unique and named in both locales, and
// a new game can furnish a room with money.
TEST(Catalogue, LoadsWithNamesAndAnAffordableChoicePerFurnitureKind) {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    ItemReference catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Load(engine::content::ContentPath("items"), error)) << error;
    ASSERT_GE(catalogue.Items.size(), 60u);
    std::set<std::string> keys;
    std::map<std::string, int64_t> cheapest;  // family -> lowest money price
    std::set<std::string> families;
    for (const auto* item : catalogue.Items) {
        EXPECT_TRUE(keys.insert(item->Key).second) << item->Key;
        EXPECT_GT(item->MaxStack, 0) << item->Key;
        families.insert(item->TypeName());
        if (item->CurrencyUsage == ItemCurrencyUsage::Money && item->MoneyPrice > 0) {
            // emplace() leaves an existing entry alone and reports added as false, so the first
            // price of a family is stored and later ones only lower it. Items priced at 0 are
            // skipped above, or they would make the whole family look free.
            auto [it, added] = cheapest.emplace(item->TypeName(), item->MoneyPrice);
            if (!added) it->second = std::min<int64_t>(it->second, item->MoneyPrice);
        }
    }
    for (const char* kind : {"BedItem", "CarpetItem", "CouchItem", "CupboardItem", "DeskItem", "FanItem", "FridgeItem",
                             "HangerItem", "KitchenItem", "ShowerItem", "TrashCanItem", "TVItem", "WallpaperItem",
                             "ExteriorItem", "SideIncomeItem", "QuestItem", "TamanItem", "MesinCuciItem", "LoketSkin",
                             "WarungSkin", "GerbangSkin", "ExternalToiletSkin", "PasarSkin"}) {
        EXPECT_TRUE(families.count(kind)) << kind << " has no item";
    }
    int64_t room = 0;
    // Adds the lowest price of each of the five kinds; the sum must stay under 375000.
    for (const char* kind : {"BedItem", "CupboardItem", "DeskItem", "FanItem", "TrashCanItem"}) room += cheapest[kind];
    EXPECT_LT(room, 750000 / 2) << "the start money furnishes a basic room with room to spare";
    for (const char* locale : {"id", "en"}) {
        engine::data::Json table;
        ASSERT_TRUE(engine::content::ReadJsonFile(
            engine::content::ContentPath(std::string("locale/") + locale + "/Items.json"), table, error))
            << error;
        for (const auto& key : keys) EXPECT_TRUE(table.contains(key)) << locale << " lacks " << key;
    }
}

TEST(Catalogue, RefusesDuplicateKeysAndUnknownTypes) {
    const auto dir = std::filesystem::temp_directory_path() / "griya_items_test";
    // Clears what an interrupted earlier run may have left, since a stray file would be loaded
    // along with the case under test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each fault is a part of the expected message. The first case shows that keys must be unique
    // across types, not just within one. The misspelt field pins down the file, index, key and
    // field named in the message. In the last case the field starting with an underscore is
    // accepted, so the failure comes from the repeated key.
    for (const Case& c : {Case{R"([{"Key":"A"},{"Key":"A","type":"BedItem"}])", "used twice"},
                          Case{R"([{"Key":"A","type":"Spaceship"}])", "unknown item type"},
                          Case{R"([{"Name":"no key"}])", "needs a text"},
                          Case{R"([{"Key":"A","MoneyPrice":"mahal"}])", "MoneyPrice"},
                          Case{R"([{"Key":"A","type":"BedItem","MoneyPrise":5}])", "x.json[0] 'A': MoneyPrise: unknown field"},
                          Case{R"([{"Key":"A","_note":"comments pass"},{"Key":"A"}])", "used twice"}}) {
        {
            // The inner block closes the stream, so the text is fully written before Load() reads
            // the directory.
            std::ofstream out(dir / "x.json");
            out << c.text;
        }
        ItemReference catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Load(dir, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_TRUE(catalogue.Items.empty()) << "all or nothing";
    }
    std::filesystem::remove_all(dir);
}

TEST(Catalogue, FamiliesRegisterFromTheirFilesWithoutClashes) {
    const auto& family = engine::content::Family<InventoryItem>::Instance();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(family.Clashes().empty()) << family.Clashes().front();
    // Builds one item of each registered type, because the name in the registry and the one
    // TypeName() returns are given separately and must agree.
    for (const auto& m : family.Members()) EXPECT_EQ(m->make()->TypeName(), m->name) << "registered under its own name";
}

TEST(Catalogue, ItemFieldsNameItemsOfTheirFamily) {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    engine::content::Asset<BedItem> bed("Bed_Kayu");
    ASSERT_TRUE(bed);
    EXPECT_EQ(bed->Key, "Bed_Kayu");
    // The key exists, but its item is not a BedItem, so the reference stays empty. The same key
    // resolves through the base type InventoryItem.
    EXPECT_FALSE(engine::content::Asset<BedItem>("Fan_Meja")) << "a fan is no bed";
    EXPECT_TRUE(engine::content::Asset<InventoryItem>("Fan_Meja"));
    // Sets the key by text through Access(), where the return value tells whether it was accepted.
    // A field of the broader type FurnitureItem takes a TV, while a key that names no item is
    // refused.
    engine::content::Asset<FurnitureItem> any;
    EXPECT_TRUE(any.Access().Set("TV_LED"));
    EXPECT_FALSE(any.Access().Set("Nothing_Here"));
}

}  // namespace
}  // namespace griya::test
