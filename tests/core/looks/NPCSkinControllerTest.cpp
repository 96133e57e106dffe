/*
 * Checks how a character's look is drawn at random, how a chosen look reaches the renderers, and
 * how variant lists are read from a model's child names. The fixture builds a character with one
 * container per body part and small lists of hair, shirt, trousers and shoe variants, which the
 * tests then narrow or clear. Activate without arguments draws a look, while the form with ten
 * indices fixes each variant and material, so its results can be compared exactly.
 */
#include <gtest/gtest.h>

#include "core/looks/NPCSkinController.h"
#include "core/looks/SkinRenderer.h"
#include "engine/base/Frame.h"
#include "engine/base/Random.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

struct LooksFixture : ::testing::Test {
    griya::test::Harness h;
    GameObject* npc = nullptr;
    NPCSkinController* skin = nullptr;

    // The renderers sit on children of the returned container, so hiding a part through its
    // container leaves the renderers' own active flags untouched.
    GameObject* Part(const char* name, int renderers) {
        GameObject* part = NewGameObject(name, &npc->transform());
        for (int i = 0; i < renderers; ++i) NewGameObject(std::string(name) + std::to_string(i), &part->transform())->AddComponent<SkinRenderer>();
        return part;
    }

    void SetUp() override {
        npc = NewGameObject("Walker");
        h.runtime().BeginBatch();
        skin = &npc->AddComponent<NPCSkinController>();
        // The flag is cleared inside the batch, before the parts, variants and materials below
        // have been assigned. The tests call Activate themselves once the data is in place.
        skin->InitializeOnAwake = false;
        h.runtime().EndBatch();
        skin->ExpressionObject = &Part("Expression", 1)->transform();
        skin->HairObject = &Part("Hair", 1)->transform();
        // The shirt has four renderers, more than any shirt variant has meshes, so the tests can
        // see what the surplus renderers get.
        skin->ShirtObject = &Part("Shirt", 4)->transform();
        skin->PantsObject = &Part("Pants", 1)->transform();
        skin->ShoesObject = &Part("Shoes", 1)->transform();
        skin->HeadObject = &Part("Head", 1)->transform();
        skin->Arm = Part("Arm", 1);
        skin->Hand = Part("Hand", 1);
        skin->Body = Part("Body", 1);
        skin->LowerLeg = Part("LowerLeg", 1);
        skin->Foot = Part("Foot", 1);
        for (int i = 0; i < 4; ++i) skin->Mats.push_back(Material{Color{0.1f * i, 0, 0, 1}, "mat" + std::to_string(i)});
        skin->Expressions = {{"Smile", {"smile"}}};
        skin->Hairs = {{"Hair", HairType::Normal, {"h0", {"hair0"}}}, {"Hijab", HairType::FullyClosed, {"h1", {"hijab"}}}};
        skin->Shirts = {{"S0", ShirtHandType::Short, ShirtBodyType::Long, {"s0", {"tee"}}},
                        {"S1", ShirtHandType::Long, ShirtBodyType::Short, {"s1", {"crop"}}},
                        {"S2", ShirtHandType::Long, ShirtBodyType::Long, {"s2", {"long1", "long2"}}}};
        skin->Pants = {{"P0", PantsType::Short, {"p0", {"shorts"}}}, {"P1", PantsType::Long, {"p1", {"jeans"}}}};
        skin->Shoes = {{"F0", ShoeType::Open, {"f0", {"sandal"}}}};
    }
};

TEST_F(LooksFixture, DrawFavoursTheLastEntry) {
    Random::InitState(7);
    int counts[3] = {0, 0, 0};
    const int n = 40000;
    for (int i = 0; i < n; ++i) ++counts[NPCSkinController::DrawIndex(3)];
    // The shares fit four equal outcomes, 0 to 3, with 3 counted as the last index: 1/4, 1/4 and
    // 2/4. Over 40000 draws the standard error is at most 0.0025, so 0.015 leaves a margin of six.
    EXPECT_NEAR(counts[0] / double(n), 0.25, 0.015);
    EXPECT_NEAR(counts[1] / double(n), 0.25, 0.015);
    EXPECT_NEAR(counts[2] / double(n), 0.50, 0.015);
}

TEST_F(LooksFixture, FullyClosedHairAlwaysCoversArmsBodyAndLegs) {
    skin->Hairs = {{"Hijab", HairType::FullyClosed, {"h1", {"hijab"}}}};
    // Each Activate() draws again, hence the repetition. Of the sample variants only S2 is long in
    // both sleeves and body and only P1 has long legs, so the covered parts stay hidden only if
    // every draw ends on that pair.
    for (int i = 0; i < 200; ++i) {
        skin->Activate();
        EXPECT_FALSE(skin->Arm->activeSelf());
        EXPECT_FALSE(skin->Body->activeSelf());
        EXPECT_FALSE(skin->LowerLeg->activeSelf());
        EXPECT_TRUE(skin->Foot->activeSelf());  // open shoes show the feet
        float s = npc->transform().localScale().x;
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 1.1f);
    }
    // Without long trousers the rule gives up and the short ones stand.
    skin->Pants = {{"P0", PantsType::Short, {"p0", {"shorts"}}}};
    skin->Activate();
    EXPECT_TRUE(skin->LowerLeg->activeSelf());
}

TEST_F(LooksFixture, AppliesMeshesBarePartsAndMaterials) {
    skin->Activate(0, 0, 2, 0, 0, /*skin*/ 1, /*hair*/ 2, /*shirt*/ 3, /*pants*/ 0, /*shoe*/ 1);
    std::vector<std::string> shirtMeshes;
    for (auto* r : skin->ShirtObject->gameObject().GetComponentsInChildren<SkinRenderer>(true)) shirtMeshes.push_back(r->mesh);
    // S2 has two meshes for four renderers: they are handed out in order and the last one is
    // repeated.
    EXPECT_EQ(shirtMeshes, (std::vector<std::string>{"long1", "long2", "long2", "long2"}));
    EXPECT_FALSE(skin->Arm->activeSelf());
    EXPECT_FALSE(skin->Body->activeSelf());
    EXPECT_TRUE(skin->LowerLeg->activeSelf());
    // The skin material goes to the bare parts and the head alike, so the hand and the head must
    // show the same texture.
    EXPECT_EQ(skin->Hand->GetComponentInChildren<SkinRenderer>(true)->material.texture, "mat1");
    EXPECT_EQ(skin->HeadObject->gameObject().GetComponentInChildren<SkinRenderer>(true)->material.texture, "mat1");
    EXPECT_EQ(skin->HairObject->gameObject().GetComponentInChildren<SkinRenderer>(true)->material.texture, "mat2");
    EXPECT_EQ(skin->ShirtObject->gameObject().GetComponentInChildren<SkinRenderer>(true)->material.texture, "mat3");
    EXPECT_EQ(skin->ShoesObject->gameObject().GetComponentInChildren<SkinRenderer>(true)->mesh, "sandal");
}

TEST_F(LooksFixture, MissingDataIsLoggedNotFatal) {
    skin->Shoes.clear();
    // Two materials are still enough to draw from, so the shortage is logged and the character is
    // dressed anyway. Only an empty list gives the "no materials" message further down.
    skin->Mats.resize(2);
    skin->Activate();
    EXPECT_TRUE(h.LogContains("no shoes variant"));
    EXPECT_TRUE(h.LogContains("fewer than four materials"));
    skin->Activate(0, 0, 0, 0, 0, 3, 3, 3, 3, 3);  // beyond the two materials: the last one
    EXPECT_EQ(skin->Hand->GetComponentInChildren<SkinRenderer>(true)->material.texture, "mat1");
    skin->Mats.clear();
    skin->Activate();
    EXPECT_TRUE(h.LogContains("no materials"));
}

TEST_F(LooksFixture, AutoDetectsReadsVariantNames) {
    GameObject* model = NewGameObject("Model");
    // The list mixes names that carry a known prefix and letters with ones that must be passed
    // over: a bone, a shirt with unknown letters and a part with no matching prefix.
    for (const char* n : {"mixamorig:Hips", "Shirt_lll", "Shirt_bbb", "Pants_lll", "Shoes_ooo", "Hair_hhh", "Expression_1", "Shirt_xxx", "Cap"}) {
        GameObject* c = NewGameObject(n, &model->transform());
        NewGameObject("r", &c->transform())->AddComponent<SkinRenderer>().mesh = std::string(n) + "_mesh";
    }
    skin->ModelTemplate = model;
    skin->AutoDetects();
    // SetUp had filled in three shirts, so a size of 2 shows that detection replaces the list
    // instead of adding to it, and that "Shirt_xxx" was left out.
    ASSERT_EQ(skin->Shirts.size(), 2u);
    EXPECT_EQ(skin->Shirts[0].HandType, ShirtHandType::Long);
    EXPECT_EQ(skin->Shirts[0].BodyType, ShirtBodyType::Long);
    EXPECT_EQ(skin->Shirts[1].HandType, ShirtHandType::Short);
    EXPECT_EQ(skin->Shirts[1].BodyType, ShirtBodyType::Short);
    ASSERT_EQ(skin->Pants.size(), 1u);
    EXPECT_EQ(skin->Pants[0].Type, PantsType::Long);
    EXPECT_EQ(skin->Shoes[0].Type, ShoeType::Open);
    EXPECT_EQ(skin->Hairs[0].Type, HairType::FullyClosed);
    ASSERT_EQ(skin->Expressions.size(), 1u);
    EXPECT_EQ(skin->Expressions[0].meshes, (std::vector<std::string>{"Expression_1_mesh"}));
}

}  // namespace
