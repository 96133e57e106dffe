#pragma once
// A development run over a memory store with the site built from its prefab (or the whole
// gameplay scene), a tenant stand-in, the site record's saves counted, and the stored
// records of a run, to start the next run from them.
#include "state/data/OtherData.h"
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneLoader.h"
#include "site/data/KavlingData.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/IKostTenant.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KostClock.h"
#include "site/kost/KostRating.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/menus/WelcomeMenu.h"
#include "tests/state/StateFixture.h"

namespace griya::test {

// Someone renting a room: counts how often he was sent away.
class TenantStandIn : public engine::Behaviour, public IKostTenant {
public:
    TenantData data;
    int extraPercent = 0;
    bool special = false;
    int exits = 0;

    const engine::Object& TenantObject() const override { return *this; }
    const TenantData& RentTenantData() const override { return data; }
    int ExtraRentPrice(int price) const override { return price + price * extraPercent / 100; }
    bool IsTenantSpecial() const override { return special; }
    void ExitRent() override { ++exits; }
};

using Records = std::map<std::string, std::string>;

inline const std::vector<std::string> kRecordKeys = {"Rezar", "Inventory", "Currency", "MissionData",
                                                     "User",  "Other",     "Kavling"};

class SiteGame {
public:
    // A run that starts from these stored records (none: a new game).
    explicit SiteGame(const std::map<std::string, std::string>& saved = {}) {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        for (const auto& [k, v] : saved) f.store->Set(k, v);
        f.Boot();
        f.h.Step(1);
        data = Instance::Get<KavlingData>();
        data->OnDataSaved([this] { ++siteSaves; });
        Instance::Get<Solvane::Data::CurrencyData>()->OnDataSaved([this] { ++moneySaves; });
    }

    // The site prefab alone, built as a scene load builds it.
    KavlingManager& BuildSite() {
        auto prefab = engine::content::PrefabLibrary::Shared().Get("Site");
        EXPECT_TRUE(prefab.valid());
        engine::content::Instantiate(prefab);
        f.h.Step(1);
        manager = KavlingManager::Main();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // The whole gameplay scene, as a game opened before on this version: a first open starts
    // with the language choice, and a new version with its update log, over everything, which
    // these tests are not about.
    KavlingManager& BuildGameScene() {
        if (auto* other = Instance::Find<Solvane::Data::OtherData>()) {
            other->FirstOpen = false;
            other->LastPlayedVersion = WelcomeMenu::AppVersion();
        }
        std::string error;
        EXPECT_TRUE(engine::content::BuildScene("Game", error)) << error;
        // Built here in place of the splash's own load, which would ask for it again later.
        if (auto* loading = engine::Runtime::Current().FindObjectOfType<SplashScreenUI>(true))
            loading->Completed = true;
        f.h.Step(2);
        manager = KavlingManager::Main();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    KamarKost& Room(const std::string& address) {
        KamarKost* room = manager->GetKost(address);
        EXPECT_NE(room, nullptr) << address;
        return *room;
    }
    TenantStandIn& MakeTenant(const std::string& name, int extraPercent = 0) {
        auto* go = engine::NewGameObject("Tenant_" + name);
        auto& t = go->AddComponent<TenantStandIn>();
        t.data.Name = name;
        t.extraPercent = extraPercent;
        return t;
    }
    int64_t MoneyBalance() const { return Money::Main().Balance(); }
    void SetMoney(int64_t amount) {
        Money::Set(amount);
        moneySaves = 0;
    }
    std::map<std::string, std::string> Saved() const {
        std::map<std::string, std::string> out;
        for (const auto& k : kRecordKeys) out[k] = f.store->Get(k);
        return out;
    }
    void ResetCounts() { siteSaves = moneySaves = 0; }

    StateFixture f;
    KavlingData* data = nullptr;
    KavlingManager* manager = nullptr;
    int siteSaves = 0;
    int moneySaves = 0;
};

}  // namespace griya::test
