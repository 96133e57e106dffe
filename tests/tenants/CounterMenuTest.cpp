// The counter menu's bindings across openings and day changes, and the counter's skin.
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "state/items/InventoryItem.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/counter/LoketSkinController.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"
#include "tenants/counter/Loket.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

TEST(CounterMenu, BindsOncePerOpeningAcrossDayChangesAndGivesHiddenObjectsBack) {
    GameScene g;
    auto& rt = engine::Runtime::Current();
    auto* clockGo = rt.CreateGameObject("Clock");
    auto& clock = clockGo->AddComponent<DayNightSystem>();
    auto* shown = rt.CreateGameObject("HudA");
    auto* hidden = rt.CreateGameObject("HudB");
    hidden->SetActive(false);
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* menu = rt.FindObjectOfType<LoketMenu>();
    ASSERT_TRUE(loket && menu);
    menu->DisabledUIs = {shown, hidden};
    const size_t dayListeners = clock.OnDayChanged.Count();
    for (int opening = 0; opening < 2; ++opening) {
        loket->Interact();
        EXPECT_FALSE(shown->activeSelf());
        for (int day = 1; day <= 2; ++day) clock.OnDayChanged.Invoke(day);
        EXPECT_EQ(menu->BoundButtonCount(), 4u);
        EXPECT_EQ(clock.OnDayChanged.Count(), dayListeners + 1) << "one day-change listener while open";
        int accepts = 0;
        auto* terima = engine::ui::UiPath::Find("Canvas/LoketMenu/Panel/Terima");
        ASSERT_NE(terima, nullptr);
        accepts = static_cast<int>(terima->GetComponent<engine::ui::Button>()->onClick.GetListenerCount());
        EXPECT_EQ(accepts, 1);
        ASSERT_TRUE(engine::ui::ClickPath("Canvas/LoketMenu/Panel/Close"));
        EXPECT_TRUE(shown->activeSelf()) << "the flag from before the first opening comes back";
        EXPECT_FALSE(hidden->activeSelf());
        EXPECT_EQ(clock.OnDayChanged.Count(), dayListeners);
    }
}

TEST(CounterSkin, ShowingTheSkinAtStartLeavesTheRecordAndAChangeWritesIt) {
    Harness h;
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    auto* go = engine::Runtime::Current().CreateGameObject("Loket");
    go->SetActive(false);
    auto& skins = go->AddComponent<LoketSkinController>();
    LoketData record;
    record.SkinKey = "Skin_Loket_Kayu";
    skins.Data = &record;
    skins.Skin.SetKey("Loket_Default");
    int changed = 0;
    skins.OnSkinChanged.Add([&] { ++changed; });
    go->SetActive(true);
    h.Step(2);
    EXPECT_EQ(record.SkinKey, "Skin_Loket_Kayu") << "the saved skin stays";
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(go->transform().childCount(), 1);
    engine::GameObject& booth = go->transform().GetChild(0)->gameObject();
    engine::GameObject* collider = nullptr;
    for (int i = 0; i < booth.transform().childCount(); ++i)
        if (booth.transform().GetChild(i)->gameObject().name == "Collider") collider = &booth.transform().GetChild(i)->gameObject();
    ASSERT_NE(collider, nullptr);
    EXPECT_NE(collider->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_FALSE(collider->GetComponent<engine::MeshRenderer>()->enabled());
    skins.ChangeSkin(engine::content::Asset<LoketSkin>("Loket_Default").get());
    h.Step(1);
    EXPECT_EQ(record.SkinKey, "Loket_Default");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(go->transform().childCount(), 1) << "the old look is replaced";
}

}  // namespace
}  // namespace griya::test
