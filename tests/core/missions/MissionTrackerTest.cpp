/*
 * Follows missions through the manager: tag matching, events, claims, additions and the toasts
 * that go with them. Define supplies the definitions and StartScene puts the named missions in the
 * current list; RegisterEvent, AddMission, CompleteMission or ClaimMission then moves them on.
 * What the manager raises is collected as text in events, so that its order can be compared, while
 * paid, saves and store show the payments, the number of writes and the written JSON. Tests clear
 * events where only the next call matters.
 */
#include "tests/core/missions/MissionFixture.h"

#include "engine/base/Time.h"

namespace missions_test {
namespace {

// When the tag ends in a number, the text before it must agree and the key's number must be at
// least as large, compared as a number: Day_Passed_10 meets Day_Passed_3, though as text 10 sorts
// before 3. Without a number the tag need only occur somewhere in the key, so Big_Trash_Cleaned_7
// meets Trash_Cleaned. Case is ignored in both forms.
TEST(MissionTag, MatchingTable) {
    const struct {
        const char* tag;
        const char* key;
        bool matches;
    } cases[] = {
        {"Day_Passed_3", "Day_Passed_3", true},
        {"Day_Passed_3", "Day_Passed_10", true},
        {"Day_Passed_3", "Day_Passed_2", false},
        {"Day_Passed_3", "Day_Passed_x", false},
        {"Day_Passed_3", "day_passed_4", true},
        {"Furniture_Buy_Kasur_2", "Furniture_Buy_Kasur_5", true},
        {"Furniture_Buy_Kasur_2", "furniture_buy_kasur_5", true},
        {"Furniture_Buy_Kasur_2", "Furniture_Buy_Kasur_1", false},
        {"Furniture_Buy_Kasur_2", "Furniture_Buy_Lemari_5", false},
        {"Trash_Cleaned", "Trash_Cleaned", true},
        {"Trash_Cleaned", "Trash_Cleaned_Yard", true},
        {"Trash_Cleaned", "Big_Trash_Cleaned_7", true},
        {"trash_cleaned", "TRASH_CLEANED", true},
        {"Trash_Cleaned", "Trash_Clean", false},
        {"Room_Build_0", "Room_Build_0", true},
        {"Room_Build_1", "Room_Build_0", false},
        {"PlayerHas_Kasur_3", "PlayerHas_Kasur_99999999999", false},  // not a 32-bit number
    };
    for (const auto& c : cases) EXPECT_EQ(MissionManager::TagMatches(c.tag, c.key), c.matches) << c.tag << " / " << c.key;
}

// A leads to B and C, and B's tag Trash is contained in Trash_Cleaned, so the event that finishes
// A can finish B as well. C needs two events with a day of 2 or more. E has an empty tag, which a
// plain text search would find in every key.
const char* kChain = R"({"Missions": [
    {"Key": "A", "Title": "Sapu", "EventTags": "Trash_Cleaned", "TargetEventCount": 1, "MoneyReward": 500, "NextMissions": ["B", "C"]},
    {"Key": "B", "Title": "Sapu lagi", "EventTags": "Trash", "TargetEventCount": 1, "NextMissions": []},
    {"Key": "C", "Title": "Hari", "EventTags": "Day_Passed_2", "TargetEventCount": 2},
    {"Key": "E", "Title": "Kosong", "EventTags": "", "TargetEventCount": 1}
]})";

TEST_F(MissionFixture, OneEventCompletesAChainInOrder) {
    Define(kChain);
    StartScene({"A", "E"});
    EXPECT_EQ(CurrentKeys(), (std::vector<std::string>{"A", "E"}));
    // The start may save too, so later counts are compared with this one and not with zero.
    int savesBefore = saves["MissionData"];

    // A reaches 1 of 1 and completes, which adds B and C; the same event then goes on to B and
    // completes it too. One update follows for the whole pass, and the event itself is raised
    // last.
    manager->RegisterEvent("Trash_Cleaned");
    EXPECT_EQ(events, (std::vector<std::string>{"completed A", "new B", "new C", "completed B", "updated", "event Trash_Cleaned"}));
    EXPECT_EQ(CurrentKeys(), (std::vector<std::string>{"A", "E", "B", "C"}));
    EXPECT_EQ(Progress("A"), 1);
    EXPECT_EQ(Progress("B"), 1);
    EXPECT_EQ(Progress("C"), 0);
    EXPECT_EQ(Progress("E"), 0);  // an empty tag is never advanced
    EXPECT_GT(saves["MissionData"], savesBefore);

    // At the target a mission is not advanced further.
    events.clear();
    manager->RegisterEvent("Trash_Cleaned");
    // A and B stand at their targets, and C and E do not take this event, so nothing moves and no
    // update is raised.
    EXPECT_EQ(events, (std::vector<std::string>{"event Trash_Cleaned"}));
    EXPECT_EQ(Progress("A"), 1);
}

TEST_F(MissionFixture, ProgressIsSavedWithTheNextSaveOnly) {
    Define(kChain);
    StartScene({"C"});
    int savesBefore = saves["MissionData"];
    // An event counts once whatever its number: day 5 meets the tag's 2 and takes C from 0 to 1 of
    // 2.
    manager->RegisterEvent("Day_Passed_5");
    EXPECT_EQ(Progress("C"), 1);
    EXPECT_EQ(saves["MissionData"], savesBefore);  // counted, not written
    EXPECT_EQ(events, (std::vector<std::string>{"updated", "event Day_Passed_5"}));

    data->Save();  // any later save of the record carries the count
    auto stored = nlohmann::json::parse(store["MissionData"]);
    EXPECT_EQ(stored["CurrentMissions"][0]["Progress"], 1);

    manager->RegisterEvent("Day_Passed_1");  // below the tag's number
    EXPECT_EQ(Progress("C"), 1);
    manager->RegisterEvent("Day_Passed_2");
    EXPECT_EQ(Progress("C"), 2);
    // The two writes are the explicit Save above and the one made when C reached 2 of 2; the other
    // events added none.
    EXPECT_EQ(saves["MissionData"], savesBefore + 2);  // the completion saved
}

TEST_F(MissionFixture, ClaimPaysOnceAndRemoves) {
    Define(kChain);
    StartScene({"A"});
    // A is complete after this but stays in the current list until it is claimed, and B and C have
    // joined it.
    manager->RegisterEvent("Trash_Cleaned");
    events.clear();

    manager->ClaimMission(Def("A"), nullptr);
    EXPECT_EQ(paid, (std::vector<int32_t>{500}));
    // A reached its target before the events were cleared, so completed A is recorded twice in its
    // life: at the target and again at the claim.
    EXPECT_EQ(events, (std::vector<std::string>{"completed A", "updated", "updated2 A"}));
    EXPECT_EQ(manager->FindCurrent("A"), nullptr);
    EXPECT_EQ(data->ClaimedMissions, (std::vector<std::string>{"A"}));
    // The claim must reach the store at once: if the stored record still had A as current, a
    // reload could offer the reward again.
    auto stored = nlohmann::json::parse(store["MissionData"]);
    EXPECT_EQ(stored["ClaimedMissions"], nlohmann::json::array({"A"}));
    for (auto& m : stored["CurrentMissions"]) EXPECT_NE(m["MissionKey"], "A");

    // Claimed again, or a mission that is not current: nothing is paid or raised.
    events.clear();
    // Both missions are defined, but A has just left the current list and E was never in it. Being
    // current is what the payment depends on.
    manager->ClaimMission(Def("A"), nullptr);
    manager->ClaimMission(Def("E"), nullptr);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_TRUE(events.empty());

    // A claimed mission is never added again.
    manager->AddMission(Def("A"), 0, {}, {}, true);
    EXPECT_EQ(manager->FindCurrent("A"), nullptr);

    // A side mission the menu offers before its target is still paid (once).
    manager->ClaimMission(Def("C"), nullptr);
    // C stood at 0 of 2 and names no reward, so its payment is recorded as 0: a second entry, with
    // the sum still 500.
    EXPECT_EQ(paid, (std::vector<int32_t>{500, 0}));
}

TEST_F(MissionFixture, AddingCompletingAndMarkers) {
    Define(kChain);
    StartScene({"C"});
    // Gives C a progress of 1, so that a reset by the second adding would show.
    manager->RegisterEvent("Day_Passed_3");
    events.clear();
    int savesBefore = saves["MissionData"];
    manager->AddMission(Def("C"), 0, {}, {}, true);  // already current: update events, progress kept
    EXPECT_EQ(events, (std::vector<std::string>{"updated", "updated2 C"}));
    EXPECT_EQ(Progress("C"), 1);
    EXPECT_EQ(saves["MissionData"], savesBefore + 1);

    // RegisterEvent stops at the target of 2, so the 9 is set by hand to give CompleteMission
    // something to lower.
    manager->FindCurrent("C")->Progress = 9;
    events.clear();
    manager->CompleteMission(Def("C"));
    EXPECT_EQ(Progress("C"), 2);  // lowered to the target, nothing raised
    EXPECT_TRUE(events.empty());

    // The last argument keeps out duplicates: two calls with true leave one entry, and the call
    // without it below adds a second.
    manager->SaveMissionData("C", "DialoguePlayed", true);
    manager->SaveMissionData("C", "DialoguePlayed", true);
    EXPECT_EQ(manager->GetMissionData("C"), (std::vector<std::string>{"DialoguePlayed"}));
    manager->SaveMissionData("C", "DialoguePlayed");
    EXPECT_EQ(manager->GetMissionData("C").size(), 2u);
    manager->GetMissionData("C").push_back("Direct");  // the stored list itself
    EXPECT_EQ(manager->FindCurrent("C")->Datas.back(), "Direct");
    // An unknown key is answered in three ways that callers must keep apart: an empty list here,
    // std::out_of_range from IsMainMission and null from GetInfo.
    EXPECT_TRUE(manager->GetMissionData("nope").empty());

    EXPECT_TRUE(manager->IsMainMission("C"));
    EXPECT_THROW(manager->IsMainMission("nope"), std::out_of_range);
    EXPECT_EQ(manager->GetInfo("nope"), nullptr);
}

TEST_F(MissionFixture, DetectionHookRunsBeforeTheMissionStands) {
    Define(R"({"Missions": [
        {"Key": "Has", "Title": "Punya kasur", "EventTags": "PlayerHas_Kasur_1", "TargetEventCount": 1, "NextMissions": ["Next"]},
        {"Key": "Next", "Title": "Lanjut", "EventTags": "Tenant_Accept"},
        {"Key": "Old", "Title": "Lama", "EventTags": "PlayerHas_Lemari_1", "DetectOlderEvents": false}
    ]})");
    MissionManager::OnDetectMissionProgress.Add([](MissionDataInfo& r) {
        if (r.Tag.find("PlayerHas") != std::string::npos) r.Progress += 1;
    });
    StartScene({});
    // The hook lifts Has from 0 to its target of 1 before it is in the list. With the last
    // argument false, new Has is not followed by the pair of updates that Next gets.
    manager->AddMission(Def("Has"), 0, {}, {}, false);
    // Completed on arrival: its completion, then its next mission's arrival, then its own.
    EXPECT_EQ(events, (std::vector<std::string>{"completed Has", "new Next", "updated", "updated2 Next", "new Has"}));
    EXPECT_EQ(CurrentKeys(), (std::vector<std::string>{"Next", "Has"}));
    manager->AddMission(Def("Old"), 0, {}, {}, false);
    // Old's tag also contains PlayerHas, so the hook would have made this 1; DetectOlderEvents
    // false keeps it at 0.
    EXPECT_EQ(Progress("Old"), 0);
}

TEST_F(MissionFixture, MissingDefinitionDoesNotStopTheBus) {
    Define(kChain);
    StartScene({"C"});
    auto ghost = std::make_shared<MissionDataInfo>();
    ghost->MissionKey = "Ghost";
    // This tag would match Day_Passed_4, so a mismatch cannot be what leaves the ghost out.
    ghost->Tag = "Day_Passed_1";
    // Put first so that the manager meets it before C; if the pass stopped there, C would stay at
    // 0.
    manager->Missions.insert(manager->Missions.begin(), ghost);
    manager->RegisterEvent("Day_Passed_4");
    manager->RegisterEvent("Day_Passed_4");
    EXPECT_EQ(Progress("C"), 2);
    // Both events passed the ghost, yet it is logged once, which keeps a mission without
    // definition from filling the log.
    EXPECT_EQ(h.LogCount("Mission without definition skipped: Ghost"), 1u);
}

TEST_F(MissionFixture, ToastsWaitForTheQuietStart) {
    Define(kChain);
    StartScene({"A"});
    manager->RegisterEvent("Trash_Cleaned");  // within 5 s: events and saves, no toast
    EXPECT_EQ(events.front(), "completed A");
    EXPECT_FALSE(h.LogContains("GameNotif.Push"));

    h.RunSeconds(5.5f);
    events.clear();
    // C came in when A completed. This first event takes it to 1 of 2, which raises an update but
    // no completion.
    manager->RegisterEvent("Day_Passed_9");
    manager->RegisterEvent("Day_Passed_9");  // C completes: a toast is pushed
    // Without a toast service the push shows nothing, and nothing else depends on it.
    EXPECT_TRUE(h.LogContains("GameNotif.Push \"Misi Selesai: Hari\""));
    EXPECT_EQ(events, (std::vector<std::string>{"updated", "event Day_Passed_9", "completed C", "updated",
                                                "event Day_Passed_9"}));
    manager->AddMission(Def("E"), 0, {}, {}, false);
    EXPECT_TRUE(h.LogContains("GameNotif.Push \"Misi Baru: Kosong\""));
    EXPECT_NE(manager->FindCurrent("E"), nullptr);
}

}  // namespace
}  // namespace missions_test
