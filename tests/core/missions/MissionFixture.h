/*
 * Gives mission tests a scene whose outside effects end up in plain containers they can inspect.
 * SetUp directs saving and loading to a map, collects payouts and turns tracker events into lines
 * of text. A test calls Define before StartScene, because the tracker receives its definitions
 * from the catalogue when the scene is built, and then reads the containers and the helpers below.
 */
#pragma once
// A gameplay scene with a mission tracker over an in-memory store, the mission definitions
// of a test document and the hooks filled the way start-up fills them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

namespace missions_test {

using namespace Solvane::Gameplay::Missions;
using Solvane::Data::MissionData;
using Solvane::Data::MissionDataInfo;

struct MissionFixture : ::testing::Test {
    griya::test::Harness h;
    std::map<std::string, std::string> store;
    std::map<std::string, int> saves;
    std::shared_ptr<MissionData> data;
    MissionCatalog catalog;
    std::vector<std::string> events;  // what the tracker raised, in order
    std::vector<int32_t> paid;
    MissionManager* manager = nullptr;

    void SetUp() override {
        Solvane::Data::GameData::Encoder = Solvane::Data::Encoder::Json();
        // Saves are counted per key besides being stored, so a test can tell a repeated write of
        // the same text from no write.
        Solvane::Data::GameData::SaveMethod->Save = [this](const std::string& k, const std::string& t) {
            store[k] = t;
            ++saves[k];
        };
        // The count check keeps operator[] from inserting an empty entry for an unknown key, after
        // which HasData would report it as saved.
        Solvane::Data::GameData::SaveMethod->Load = [this](const std::string& k) { return store.count(k) ? store[k] : std::string(); };
        Solvane::Data::GameData::SaveMethod->HasData = [this](const std::string& k) { return store.count(k) != 0; };
        data = std::make_shared<MissionData>();
        Instance::Set(data);
        MissionManager::AddMoney = [this](int32_t amount) { paid.push_back(amount); };
        MissionManager::OnMissionUpdated.Add([this] { events.push_back("updated"); });
        MissionManager::OnMissionUpdated2.Add([this](const MissionInfo& m) { events.push_back("updated2 " + m.Key); });
        MissionManager::OnMissionCompleted.Add([this](const MissionInfo& m) { events.push_back("completed " + m.Key); });
        MissionManager::OnMissionNew.Add([this](const MissionInfo& m) { events.push_back("new " + m.Key); });
        MissionManager::OnEventRegistered.Add([this](const std::string& k) { events.push_back("event " + k); });
    }

    void Define(const char* json) {
        catalog.AddDocument(nlohmann::json::parse(json), "test");
        catalog.Resolve();
    }
    // The result is dereferenced directly, so the key must already have been defined.
    const MissionInfo& Def(const char* key) { return *catalog.Get(key); }

    // Creates the tracker with the given roots and starts the scene (one frame).
    void StartScene(std::vector<std::string> defaults) {
        engine::GameObject* go = engine::NewGameObject("Missions");
        h.runtime().BeginBatch();
        manager = &go->AddComponent<MissionManager>();
        manager->MissionRefereces = catalog.All();
        for (auto& k : defaults) manager->DefaultMissions.push_back(catalog.Get(k));
        h.runtime().EndBatch();
        h.Step();
        // Events raised during start-up are dropped, so a test sees only what its own actions
        // cause. Stored texts, save counts and payouts are kept.
        events.clear();
    }

    // Returns -1 for a mission that is not current, which keeps it apart from a current one with
    // progress 0.
    int32_t Progress(const char* key) {
        auto* m = manager->FindCurrent(key);
        return m ? m->Progress : -1;
    }
    std::vector<std::string> CurrentKeys() {
        std::vector<std::string> out;
        for (auto& m : manager->Missions) out.push_back(m->MissionKey);
        return out;
    }
};

}  // namespace missions_test
