// The kost's outward face as placed in the gameplay scene: the outdoor toilets and their skin
// menu, the gate with its name sign and skins, the fence that opens and closes the rental
// counter, and the signs that sell plots.
#include <gtest/gtest.h>

#include "core/core/InGameCurrencyExtension.h"
#include "engine/render/MeshRenderer.h"
#include "site/gate/Gerbang.h"
#include "site/gate/GerbangSkinController.h"
#include "site/gate/KavlingUnlockSign.h"
#include "site/gate/PagarKos.h"
#include "site/upkeep/ExternalToilet.h"
#include "site/upkeep/KosNameMenu.h"
#include "state/data/OtherData.h"
#include "tenants/counter/Loket.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

using engine::ui::IsShownPath;
using engine::ui::TextAtPath;

// These prefixes end in a slash, so a child's path can be appended directly.
const std::string kToiletMenu = "Canvas/ExternalToiletMenu/Panel/";
const std::string kFenceMenu = "Canvas/PagarMenu/Panel/";

// Reads the colour of the toilet's Blok part, which tells the visuals of one skin apart.
engine::Color BlockColor(OutdoorScene& s, const std::string& toilet) {
    return s.At<engine::MeshRenderer>("Upkeep/" + toilet + "/Blok").material.color;
}

// Follows a skin through the whole swap: from the storage onto the toilet, the old one back into
// the storage, the key into the site's data, and from there into a second run.
TEST(OutdoorToilet, ASkinFromTheStorageReplacesTheShownOneAndIsSaved) {
    OutdoorScene s;
    ExternalToilet& a = s.At<ExternalToilet>("Upkeep/Toilet_A");
    ASSERT_NE(a.Skin, nullptr);
    EXPECT_EQ(a.Skin->Key, "ExternalToilet_Default");
    EXPECT_EQ(a.InteractLabel(), "Toilet");
    ASSERT_EQ(s.g.data->ToiletSkins.size(), 3u) << "one key per toilet of the scene";
    s.Give("Skin_Toilet_Umum");
    // Comes after the skin is given, so the one save expected at the end belongs to the swap.
    s.g.ResetCounts();

    a.Interact();
    ASSERT_TRUE(IsShownPath(kToiletMenu));
    EXPECT_EQ(TextAtPath(kToiletMenu + "Preview/Name"), "Toilet Standar");
    ASSERT_TRUE(s.Click(kToiletMenu + "Change"));
    ASSERT_TRUE(IsShownPath("Canvas/Storage/Panel"));
    ASSERT_TRUE(s.Pick("Skin_Toilet_Umum"));
    // Picking an item also closes the storage, and the toilet menu shows the new name without
    // being reopened.
    EXPECT_FALSE(IsShownPath("Canvas/Storage/Panel"));
    EXPECT_EQ(s.Count("Skin_Toilet_Umum"), 0);
    EXPECT_EQ(s.Count("ExternalToilet_Default"), 1) << "the replaced skin comes back";
    EXPECT_EQ(a.Skin->Key, "Skin_Toilet_Umum");
    EXPECT_EQ(TextAtPath(kToiletMenu + "Preview/Name"), "Toilet Umum");
    // Keys are matched to toilets by position. Only the first entry, that of Toilet_A, may change.
    EXPECT_EQ(s.g.data->ToiletSkins, (std::vector<std::string>{"Skin_Toilet_Umum", "ExternalToilet_Default",
                                                                "ExternalToilet_Default"}));
    EXPECT_EQ(s.g.siteSaves, 1);

    // The saved skin, not the scene's own, is what a later run shows.
    OutdoorScene later(s.g.Saved());
    EXPECT_EQ(later.At<ExternalToilet>("Upkeep/Toilet_A").Skin->Key, "Skin_Toilet_Umum");
    EXPECT_EQ(later.At<ExternalToilet>("Upkeep/Toilet_B").Skin->Key, "ExternalToilet_Default");
    // Applying saved skins must not count as a change, otherwise every start would write the site
    // again.
    EXPECT_EQ(later.g.siteSaves, 0);
}

TEST(OutdoorToilet, LeftAndRightToiletsTakeTheirPartsFromTheirOwnVisuals) {
    OutdoorScene s;
    // The lookup returns a general item, so the cast also checks that this key belongs to a toilet
    // skin.
    const auto* skin = dynamic_cast<const ExternalToiletSkin*>(FindItemDefinition("Skin_Toilet_Umum"));
    ASSERT_NE(skin, nullptr);
    // ChangeSkin is called directly, without the menu, so nothing is taken from the storage or
    // given back to it.
    s.At<ExternalToilet>("Upkeep/Toilet_A").ChangeSkin(skin);  // left
    s.At<ExternalToilet>("Upkeep/Toilet_B").ChangeSkin(skin);  // right
    // Both toilets wear the same skin, so the two different colours can only come from the side
    // each one stands on.
    EXPECT_EQ(BlockColor(s, "Toilet_A"), *engine::Color::FromHex("#7fb3d5")) << "from the visual numbered 1";
    EXPECT_EQ(BlockColor(s, "Toilet_B"), *engine::Color::FromHex("#679bbd")) << "from the visual numbered 2";
    EXPECT_EQ(s.At<engine::MeshRenderer>("Upkeep/Toilet_B/Tangga").material.color,
              *engine::Color::FromHex("#99a3a4"));
    EXPECT_EQ(s.At<engine::MeshRenderer>("Upkeep/Toilet_A/PintuToilet_LOD1").material.color,
              *engine::Color::FromHex("#1f618d")) << "the hidden level of detail changes too";
}

// With no skin worn there is nothing to return, and the swap must cope with null instead of
// handing back a default. The toilet and the gate are put through the same steps.
TEST(SkinSwap, ANakedToiletOrGateGivesNothingBack) {
    OutdoorScene s;
    s.Give("Skin_Toilet_Umum");
    s.Give("Skin_Gerbang_Besi");
    ExternalToilet& toilet = s.At<ExternalToilet>("Upkeep/Toilet_A");
    toilet.Skin = nullptr;
    toilet.Interact();
    ASSERT_TRUE(s.Click(kToiletMenu + "Change"));
    ASSERT_TRUE(s.Pick("Skin_Toilet_Umum"));
    EXPECT_EQ(toilet.Skin->Key, "Skin_Toilet_Umum");
    EXPECT_EQ(s.Count("ExternalToilet_Default"), 0);
    // Closes this menu before the fence menu is opened for the second half.
    ASSERT_TRUE(s.Click(kToiletMenu + "Close"));

    auto& skins = s.At<GerbangSkinController>("Upkeep/Gerbang");
    skins.Skin = nullptr;
    s.At<PagarKos>("Upkeep/Gerbang").Interact();
    // The gate's skins are on the second tab; the menu opens on the fence panel.
    ASSERT_TRUE(s.Click(kFenceMenu + "Toolbar/TabGerbang"));
    ASSERT_TRUE(s.Click(kFenceMenu + "PanelGerbang/Change"));
    ASSERT_TRUE(s.Pick("Skin_Gerbang_Besi"));
    EXPECT_EQ(skins.Skin->Key, "Skin_Gerbang_Besi");
    EXPECT_EQ(s.Count("Gerbang_Default"), 0);
    // Both given skins were taken out and none came back, so the count for the whole tag is zero.
    EXPECT_EQ(Inventory::Main()->GetItemCountTag("Skin"), 0) << "nothing else came into the storage";
}

// The cases share one gate and one name record. A save is due only when cleaning altered the name:
// the first case loses # and ! and saves once, the second passes through unchanged and saves
// nothing.
TEST(Gate, TheSignShowsTheNameCleanedAndSavesItOnlyWhenItChanged) {
    OutdoorScene s;
    Gerbang& gate = s.At<Gerbang>("Upkeep/Gerbang");
    auto* other = Instance::Get<Solvane::Data::OtherData>();
    int saves = 0;
    other->OnDataSaved([&] { ++saves; });
    // The non-ASCII letter is two bytes in UTF-8, and both are dropped. Its literal is split in
    // two because the b and e after it would otherwise be read as further hex digits of the
    // escape.
    struct Case {
        const char* what;
        const char* name;
        const char* shown;
        int saves;
    } cases[] = {
        {"punctuation", "Kos Melati #1!", "Kos Melati 1", 1},
        {"already clean", "Kos Melati 1", "Kos Melati 1", 0},
        {"letters beyond ASCII", "Kos \xC3\x9C" "ber", "Kos ber", 1},
    };
    for (const auto& c : cases) {
        saves = 0;
        // Written straight into the field, without saving, so a save counted below comes from
        // UpdateKostName.
        other->kosName = c.name;
        gate.UpdateKostName();
        EXPECT_EQ(other->kosName, c.shown) << c.what;
        ASSERT_NE(gate.KostNameText.get(), nullptr) << "the sign is the label inside the worn skin";
        EXPECT_EQ(gate.KostNameText->text, c.shown) << c.what;
        EXPECT_EQ(saves, c.saves) << c.what;
    }
    // Renaming on the name board refreshes the gate.
    auto& menu = s.At<KosNameMenu>("Canvas/KosNameMenu");
    menu.Show();
    menu.inputTextKosName->SetText("Griya Asri");
    // The gate is not called here; its sign has to change as a result of the rename alone.
    menu.SetKosName();
    EXPECT_EQ(gate.KostNameText->text, "Griya Asri");
}

TEST(Gate, TheFenceMenuSwapsTheGateSkinAndReopensOnItsFirstPanel) {
    OutdoorScene s;
    auto& skins = s.At<GerbangSkinController>("Upkeep/Gerbang");
    ASSERT_NE(skins.Skin, nullptr);
    EXPECT_EQ(skins.Skin->Key, "Gerbang_Default");
    // Two are given so that one is left for the second swap. The first swap takes one and leaves
    // 1.
    s.Give("Skin_Gerbang_Besi", 2);
    s.g.ResetCounts();
    PagarKos& fence = s.At<PagarKos>("Upkeep/Gerbang");
    fence.Interact();
    ASSERT_TRUE(s.Click(kFenceMenu + "Toolbar/TabGerbang"));
    EXPECT_EQ(TextAtPath(kFenceMenu + "PanelGerbang/Preview/Name"), "Gerbang Standar");
    ASSERT_TRUE(s.Click(kFenceMenu + "PanelGerbang/Change"));
    ASSERT_TRUE(s.Pick("Skin_Gerbang_Besi"));
    EXPECT_EQ(skins.Skin->Key, "Skin_Gerbang_Besi");
    EXPECT_EQ(s.Count("Skin_Gerbang_Besi"), 1);
    EXPECT_EQ(s.Count("Gerbang_Default"), 1);
    EXPECT_EQ(TextAtPath(kFenceMenu + "PanelGerbang/Preview/Name"), "Gerbang Besi");
    // The scene has one gate, so the saved list is a single key that is replaced, not added to.
    EXPECT_EQ(s.g.data->GerbangSkins, std::vector<std::string>{"Skin_Gerbang_Besi"});
    EXPECT_EQ(s.g.siteSaves, 1);
    EXPECT_EQ(s.At<Gerbang>("Upkeep/Gerbang").KostNameText->text, Instance::Get<Solvane::Data::OtherData>()->kosName)
        << "the new skin's label carries the name";

    // The same skin again: one taken, one given back.
    ASSERT_TRUE(s.Click(kFenceMenu + "PanelGerbang/Change"));
    ASSERT_TRUE(s.Pick("Skin_Gerbang_Besi"));
    // One out and one back keeps the count at 1. A swap that forgot either half would show 0 or 2.
    EXPECT_EQ(s.Count("Skin_Gerbang_Besi"), 1);

    // The menu is closed while the gate tab is showing, which makes the reopening a real test that
    // it returns to the fence panel.
    ASSERT_TRUE(s.Click(kFenceMenu + "Close"));
    fence.Interact();
    EXPECT_TRUE(IsShownPath(kFenceMenu + "PanelPagar"));
    EXPECT_FALSE(IsShownPath(kFenceMenu + "PanelGerbang"));
    // The fence panel shows the worn gate skin as its icon, so it must have picked up the change
    // made on the other tab.
    EXPECT_EQ(s.At<engine::ui::Image>("Canvas/PagarMenu/Panel/PanelPagar/GerbangIcon").sprite,
              FindItemDefinition("Skin_Gerbang_Besi")->Icon);
}

// The list is brought to one key per gate, and this scene has one gate. An empty list is filled
// with the default, and a longer one keeps its first key and drops the rest.
TEST(Gate, SkinKeysArePaddedToTheGatesAndTrimmed) {
    struct Case {
        const char* what;
        std::vector<std::string> saved;
        std::string worn;
    } cases[] = {
        {"none saved", {}, "Gerbang_Default"},
        {"more keys than gates", {"Skin_Gerbang_Ukir", "Skin_Gerbang_Besi", "Nothing"}, "Skin_Gerbang_Ukir"},
    };
    for (const auto& c : cases) {
        // The keys are set before the scene is built, because the gates take theirs when the saved
        // state is applied.
        OutdoorScene s({}, [&](SiteGame& g) { g.data->GerbangSkins = c.saved; });
        EXPECT_EQ(s.g.data->GerbangSkins, std::vector<std::string>{c.worn}) << c.what;
        EXPECT_EQ(s.At<GerbangSkinController>("Upkeep/Gerbang").Skin->Key, c.worn) << c.what;
    }
}

// The part is the text after the last underscore, compared without case. "main" finds only
// "Gate_Main", the third child, though the other two names contain the word as well; "LOD2" finds
// nothing.
TEST(Gate, PartsAreFoundByTheLastWordOfTheirNameInEitherCase) {
    SiteGame g;
    auto* root = engine::NewGameObject("Visual");
    for (const char* name : {"Gate_Main_LOD0", "Gate_Main_lod1", "Gate_Main"}) {
        // Children are added in the order of the list, which is what the indices in the cases
        // refer to.
        auto* child = engine::NewGameObject(name, &root->transform());
        child->AddComponent<engine::MeshRenderer>();
    }
    struct Case {
        const char* subName;
        int child;  // -1: none
    } cases[] = {{"LOD0", 0}, {"lod1", 1}, {"LOD1", 1}, {"main", 2}, {"LOD2", -1}};
    for (const auto& c : cases) {
        engine::MeshRenderer* found = GerbangSkinController::GetMesh(&root->transform(), c.subName);
        engine::MeshRenderer* expected =
            c.child < 0 ? nullptr : root->transform().GetChild(c.child)->gameObject().GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(found, expected) << c.subName;
    }
    // The toilet drops the first word instead: "T_Toilet2_LOD0" is the part "toilet2_lod0".
    auto* toiletPart = engine::NewGameObject("T_Toilet2_LOD0", &root->transform());
    // Added only after the gate's cases, since its last word is LOD0 too.
    toiletPart->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(ExternalToilet::GetMesh(root, "Toilet2_LOD0"), toiletPart->GetComponent<engine::MeshRenderer>());
    // Everything after the first underscore must match, so leaving out the 2 finds no part.
    EXPECT_EQ(ExternalToilet::GetMesh(root, "Toilet_LOD0"), nullptr);
}

// The fence has no say of its own: its two models, the menu's buttons and the saved record all
// have to agree with the counter, whichever way it was switched.
TEST(Fence, OpensAndClosesTheCounterAndAlwaysMatchesIt) {
    OutdoorScene s;
    Loket& counter = s.At<Loket>("Tenants/Loket");
    PagarKos& fence = s.At<PagarKos>("Upkeep/Gerbang");
    EXPECT_EQ(fence.InteractLabel(), "Buka Tutup Loket");
    ASSERT_TRUE(fence.Opened());
    EXPECT_TRUE(IsShownPath("Upkeep/Gerbang/PagarBuka"));
    EXPECT_FALSE(IsShownPath("Upkeep/Gerbang/PagarTutup"));

    fence.Interact();
    // While the fence is open the menu offers TutupPagar and shows Buka. After the click both
    // pairs are the other way round.
    EXPECT_TRUE(IsShownPath(kFenceMenu + "PanelPagar/TutupPagar"));
    EXPECT_FALSE(IsShownPath(kFenceMenu + "PanelPagar/BukaPagar"));
    EXPECT_TRUE(IsShownPath(kFenceMenu + "PanelPagar/Buka"));
    ASSERT_TRUE(s.Click(kFenceMenu + "PanelPagar/TutupPagar"));
    EXPECT_TRUE(counter.isLoketTutup);
    // The closed state is also in the site's data, not just on the counter object.
    EXPECT_TRUE(s.g.data->Loket[0].isClosed);
    // At least one save, since this test does not fix how many the switch takes.
    EXPECT_GE(s.g.siteSaves, 1);
    EXPECT_TRUE(IsShownPath(kFenceMenu + "PanelPagar/BukaPagar"));
    EXPECT_TRUE(IsShownPath(kFenceMenu + "PanelPagar/Tutup"));
    EXPECT_FALSE(IsShownPath(kFenceMenu + "PanelPagar/Buka"));
    EXPECT_TRUE(IsShownPath("Upkeep/Gerbang/PagarTutup"));

    // Switched behind the menu's back, the fence follows the counter once the menu closes.
    counter.ToggleBukaTutup(false);
    ASSERT_TRUE(s.Click(kFenceMenu + "Close"));
    EXPECT_TRUE(IsShownPath("Upkeep/Gerbang/PagarBuka"));
    EXPECT_FALSE(IsShownPath("Upkeep/Gerbang/PagarTutup"));
    // Flips the state without the menu: the counter was open, so it closes, and the fence's model
    // changes in the same call.
    fence.AutoBukaTutupPagar();
    EXPECT_TRUE(counter.isLoketTutup);
    EXPECT_TRUE(IsShownPath("Upkeep/Gerbang/PagarTutup"));
}

TEST(PlotSign, ASignOffersItsPlotForItsPrice) {
    OutdoorScene s;
    auto& sign = s.At<KavlingUnlockSign>("Site/Kavling_B/Locked/Sign");
    EXPECT_EQ(sign.InteractLabel(), "Buka Kavling");
    sign.Interact();
    // The popup is looked up only after a frame has run.
    s.g.f.h.Step(1);
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Title"), "Kavling Baru");
    EXPECT_EQ(TextAtPath(kTextPopupWindow + "Info"),
              "Buka kavling B seharga " + Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(1500000) + "?");
    // Set once the question is already on screen, so the purchase has to use the balance at the
    // moment of confirming: 2000000 less 1500000 leaves 500000.
    s.g.SetMoney(2000000);
    ASSERT_TRUE(s.Click(kTextPopupWindow + "Confirm"));
    // Index 1 is plot B, the one whose sign was used.
    EXPECT_TRUE(s.g.manager->Kavlings[1]->Unlocked());
    EXPECT_EQ(s.g.MoneyBalance(), 500000);
}

}  // namespace
}  // namespace griya::test
