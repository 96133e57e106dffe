#pragma once
// A booted game with the storage, the player's item holder (no camera: the ghost is moved by
// hand), the side-income registry of the real items, flat ground, and helpers to place the
// real templates and to stand visitors about.
#include <functional>
#include <string>

#include "business/sideincome/CustomerAI_AdditionForSideIncome.h"
#include "business/sideincome/SideIncomeManager.h"
#include "business/sideincome/SideIncomeObject.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "state/data/OtherData.h"
#include "state/items/SideIncomeItem.h"
#include "state/storage/Inventory.h"
#include "tests/business/BusinessFixture.h"
#include "world/probe/PlayerItemHolder.h"

namespace griya::test {

struct SideIncomeWorld {
    // Runs before the registry is made, e.g. to put saved entries into the record.
    explicit SideIncomeWorld(BootedState& b, const std::function<void(Solvane::Data::OtherData&)>& before = {},
                             bool withGround = true)
        : boot(b) {
        if (before) before(*Other());
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        if (!Inventory::Main()) engine::NewGameObject("Storage")->AddComponent<Inventory>();
        auto* rig = engine::NewGameObject("Rig");
        holder = &engine::NewGameObject("Holder", &rig->transform())->AddComponent<PlayerItemHolder>();
        if (withGround) {
            auto* ground = engine::NewGameObject("Ground");
            ground->layer = engine::LayerMask::NameToLayer("Ground");
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<engine::BoxCollider>().size = engine::Vec3(200, 1, 200);
        }
        auto* go = engine::NewGameObject("SideIncomeManager");
        manager = &go->AddComponent<SideIncomeManager>();
        manager->SideIncomeRefs = {"SideIncome_Jajanan", "SideIncome_Minuman", "SideIncome_Fotokopi", "SideIncome_Arcade"};
        rt.EndBatch();
        boot.s.h.Step(1);
    }

    static Solvane::Data::OtherData* Other() { return Instance::Find<Solvane::Data::OtherData>(); }
    static const SideIncomeItem& Item(const std::string& key) { return *PlaceableObject::FindItem(key); }

    // A copy of the item's template at a pose, told it was placed (as the holder does).
    SideIncomeObject* Place(const std::string& key, engine::Vec3 at, float yaw = 0.0f) {
        engine::GameObject* go =
            engine::content::Instantiate(Item(key).SideIncomeObject, at, engine::math::Euler(0.0f, yaw, 0.0f));
        auto* o = go ? go->GetComponent<SideIncomeObject>() : nullptr;
        if (o) o->Placed();
        return o;
    }

    // A neighbour standing at `at`, drawable once.
    CustomerAI_AdditionForSideIncome* Visitor(engine::Vec3 at, const std::string& name = "Warga") {
        auto* go = engine::NewGameObject(name);
        go->layer = engine::LayerMask::NameToLayer("NPC");
        go->transform().SetPosition(at);
        auto& cap = go->AddComponent<engine::CapsuleCollider>();
        cap.center = engine::Vec3(0, 0.85f, 0);
        auto* model = engine::NewGameObject("Model", &go->transform());
        model->AddComponent<engine::BoxCollider>();  // its own part, off in the stand-in's copy
        auto& ai = go->AddComponent<CustomerAI_AdditionForSideIncome>();
        ai.model = &model->transform();
        return &ai;
    }

    int Stored(const std::string& key) const { return Inventory::Main()->GetItemCountID(key); }
    std::vector<std::string> SavedKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : Other()->sideIncomeObjectData) keys.push_back(e.keyData);
        return keys;
    }

    BootedState& boot;
    PlayerItemHolder* holder = nullptr;
    SideIncomeManager* manager = nullptr;
};

}  // namespace griya::test
