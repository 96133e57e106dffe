#pragma once
// A loaded game (development run over a memory store) with a storage built over a small
// catalogue of test items, a mission tracker whose reported events are collected, and save
// counters for the storage and wallet records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "core/missions/MissionManager.h"
#include "state/data/OtherData.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/items/FurnitureItem.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "tests/state/StateFixture.h"

namespace griya::test {

inline InventoryItem MakeItem(const std::string& key, int money, int stack = 20, const std::string& tags = "") {
    InventoryItem item;
    item.Key = key;
    item.Name = key + " Name";
    item.MoneyPrice = money;
    item.MaxStack = stack;
    item.Tags = tags;
    return item;
}

class StorageFixture {
public:
    StorageFixture() {
        // The development run loads every record when the bootstrap is made.
        f.Boot();
        f.h.Step(1);
        data = Instance::Get<Solvane::Data::InventoryData>();
        currency = Instance::Get<Solvane::Data::CurrencyData>();
        data->OnDataSaved([this] { ++inventorySaves; });
        currency->OnDataSaved([this] { ++currencySaves; });
        Solvane::Gameplay::Missions::MissionManager::OnEventRegistered.Add(
            [this](const std::string& e) { events.push_back(e); });
    }

    // The storage (and a mission tracker) made in one batch, as a scene load makes them,
    // and started.
    Inventory& Storage() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Services");
        if (withMissions) go->AddComponent<Solvane::Gameplay::Missions::MissionManager>();
        inv = &go->AddComponent<Inventory>();
        inv->Reference = &catalogue;
        rt.EndBatch();
        f.h.Step(1);
        inv->OnItemChanged.Add([this] { ++changes; });
        inventorySaves = 0;
        changes = 0;
        events.clear();
        return *inv;
    }
    // Slot contents as "key:count" ("-" for an empty slot).
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        for (const auto& s : inv->Items) out.push_back(s.Key.empty() ? "-" : s.Key + ":" + std::to_string(s.Count));
        return out;
    }
    void ResetCounts() {
        inventorySaves = currencySaves = changes = 0;
        events.clear();
    }

    StateFixture f;
    ItemReference catalogue;
    bool withMissions = true;
    Inventory* inv = nullptr;
    Solvane::Data::InventoryData* data = nullptr;
    Solvane::Data::CurrencyData* currency = nullptr;
    int inventorySaves = 0;
    int currencySaves = 0;
    int changes = 0;
    std::vector<std::string> events;
};

// A loaded game with the gameplay scene built from its document.
struct GameScene {
    // `firstGame` false: a game played before, which opens without the language choice.
    // `prepare` runs on the loaded records before the scene is built.
    explicit GameScene(bool firstGame = true, const std::function<void()>& prepare = {}) {
        f.BootIntoGameScene(!firstGame, prepare, 2);
    }
    StateFixture f;
};

}  // namespace griya::test
