/*
 * Checks that instantiating a prefab or a live object gives an independent copy whose fields are
 * complete before Awake. References to things inside the copied subtree must lead to the copy's
 * own parts, while references to things outside keep their target. The first test starts from a
 * registered prefab and also covers failures, which return null and leave no objects. The second
 * builds a scene from JSON, copies an object from it and then tries a component copy and a copy
 * placed inside its own original.
 */
#include "engine/content/Instantiate.h"

#include <gtest/gtest.h>

#include "engine/base/Frame.h"
#include "engine/content/SceneBuilder.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::GameObject;
using engine::content::Instantiate;

TEST_F(ContentTest, InstantiatePrefabPlacesTheCopyBeforeAwake) {
    GameObject* parent = engine::NewGameObject("Parent");
    // The offset parent tells world from local placement: a world position of (1, 2, 3) means a
    // local one of (-9, 2, 3), so a copy placed locally would end up at (11, 2, 3).
    parent->transform().SetPosition({10, 0, 0});
    auto prefab = engine::content::Prefab::Find("Crate");
    ASSERT_TRUE(prefab.valid());
    GameObject* a = Instantiate(prefab, engine::Vec3(1, 2, 3), engine::math::Euler(0, 90, 0), &parent->transform());
    GameObject* b = Instantiate(prefab);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, "Crate(Clone)");
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_NEAR(glm::distance(a->transform().position(), engine::Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3f);
    auto* gate = a->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->signSetAtAwake);
    EXPECT_EQ(gate->Sign.get(), a->transform().Find("Lid"));
    EXPECT_EQ(gate->Self.get(), a);
    // Each copy refers to its own parts.
    EXPECT_EQ(b->GetComponent<Gate>()->Self.get(), b);

    // Baseline for the two failing calls. Loop fails while its children are being expanded, so
    // whatever had been created by then must be gone again.
    size_t before = ObjectCount();
    EXPECT_EQ(Instantiate(engine::content::Prefab("Nope")), nullptr);
    EXPECT_EQ(Instantiate(engine::content::Prefab::Find("Loop")), nullptr);
    EXPECT_TRUE(h.LogContains("no prefab 'Nope'"));
    EXPECT_TRUE(h.LogContains("contains itself"));
    EXPECT_EQ(ObjectCount(), before);
}

TEST_F(ContentTest, InstantiateObjectCopiesFieldsAndRemapsInnerReferences) {
    std::string error;
    engine::content::SceneBuilder builder("Test.json");
    std::vector<GameObject*> roots;
    // Paths start at the object that holds the component: "Sign" is a child, "." the object
    // itself, and a leading slash starts from the scene's roots. Lamps mixes an inner and an outer
    // target in one list, so the two must be handled element by element.
    ASSERT_TRUE(builder.BuildList(Parse(R"([
      {"name": "Outside"},
      {"name": "Stall", "position": [5, 0, 0], "children": [
         {"name": "Sign"},
         {"name": "Leaf", "active": false, "components": [{"type": "Door", "OpenSeconds": 7}]}],
       "components": [
         {"type": "Gate", "OpenSeconds": 4, "Label": "Warung", "Style": 1, "Steps": [3, 4],
          "Sign": {"path": "Sign"}, "Self": {"path": "."}, "Leaf": {"path": "Leaf"},
          "Lamps": [{"path": "Sign"}, {"path": "/Outside"}],
          "Main": {"Index": 2, "Anchor": {"path": "Sign"}},
          "Slots": [{"Index": 9, "Anchor": {"path": "/Outside"}}],
          "Spawn": {"prefab": "Crate"}, "Food": {"asset": "Soto"}, "Menu": [{"asset": "Bakso"}]},
         {"type": "Gate", "enabled": false, "Other": {"path": "."}}]}])"),
                                  nullptr, &roots))
        << builder.error();
    GameObject* outside = roots[0];
    GameObject* stall = roots[1];
    auto gates = stall->GetComponents<Gate>();
    ASSERT_EQ(gates.size(), 2u);
    gates[1]->Other = gates[0];  // a reference to another component of the same object
    // Unlisted is not registered, so the copy leaves it out and logs that, while the rest of the
    // object is still copied.
    stall->AddComponent<Unlisted>();

    GameObject* copy = Instantiate(*stall);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Stall(Clone)");
    // Without a given position the copy keeps the original's local one.
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(5, 0, 0));
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_TRUE(h.LogContains("not copied"));
    auto copies = copy->GetComponents<Gate>();
    ASSERT_EQ(copies.size(), 2u);
    Gate& g = *copies[0];
    GameObject* sign = &copy->transform().Find("Sign")->gameObject();
    GameObject* leaf = &copy->transform().Find("Leaf")->gameObject();
    EXPECT_FALSE(leaf->activeSelf());
    EXPECT_FLOAT_EQ(leaf->GetComponent<Door>()->OpenSeconds, 7.0f);
    // The value was recorded in the copy's own Awake. Had the fields been filled in afterwards, it
    // would be the default 1.5 instead of 4.
    EXPECT_FLOAT_EQ(g.openAtAwake, 4.0f);
    EXPECT_TRUE(g.signSetAtAwake);
    EXPECT_EQ(g.Label, "Warung");
    EXPECT_EQ(g.Style, Kind::Fancy);
    EXPECT_EQ(g.Steps, (std::vector<int>{3, 4}));
    EXPECT_EQ(g.Sign.get(), &sign->transform());
    EXPECT_EQ(g.Self.get(), copy);
    EXPECT_EQ(g.Leaf.get(), leaf->GetComponent<Door>());
    ASSERT_EQ(g.Lamps.size(), 2u);
    EXPECT_EQ(g.Lamps[0].get(), sign);
    EXPECT_EQ(g.Lamps[1].get(), outside);  // outside the copied subtree: kept
    EXPECT_EQ(g.Main.Index, 2);
    EXPECT_EQ(g.Main.Anchor.get(), &sign->transform());
    ASSERT_EQ(g.Slots.size(), 1u);
    EXPECT_EQ(g.Slots[0].Anchor.get(), &outside->transform());
    EXPECT_EQ(g.Spawn.key(), "Crate");
    EXPECT_EQ(g.Food.key(), "Soto");
    ASSERT_EQ(g.Menu.size(), 1u);
    EXPECT_EQ(g.Menu[0]->Price, 15000);
    EXPECT_FALSE(copies[1]->enabled());
    // The reference moves to the copy's first Gate, not merely to some Gate on the right object,
    // so components of one type are matched by their order.
    EXPECT_EQ(copies[1]->Other.get(), copies[0]);
    // The original is untouched.
    EXPECT_EQ(gates[0]->Self.get(), stall);

    // A component copy answers the copy's matching component; a parent inside the original
    // gets the copy once, not a copy of the copy.
    Door* door = Instantiate(*gates[0]->Leaf.get(), &stall->transform());
    ASSERT_NE(door, nullptr);
    // Passing a component copies its whole GameObject, and the call returns the clone's Door.
    EXPECT_EQ(door->gameObject().name, "Leaf(Clone)");
    GameObject* inner = Instantiate(*stall, &stall->transform().Find("Sign")->transform());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->transform().parent(), stall->transform().Find("Sign"));
    // The new parent is the original's Sign, which is itself part of what is copied. The copy's
    // Sign has no children, so the source was captured before the copy was attached; otherwise the
    // copy would contain itself.
    EXPECT_EQ(inner->transform().Find("Sign")->childCount(), 0);
}

}  // namespace
}  // namespace contenttest
