// The stored text of every record, byte for byte, against the texts kept in tests/state/saves:
// a field dropped from (or added to) a record's Visit list, a changed default, or a writer
// that writes other bytes shows here. Each text also reads back into the same record.
// GRIYA_WRITE_SAVE_TEXTS=1 rewrites the kept texts (review the change before keeping it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "market/data/PasarData.h"
#include "site/data/KavlingData.h"
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/startup/RecordText.h"
#include "tests/state/StateFixture.h"

namespace fs = std::filesystem;
using namespace Solvane::Data;

namespace {

// A small save that reaches every nested kind of field: storage slots, rooms with tenants
// and rent, kiosks with rent and trash, event counters, placed objects, odd characters.
void FillSave() {
    auto* inv = Instance::Get<InventoryData>();
    inv->Items = {{nullptr, "Bed_Kayu", "", 2}, {nullptr, "Lampu", "{\"warna\":\"kuning\"}", 1}};
    auto* site = Instance::Get<KavlingData>();
    site->TotalIncome = 123456789;
    site->Kavlings.at(0).Block = "A";
    site->Kavlings.at(0).Kosts.assign(2, KostData{});
    auto& kost = site->Kavlings.at(0).Kosts.at(1);
    kost.Occupied = true;
    kost.Level = 2;
    kost.Rent->Tenants = {TenantData{"Budi", Gender::Male, 3, false}, TenantData{"Sari", Gender::Female, 1, true}};
    kost.Rent->TotalRentTime = 7;
    kost.Rent->RemainingRentTime = 3.25f;
    kost.Rent->RentPrice = 350000;
    kost.Furnitures = {"Bed_Kayu", "Fan_A"};
    auto* pasar = Instance::Get<PasarData>();
    pasar->PasarName = "Pasar \"Baru\" \xC3\xA9";
    pasar->Floors.clear();
    PasarFloorData floor(0);
    PasarKiosData kios(3);
    kios.AssignedKiosKey = "Brand_Kopi";
    kios.RentData = {5, 2.5f, 400000, 12.5f, 15000};
    kios.Trashes.push_back({"Sampah_0", {}, {}});
    floor.Kios.push_back(kios);
    pasar->Floors.push_back(floor);
    auto* currency = Instance::Get<CurrencyData>();
    currency->Money = 42424242;
    currency->Diamond = 77;
    auto* user = Instance::Get<UserData>();
    user->PlayerName = "Sri";
    user->OwnedSkins.push_back("Batik");
    auto* other = Instance::Get<OtherData>();
    other->Events = {{"Hujan", 3}, {"Tidur", 12}};
    other->UnlockedFeatures = {"Garden"};
    other->DataSaveTime = 30.5f;
    other->renderDistanceValue = 0.1f;
    other->CurrentDay = 9;
    SideIncomeObjectData placed;
    placed.keyData = "Gerobak";
    other->sideIncomeObjectData.push_back(placed);
}

fs::path SavesFolder() { return fs::path(GRIYA_TEST_SAVES); }

TEST(SaveTexts, EveryRecordWritesTheKeptBytesAndReadsThemBack) {
    const bool write = std::getenv("GRIYA_WRITE_SAVE_TEXTS") != nullptr;
    for (const char* form : {"new", "played"}) {
        SCOPED_TRACE(form);
        std::map<std::string, std::string> texts;
        {
            griya::test::StateFixture f;
            f.Boot();
            if (std::string(form) == "played") FillSave();
            for (auto& record : GameData::Main->Datas) texts[record->Key] = EncodeRecord(*record);
        }
        ASSERT_EQ(texts.size(), 7u);
        griya::test::StateFixture fresh;  // new-save records to read the kept texts into
        fresh.Boot();
        for (auto& [key, text] : texts) {
            SCOPED_TRACE(key);
            const fs::path file = SavesFolder() / (key + "." + form + ".json");
            if (write) {
                fs::create_directories(file.parent_path());
                std::ofstream(file, std::ios::binary) << text << '\n';
                continue;
            }
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in) << "no kept text " << file;
            std::stringstream kept;
            kept << in.rdbuf();
            std::string expected = kept.str();
            if (!expected.empty() && expected.back() == '\n') expected.pop_back();
            EXPECT_EQ(text, expected);
            BaseData* same = nullptr;
            for (auto& r : GameData::Main->Datas)
                if (r->Key == key) same = r.get();
            ASSERT_NE(same, nullptr);
            engine::Status read = DecodeRecord(expected, *same);
            ASSERT_TRUE(read) << read.message();
            EXPECT_EQ(EncodeRecord(*same), expected) << "the kept text reads back to the same record";
        }
    }
}

}  // namespace
