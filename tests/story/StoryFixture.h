#pragma once
// The gameplay scene of a returning player with a mission director of the test's own: mission
// definitions made here and filed with the scene's tracker, quest characters and objects made
// in one batch as a scene load makes them, and counters of the tracker's announcements.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "state/data/OtherData.h"
#include "story/missions/GameMissionController.h"
#include "story/npc/QuestNPC.h"
#include "tests/state/storage/StorageFixture.h"

namespace griya::test {

using Solvane::Gameplay::Missions::GameMissionController;
using Solvane::Gameplay::Missions::MissionControllerInfo;
using Solvane::Gameplay::Missions::MissionInfo;
using Solvane::Gameplay::Missions::MissionManager;

class StoryScene {
public:
    explicit StoryScene(bool firstGame = false, const std::function<void()>& prepare = {}) : g(firstGame, prepare) {
        tracker = Instance::Get<MissionManager>();
        MissionManager::OnMissionCompleted.Add([this](const MissionInfo& m) { ++completed[m.Key]; });
        MissionManager::OnMissionNew.Add([this](const MissionInfo& m) { ++announced[m.Key]; });
    }

    // A definition filed with the tracker (the tracker knows missions by key).
    MissionInfo& Define(const std::string& key, const std::string& tags = "", int target = 1) {
        auto def = std::make_unique<MissionInfo>();
        def->Key = key;
        def->Title = key;
        def->EventTags = tags;
        def->TargetEventCount = target;
        def->DetectOlderEvents = false;
        MissionInfo& ref = *def;
        tracker->References[key] = &ref;
        defs.push_back(std::move(def));
        return ref;
    }
    void Announce(const MissionInfo& m, int progress = 0, std::vector<std::string> datas = {}) {
        tracker->AddMission(m, progress, std::move(datas), {}, true);
    }
    int Progress(const std::string& key) {
        auto* r = tracker->FindCurrent(key);
        return r ? r->Progress : -1;
    }

    // A director with these missions, made in one batch.
    GameMissionController& Director(std::vector<MissionControllerInfo> missions = {}) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("TestDirector");
        auto& c = go->AddComponent<GameMissionController>();
        c.Missions = std::move(missions);
        rt.EndBatch();
        return c;
    }
    // A quest character without a navigation agent (he steps straight to his spots), at the
    // origin with his home there and a marker child.
    QuestNPC& Npc(const std::string& name, engine::Vec3 home = {0, 0, 0}) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject(name);
        go->transform().SetPosition(home);
        auto& npc = go->AddComponent<QuestNPC>();
        npc.Name = name;
        auto* homeObject = engine::NewGameObject(name + "_Home");
        homeObject->transform().SetPosition(home);
        npc.Home = &homeObject->transform();
        npc.DialogueFX = engine::NewGameObject(name + "_Marker", &go->transform());
        rt.EndBatch();
        return npc;
    }
    engine::Transform& Spot(const std::string& name, engine::Vec3 at) {
        auto* go = engine::NewGameObject(name);
        go->transform().SetPosition(at);
        return go->transform();
    }

    Solvane::Data::OtherData& Other() { return *Instance::Get<Solvane::Data::OtherData>(); }

    // Before the scene, so the definitions outlive every object that may still name one.
    std::vector<std::unique_ptr<MissionInfo>> defs;
    GameScene g;
    MissionManager* tracker = nullptr;
    std::map<std::string, int> completed;
    std::map<std::string, int> announced;
};

}  // namespace griya::test
