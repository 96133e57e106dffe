// The counter menu's bindings across openings and day changes, and the counter's skin.
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "site/kavling/KavlingManager.h"
#include "state/items/InventoryItem.h"
#include "state/storage/Inventory.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/counter/LoketSkinController.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"
#include "tenants/counter/Loket.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

// Opens and closes the menu twice in one scene, so a listener or a hidden object left over from
// the first opening would spoil the counts of the second.
TEST(CounterMenu, BindsOncePerOpeningAcrossDayChangesAndGivesHiddenObjectsBack) {
    GameScene g;
    auto& rt = engine::Runtime::Current();
    auto* clockGo = rt.CreateGameObject("Clock");
    auto& clock = clockGo->AddComponent<DayNightSystem>();
    auto* shown = rt.CreateGameObject("HudA");
    auto* hidden = rt.CreateGameObject("HudB");
    // One object is on and one is off before the menu opens. Closing must bring back each one's
    // earlier flag; switching both on would fail on this one.
    hidden->SetActive(false);
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* menu = rt.FindObjectOfType<LoketMenu>();
    ASSERT_TRUE(loket && menu);
    menu->DisabledUIs = {shown, hidden};
    // Taken before the first opening, as other parts of the scene may listen to the same event.
    // Later counts are compared with this baseline.
    const size_t dayListeners = clock.OnDayChanged.Count();
    for (int opening = 0; opening < 2; ++opening) {
        loket->Interact();
        EXPECT_FALSE(shown->activeSelf());
        // Day changes come while the menu is open. If each of them bound the buttons again without
        // releasing the old bindings, the first opening would end with 15 bindings instead of 5.
        for (int day = 1; day <= 2; ++day) clock.OnDayChanged.Invoke(day);
        EXPECT_EQ(menu->BoundButtonCount(), 5u);
        EXPECT_EQ(clock.OnDayChanged.Count(), dayListeners + 1) << "one day-change listener while open";
        int accepts = 0;
        auto* terima = engine::ui::UiPath::Find("Canvas/LoketMenu/Panel/Terima");
        ASSERT_NE(terima, nullptr);
        accepts = static_cast<int>(terima->GetComponent<engine::ui::Button>()->onClick.GetListenerCount());
        // With two listeners a single click would accept twice.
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
    // The object stays inactive while its record and skin are set, so the controller starts only
    // once both are in place.
    go->SetActive(false);
    auto& skins = go->AddComponent<LoketSkinController>();
    LoketData record;
    // The record and the skin shown differ on purpose: if showing the skin at start wrote to the
    // record, the saved key would turn into Loket_Default.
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
    // The booth carries a child whose mesh serves for collision alone: it needs a MeshCollider,
    // and its renderer must be off so that it is not drawn over the booth.
    engine::GameObject* collider = nullptr;
    for (int i = 0; i < booth.transform().childCount(); ++i)
        if (booth.transform().GetChild(i)->gameObject().name == "Collider") collider = &booth.transform().GetChild(i)->gameObject();
    ASSERT_NE(collider, nullptr);
    EXPECT_NE(collider->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_FALSE(collider->GetComponent<engine::MeshRenderer>()->enabled());
    // Unlike the start, an explicit change writes the key to the record and is announced once.
    skins.ChangeSkin(engine::content::Asset<LoketSkin>("Loket_Default").get());
    h.Step(1);
    EXPECT_EQ(record.SkinKey, "Loket_Default");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(go->transform().childCount(), 1) << "the old look is replaced";
}

TEST(CounterSkin, TheCounterMenuSwapsTheSkinThroughTheStorage) {
    GameScene g(false);
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* menu = rt.FindObjectOfType<LoketMenu>();
    ASSERT_TRUE(loket && menu);
    auto* skins = loket->gameObject().GetComponent<LoketSkinController>();
    ASSERT_TRUE(skins && skins->Skin);
    // Copied as text, since the skin pointer refers to another skin after the swap.
    const std::string worn = skins->Skin->Key;
    Inventory* storage = Inventory::Main();
    const InventoryItem* kayu = storage->Find("Skin_Loket_Kayu");
    ASSERT_NE(kayu, nullptr);
    Inventory::Add(*kayu, nullptr);
    // The storage may already hold some of the worn skin, so its return is checked as a rise of
    // one.
    const int wornBefore = storage->GetItemCountID(worn);
    loket->Interact();
    ASSERT_TRUE(menu->Active);
    EXPECT_EQ(engine::ui::TextAtPath("Canvas/LoketMenu/Panel/SkinNama"), skins->Skin->Name);
    // This click also leaves the callback in LastClickCallback, which the test calls below.
    ASSERT_TRUE(engine::ui::ClickPath("Canvas/LoketMenu/Panel/Skin")) << "the skin button opens the storage";
    // The callback needs the slot as well as the item, because the skin is taken out of that slot.
    // -1 stands for not found.
    int slot = -1;
    for (size_t i = 0; i < storage->Items.size(); ++i)
        if (storage->Items[i].Key == "Skin_Loket_Kayu") slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(storage->LastClickCallback);
    // Stands in for the player's click on the slot, so the storage's own widgets are not needed.
    storage->LastClickCallback(StorageClickedItemInfo(kayu, 1, slot));
    EXPECT_EQ(skins->Skin->Key, "Skin_Loket_Kayu");
    // The swap must reach the saved data of the first counter too, not just the visible skin.
    EXPECT_EQ(KavlingManager::Main()->Data->Loket[0].SkinKey, "Skin_Loket_Kayu");
    EXPECT_EQ(storage->GetItemCountID("Skin_Loket_Kayu"), 0) << "taken from its slot";
    EXPECT_EQ(storage->GetItemCountID(worn), wornBefore + 1) << "the skin it wore goes back to the storage";
    EXPECT_EQ(engine::ui::TextAtPath("Canvas/LoketMenu/Panel/SkinNama"), "Loket Kayu");
    menu->Close();
}

}  // namespace
}  // namespace griya::test
