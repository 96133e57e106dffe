/*
 * Checks how saved mission progress and mission definitions are read back: the JSON form of the
 * record, the rebuild of the current list when a scene starts, and the checks made while
 * definitions load. The restore tests define missions, fill the record in data and only then call
 * StartScene, because the start is what turns the record into the manager's list. The definition
 * tests work on local catalogs and start no scene.
 */
#include <filesystem>
#include <fstream>

#include "tests/core/missions/MissionFixture.h"

namespace missions_test {
namespace {

TEST_F(MissionFixture, RecordJsonShape) {
    MissionData fresh;
    // The exact text is compared, so both arrays must be written even when empty, and in this
    // order.
    EXPECT_EQ(fresh.ToJson(), R"({"ClaimedMissions":[],"CurrentMissions":[]})");
    MissionData loaded;
    // CurrentMissions is left out of the input: loading must accept that and leave the list empty.
    ASSERT_TRUE(loaded.FromJson(R"({"ClaimedMissions":["A","B"]})").ok());
    EXPECT_EQ(loaded.ClaimedMissions, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(loaded.CurrentMissions.empty());
    EXPECT_EQ(fresh.Key, "MissionData");
    EXPECT_EQ(fresh.Name, "Misi");
}

TEST_F(MissionFixture, RestoresSavedMissionsWithoutDoubles) {
    Define(R"({"Missions": [
        {"Key": "Root", "Title": "Awal", "EventTags": "Trash_Cleaned", "TargetEventCount": 1, "NextMissions": ["Mid"]},
        {"Key": "Mid", "Title": "Tengah", "EventTags": "PlayerHas_Kasur_1", "TargetEventCount": 1, "NextMissions": ["Leaf", "Side"]},
        {"Key": "Leaf", "Title": "Ujung", "EventTags": "Tenant_Accept", "TargetEventCount": 3},
        {"Key": "Side", "Title": "Samping", "EventTags": "Trash", "TargetEventCount": 2, "Type": "Side"}
    ]})");
    // Saved: Root claimed; Mid now completes on arrival (the player has the bed); Leaf was
    // already current with progress 2; a key that no longer exists.
    data->ClaimedMissions = {"Root"};
    // Each entry is progress, tag, mission key and stored data, so Leaf starts at 2 of 3 and Mid
    // at 0 of 1 with the entry Seen.
    data->CurrentMissions = {{0, "PlayerHas_Kasur_1", "Mid", {"Seen"}}, {2, "Tenant_Accept", "Leaf", {}}, {1, "x", "Gone", {}}};
    // Added before StartScene because the restore is what calls it. It lifts Mid from 0 to 1, its
    // target, and leaves Leaf alone, whose tag has no PlayerHas in it.
    MissionManager::OnDetectMissionProgress.Add([](MissionDataInfo& r) {
        if (r.Tag.find("PlayerHas") != std::string::npos) r.Progress += 1;
    });
    StartScene({"Root"});

    EXPECT_TRUE(h.LogContains("Found Invalid Mission Key : Gone"));
    // Side came in with Mid's completion; Leaf was an ignored key, restored with its own progress.
    EXPECT_EQ(CurrentKeys(), (std::vector<std::string>{"Side", "Mid", "Leaf"}));
    // Leaf is also a next mission of Mid. Had Mid's completion added it afresh it would stand at
    // 0, so the 2 shows that the saved entry won.
    EXPECT_EQ(Progress("Leaf"), 2);
    EXPECT_EQ(Progress("Mid"), 1);
    EXPECT_EQ(manager->GetMissionData("Mid"), (std::vector<std::string>{"Seen"}));
    EXPECT_EQ(manager->FindCurrent("Root"), nullptr);  // claimed roots stay out

    auto stored = nlohmann::json::parse(store["MissionData"]);
    ASSERT_EQ(stored["CurrentMissions"].size(), 3u);
    EXPECT_EQ(stored["CurrentMissions"][2]["MissionKey"], "Leaf");
}

// With One and Two claimed and nothing current, the start walks from the root One through Two and
// adds Three. Two also names One, so a walk through claimed missions that did not stop at a repeat
// would go round for ever.
TEST_F(MissionFixture, ClaimedChainsBringInTheirFirstUnclaimedMission) {
    Define(R"({"Missions": [
        {"Key": "One", "Title": "1", "EventTags": "a", "NextMissions": ["Two"]},
        {"Key": "Two", "Title": "2", "EventTags": "b", "NextMissions": ["Three", "One"]},
        {"Key": "Three", "Title": "3", "EventTags": "c"}
    ]})");
    data->ClaimedMissions = {"One", "Two"};
    StartScene({"One"});
    EXPECT_EQ(CurrentKeys(), (std::vector<std::string>{"Three"}));  // the loop back to One ends
}

TEST_F(MissionFixture, ShippedDefinitionsLoad) {
    MissionCatalog shipped;
    ASSERT_TRUE(shipped.LoadDirectory(GRIYA_CONTENT_DIR));
    const MissionInfo* welcome = shipped.Get("M_Welcome");
    ASSERT_NE(welcome, nullptr);
    ASSERT_EQ(welcome->NextMissions.size(), 1u);
    EXPECT_EQ(welcome->NextMissions[0]->Key, "M_FirstRoom");
    EXPECT_EQ(welcome->Localized("English(en)").Title, "Clean the yard");
    // Asked for with a small id, the base texts come back under their own spelling of the locale,
    // with a capital: Indonesian(Id).
    auto base = welcome->Localized("Indonesian(id)");
    EXPECT_EQ(base.Title, "Bersihkan halaman");
    EXPECT_EQ(base.LocaleId, "Indonesian(Id)");
    EXPECT_EQ(shipped.Get("S_Bed")->Type, MissionType::Side);

    MissionCatalog bad;
    EXPECT_THROW(bad.AddDocument(nlohmann::json::parse(R"({"Missions": [{"Key": "X", "Type": "Extra"}]})"), "bad"),
                 std::runtime_error);
    EXPECT_THROW(bad.AddDocument(nlohmann::json::parse(R"({"Missions": [{"Title": "no key"}]})"), "bad"), std::runtime_error);
    // An unknown next key is no error: after Resolve the link is gone and a log line names it,
    // while Y itself stays.
    bad.AddDocument(nlohmann::json::parse(R"({"Missions": [{"Key": "Y", "NextMissions": ["Nowhere"]}]})"), "bad");
    bad.Resolve();
    EXPECT_TRUE(bad.Get("Y")->NextMissions.empty());
    EXPECT_TRUE(h.LogContains("next mission Nowhere is not defined"));
}

TEST_F(MissionFixture, DefinitionsFollowTheContentRules) {
    // A misspelt field is named, not ignored.
    MissionCatalog typo;
    try {
        typo.AddDocument(nlohmann::json::parse(R"([{"Key": "X", "MoneyReword": 5}])"), "typo.json");
        // Reached only if nothing was thrown; without it the message check in the catch block
        // would be skipped unseen.
        ADD_FAILURE() << "a misspelt field was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "typo.json[0]: MoneyReword: unknown field 'MoneyReword'");
    }
    EXPECT_EQ(typo.Get("X"), nullptr);

    // A key defined by two files is an error naming both, and nothing is loaded.
    const auto root = std::filesystem::temp_directory_path() / "griya_missions_twice";
    // A run that stopped halfway may have left this directory behind, and its files would be
    // loaded too.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "missions");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // LoadDirectory reads it.
    std::ofstream(root / "missions" / "a.json") << R"([{"Key": "M_A"}, {"Key": "M_B"}])";
    std::ofstream(root / "missions" / "b.json") << R"([{"Key": "M_B", "Type": "Side"}])";
    MissionCatalog twice;
    EXPECT_FALSE(twice.LoadDirectory(root.string()));
    EXPECT_TRUE(twice.All().empty());
    EXPECT_TRUE(h.LogContains("definition key 'M_B' is used twice"));
    EXPECT_TRUE(h.LogContains("a.json and in"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace missions_test
