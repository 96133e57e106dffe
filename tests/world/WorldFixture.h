#pragma once
// A loaded game (development run over a memory store) with the board and a mission tracker
// whose reported events are collected, and counts of the store's writes per record key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "state/data/OtherData.h"
#include "state/session/Session.h"
#include "tests/state/StateFixture.h"

namespace griya::test {

class WorldFixture {
public:
    WorldFixture() {
        f.Boot();
        f.h.Step(1);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Services");
        go->AddComponent<Solvane::Gameplay::Missions::MissionManager>();
        board = &engine::NewGameObject("Session")->AddComponent<Session>();
        rt.EndBatch();
        f.h.Step(1);
        Solvane::Gameplay::Missions::MissionManager::OnEventRegistered.Add(
            [this](const std::string& e) { events.push_back(e); });
        other = Instance::Get<Solvane::Data::OtherData>();
    }
    ~WorldFixture() { Solvane::Gameplay::Missions::MissionManager::OnEventRegistered.Clear(); }

    size_t Writes(const std::string& key) const {
        size_t n = 0;
        for (auto& k : f.store->WriteLog()) n += k == key;
        return n;
    }
    size_t EventCount(const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    StateFixture f;
    Session* board = nullptr;
    Solvane::Data::OtherData* other = nullptr;
    std::vector<std::string> events;
};

}  // namespace griya::test
