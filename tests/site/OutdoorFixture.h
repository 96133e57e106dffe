#pragma once
// The gameplay scene as a player meets it, for the kost's outward face and upkeep: objects
// found by path, the storage filled and read, clicks that let the frame run.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/ui/UiPath.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "tests/site/SiteFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {

inline const std::string kTextPopupWindow = "Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/";
inline const std::string kStorageCells = "Canvas/Storage/Panel/Grid/";

struct OutdoorScene {
    explicit OutdoorScene(const Records& saved = {}, const std::function<void(SiteGame&)>& beforeScene = {})
        : g(saved) {
        if (beforeScene) beforeScene(g);
        g.BuildGameScene();
        g.f.h.RunSeconds(2.6f);  // the saved state is applied and the first rating computed
        g.ResetCounts();
    }
    template <class T>
    T& At(const std::string& path) {
        engine::GameObject* go = engine::ui::UiPath::Find(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    ::testing::AssertionResult Click(const std::string& path) {
        auto r = engine::ui::ClickPath(path);
        g.f.h.Step(1);
        return r;
    }
    void Give(const std::string& key, int count = 1) {
        Inventory::Add(*FindItemDefinition(key), count, nullptr);
        g.f.h.Step(1);
    }
    int SlotOf(const std::string& key) const {
        const auto& items = Inventory::Main()->Items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Key == key && items[i].Count > 0) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& key) const { return Inventory::Main()->GetItemCountID(key); }
    // Picks the item's storage slot in the storage the menu opened.
    ::testing::AssertionResult Pick(const std::string& key) {
        const int slot = SlotOf(key);
        if (slot < 0) return ::testing::AssertionFailure() << key << " is not in the storage";
        return Click(kStorageCells + "Slot_" + std::to_string(slot));
    }
    SiteGame g;
};

}  // namespace griya::test
