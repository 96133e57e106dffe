// The storage-kept skin menu base, through a small kind of its own: the slots offer the
// kind's skins with the one in use in the preview, a press always shows the use button, and
// using swaps one unit through the storage (the picked one out, the used one back) before
// the kind applies it and the list is built again; with none of it stored nothing changes.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/state/storage/StorageFixture.h"
#include "world/skins/SkinnedMultiPanelMenu.h"

namespace griya::test {
namespace {

// The smallest kind the base menu can work with. A test writes `offered` and `used`, which the
// base reads through GetSkins and UsedSkin, and reads `applied` to see which skins were handed
// over and in what order.
class KindMenu : public SkinnedMultiPanelMenu {
public:
    std::vector<const InventoryItem*> offered;
    const InventoryItem* used = nullptr;
    std::vector<std::string> applied;

protected:
    void OnSkinSelected(const InventoryItem& skin) override {
        // Moving `used` here lets the list built afterwards show the new skin in the preview. Only
        // the address is kept, so the item must outlive the menu's use of it, as the catalogue's
        // items do.
        applied.push_back(skin.Key);
        used = &skin;
    }
    const InventoryItem* UsedSkin() override { return used; }
    std::vector<const InventoryItem*> GetSkins() override { return offered; }
};

struct MenuWorld {
    MenuWorld() {
        // Both pointers are kept for the whole test, and the first is used after the second Add,
        // so the catalogue must not move its items when it grows.
        merah = &s.catalogue.Add(MakeItem("Merah", 100));
        biru = &s.catalogue.Add(MakeItem("Biru", 100));
        merah->Icon = "skin_merah";
        biru->Icon = "skin_biru";
        s.Storage();
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("KindMenu");
        menu = &root->AddComponent<KindMenu>();
        // The container and the template are siblings under the root, so the template is never
        // counted among the listed slots.
        menu->SkinSlotContainer = &engine::NewGameObject("Slots", &root->transform())->transform();
        auto* slot = engine::NewGameObject("Slot", &root->transform());
        menu->SkinSlotTemplate = &slot->AddComponent<engine::ui::Button>();
        // The icon is the slot's first child, and the listing test reads it from a listed slot as
        // child 0.
        engine::NewGameObject("Icon", &slot->transform())->AddComponent<engine::ui::Image>();
        auto* preview = engine::NewGameObject("Preview", &root->transform());
        menu->SkinPreviewPanel = &preview->transform();
        // The menu is given only the preview panel, not these three parts. It has to find the
        // text, the image and the use button under it; the fields here are for the test to look
        // at.
        name = &engine::NewGameObject("Name", &preview->transform())->AddComponent<engine::ui::Text>();
        icon = &engine::NewGameObject("Icon", &preview->transform())->AddComponent<engine::ui::Image>();
        use = engine::NewGameObject("Use", &preview->transform());
        use->AddComponent<engine::ui::Button>();
        rt.EndBatch();
        s.f.h.Step(1);
        menu->offered = {merah, biru};
        menu->used = merah;
    }
    // The slots not on their way out, by name.
    std::vector<engine::GameObject*> Slots() const {
        // Slots from an earlier build can still be children while they wait to be destroyed. The
        // tests check right after a rebuild, without a step, so counting them would give 4 instead
        // of 2.
        std::vector<engine::GameObject*> out;
        auto& c = *menu->SkinSlotContainer;
        for (int i = 0; i < c.childCount(); ++i)
            if (!c.GetChild(i)->gameObject().IsDestroyPending()) out.push_back(&c.GetChild(i)->gameObject());
        return out;
    }
    void Click(const std::string& slotName) {
        // Returns with the first match, so the loop does not go on over slots after a handler has
        // run; the failure below is reached only when no name fits.
        for (auto* slot : Slots())
            if (slot->name == slotName) return slot->GetComponent<engine::ui::Button>()->onClick.Invoke();
        ADD_FAILURE() << "no slot " << slotName;
    }
    void PressUse() { use->GetComponent<engine::ui::Button>()->onClick.Invoke(); }

    StorageFixture s;
    InventoryItem* merah = nullptr;
    InventoryItem* biru = nullptr;
    KindMenu* menu = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::GameObject* use = nullptr;
};

TEST(SkinnedMenu, ListsTheKindsSkinsWithTheUsedOneInPreviewAndEveryPressOffersUse) {
    MenuWorld w;
    // The show is called directly and checked with no step in between, so the list and the preview
    // must be ready when it returns.
    w.menu->OnBaseSkinShow();
    EXPECT_EQ(w.menu->inventory.get(), w.s.inv) << "the storage is found on the first show";
    EXPECT_FALSE(w.menu->SkinSlotTemplate->gameObject().activeSelf());
    auto slots = w.Slots();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->name, "Slot_Merah");
    EXPECT_EQ(slots[1]->name, "Slot_Biru");
    EXPECT_EQ(slots[1]->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>()->sprite, "skin_biru");
    EXPECT_EQ(w.name->text, "Merah Name");
    EXPECT_EQ(w.icon->sprite, "skin_merah");
    // The preview already shows the used skin, but that is not a selection: the use button waits
    // for a press on a slot.
    EXPECT_FALSE(w.use->activeSelf());

    w.Click("Slot_Merah");
    EXPECT_TRUE(w.use->activeSelf()) << "even for the skin in use";
    EXPECT_EQ(w.menu->CurrentSelectedSkin, w.merah);
    w.Click("Slot_Biru");
    EXPECT_TRUE(w.use->activeSelf());
    EXPECT_EQ(w.name->text, "Biru Name");
    EXPECT_EQ(w.icon->sprite, "skin_biru");

    // The kind now offers one skin while `used` is still Merah. The single slot shows that
    // GetSkins is asked again, and the earlier press on Biru is forgotten.
    w.menu->offered = {w.biru};
    w.menu->OnBaseSkinClose();
    w.menu->OnBaseSkinShow();
    EXPECT_EQ(w.Slots().size(), 1u) << "listed again from the kind on every show";
    EXPECT_EQ(w.menu->CurrentSelectedSkin, nullptr);
    EXPECT_FALSE(w.use->activeSelf());
}

TEST(SkinnedMenu, UsingSwapsOneUnitThroughTheStorageThenAppliesAndListsAgain) {
    struct Case {
        bool somethingUsed;
        std::vector<std::string> after;
        int saves;
    };
    // Each case starts with two units of Biru. Using one leaves Biru:1; with Merah in use, one
    // Merah comes back as well, making two saves, and with nothing in use there is only the
    // removal and one save.
    for (const Case& c : {Case{true, {"Biru:1", "Merah:1"}, 2}, Case{false, {"Biru:1"}, 1}}) {
        MenuWorld w;
        if (!c.somethingUsed) w.menu->used = nullptr;
        Inventory::Add(*w.biru, 2, nullptr);
        // Clears the counts after the stock is added, so only the saves made by the swap are
        // compared.
        w.s.ResetCounts();
        w.menu->OnBaseSkinShow();
        w.Click("Slot_Biru");
        w.PressUse();  // the designer's use button
        EXPECT_EQ(w.s.Slots(), c.after) << c.somethingUsed;
        EXPECT_EQ(w.s.inventorySaves, c.saves) << c.somethingUsed;
        EXPECT_EQ(w.menu->applied, std::vector<std::string>{"Biru"}) << c.somethingUsed;
        EXPECT_EQ(w.menu->CurrentSelectedSkin, nullptr) << c.somethingUsed << ": listed again";
        // No slot is selected any more, so this name comes from UsedSkin, which the kind moved to
        // Biru when the skin was applied.
        EXPECT_EQ(w.name->text, "Biru Name") << c.somethingUsed << ": the preview shows the skin now in use";
        EXPECT_FALSE(w.use->activeSelf()) << c.somethingUsed;
        EXPECT_EQ(w.Slots().size(), 2u) << c.somethingUsed;
    }
}

TEST(SkinnedMenu, UsingASkinTheStorageHasNoneOfChangesNothing) {
    MenuWorld w;
    // Biru is offered by the kind but not stored, so its slot can be pressed and the use must fail
    // at the storage.
    Inventory::Add(*w.merah, 1, nullptr);
    w.s.ResetCounts();
    w.menu->OnBaseSkinShow();
    // Keeps the slot objects themselves, not their number: a rebuilt list would also have two
    // slots, but they would be different objects and the comparison below would fail.
    const auto before = w.Slots();
    w.Click("Slot_Biru");
    w.menu->UseCurrentSkin();
    EXPECT_EQ(w.s.Slots(), std::vector<std::string>{"Merah:1"}) << "the used skin is not given back";
    EXPECT_TRUE(w.menu->applied.empty());
    EXPECT_EQ(w.menu->used, w.merah);
    EXPECT_EQ(w.Slots(), before) << "the list is not built again";
    EXPECT_FALSE(w.use->activeSelf());
}

}  // namespace
}  // namespace griya::test
