// Instances that change the objects of their prefab ("overrides", SceneBuilder.h).
#include <gtest/gtest.h>

#include "engine/base/Frame.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneLoader.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/SceneDump.h"

namespace contenttest {
namespace {

using engine::GameObject;

// Looks a path up among the active scene's roots, where the first segment names the root and the
// rest is searched below it: "Plot/A1/Built" finds root Plot and then its "A1/Built". If a
// matching root lacks the rest, later roots are still tried, and null means that none had it.
GameObject* Find(const std::string& path) {
    for (auto* root : engine::Runtime::Current().Scenes().GetActiveScene().GetRootGameObjects()) {
        if (root->name == path) return root;
        auto slash = path.find('/');
        if (path.substr(0, slash) == root->name && slash != std::string::npos)
            if (auto* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// A room: its sign and stair below "Built", and a gate whose fields name them.
const char* kRoom = R"({"name": "Room", "children": [
    {"name": "Built", "children": [
      {"name": "Sign", "components": [{"type": "Badge", "text": "?"}]},
      {"name": "Stair", "position": [2, 0, 0], "active": false}]},
    {"name": "Locked"}],
  "components": [{"type": "Gate", "OpenSeconds": 2, "Label": "room", "Steps": [1, 2, 3],
                  "Main": {"Index": 1, "Anchor": {"path": "Built/Sign"}}, "Sign": {"path": "Built/Stair"}}]})";

// Adds the Room prefab to the fixture and offers two ways to build a scene from object JSON: Build
// leaves the objects in place for inspection, and DumpOf turns them into text and removes them.
class PrefabOverrides : public ContentTest {
protected:
    void SetUp() override {
        // The base clears the shared library, so it has to run before Room is added.
        ContentTest::SetUp();
        Add("Room", kRoom, "site/Room.prefab.json");
    }
    // Returns void because ASSERT_TRUE returns from the function it stands in. A failed Add is
    // recorded, but the calling test goes on.
    void Add(const char* key, const char* doc, const char* file) {
        std::string error;
        ASSERT_TRUE(engine::content::PrefabLibrary::Shared().Add(key, Parse(doc), file, error)) << error;
    }
    // Takes the inside of the "objects" list, so callers write one object, or several separated by
    // commas. It returns the result instead of asserting, because some tests expect the build to
    // fail.
    bool Build(const std::string& objects, std::string& error) {
        return engine::content::BuildSceneDocument(Parse(("{\"objects\": [" + objects + "]}").c_str()), "Test.json",
                                                   error);
    }
    // The text of the tree built from `objects` (one root), which is then destroyed.
    std::string DumpOf(const std::string& objects) {
        std::string error;
        // A failure comes back as text with a fixed prefix, which callers can tell from a dump.
        if (!Build(objects, error)) return "not built: " + error;
        auto roots = engine::Runtime::Current().Scenes().GetActiveScene().GetRootGameObjects();
        std::string text = griya::test::DumpTree(*roots.back());
        // The new root is the last one. It is destroyed at once, so a second dump starts from the
        // same scene as the first.
        engine::Runtime::Current().DestroyImmediate(roots.back());
        return text;
    }
};

TEST_F(PrefabOverrides, ChangeFieldsNamesPosesAndChildrenOfThePrefabsOwnObjects) {
    std::string error;
    // Override keys are paths from the instance's root, with "." for the root itself. Pump lies
    // outside the prefab, so A1's Gate can reach it only through "../Pump". A2 is the same prefab
    // without overrides and shows whether A1's changes leaked.
    ASSERT_TRUE(Build(R"({"name": "Plot", "children": [
        {"name": "Pump", "components": [{"type": "Door"}]},
        {"prefab": "Room", "name": "A1", "position": [4, 0, 0], "overrides": {
          ".": {"components": [{"type": "Gate", "enabled": false, "Label": "A1", "Main": {"Index": 7}, "Steps": [9],
                                "Leaf": {"path": "../Pump"}, "Sign": null}]},
          "Built/Sign": {"components": [{"type": "Badge", "text": "A1"}]},
          "Built/Stair": {"name": "Fence", "position": [0, 1, 0], "scale": 2, "active": true, "tag": "Fence", "layer": 4},
          "Locked": {"children": [{"name": "Foundation"}]}}},
        {"prefab": "Room", "name": "A2"}]})",
                      error))
        << error;

    auto* a1 = Find("Plot/A1")->GetComponent<Gate>();
    ASSERT_NE(a1, nullptr);
    EXPECT_FLOAT_EQ(a1->OpenSeconds, 2.0f) << "what the override does not name stays the prefab's";
    EXPECT_EQ(a1->Label, "A1");
    // Main is merged member by member: Index goes from the prefab's 1 to 7, while the Anchor,
    // which the override leaves out, still leads to this instance's Sign.
    EXPECT_EQ(a1->Main.Index, 7);
    EXPECT_EQ(a1->Main.Anchor.get(), &Find("Plot/A1/Built/Sign")->transform()) << "a nested object is merged";
    EXPECT_EQ(a1->Steps, std::vector<int>{9}) << "a list is replaced whole";
    EXPECT_EQ(a1->Leaf.get(), Find("Plot/Pump")->GetComponent<Door>()) << "resolved where the override is written";
    EXPECT_EQ(a1->Sign.get(), nullptr) << "null replaces the prefab's reference";
    // The prefab sets Sign to its stair and the override sets it to null. Had the override been
    // applied after Awake, the flag would be true.
    EXPECT_FALSE(a1->signSetAtAwake) << "overrides are in place before Awake";
    EXPECT_FALSE(a1->enabled());
    EXPECT_EQ(Find("Plot/A1/Built/Sign")->GetComponent<Badge>()->text, "A1");
    // The rename replaces the name, so the old path finds nothing and the object is found as
    // Fence.
    EXPECT_EQ(Find("Plot/A1/Built/Stair"), nullptr);
    GameObject* fence = Find("Plot/A1/Built/Fence");
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->transform().localPosition(), engine::Vec3(0, 1, 0));
    // A single number for "scale" applies to all three axes.
    EXPECT_EQ(fence->transform().localScale(), engine::Vec3(2.0f));
    // The prefab has its stair inactive, so this state comes from the override.
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_EQ(fence->tag, "Fence");
    EXPECT_EQ(fence->layer, 4);
    EXPECT_NE(Find("Plot/A1/Locked/Foundation"), nullptr);

    // The other instance of the same prefab is untouched.
    auto* a2 = Find("Plot/A2")->GetComponent<Gate>();
    EXPECT_EQ(a2->Label, "room");
    EXPECT_TRUE(a2->enabled());
    EXPECT_EQ(a2->Main.Index, 1);
    EXPECT_EQ(a2->Steps, (std::vector<int>{1, 2, 3}));
    // The prefab's reference resolves inside this instance, to A2's own stair, although A1 set the
    // same field to null.
    EXPECT_EQ(a2->Sign.get(), &Find("Plot/A2/Built/Stair")->transform());
    EXPECT_EQ(Find("Plot/A2/Built/Sign")->GetComponent<Badge>()->text, "?");
    EXPECT_EQ(Find("Plot/A2/Locked/Foundation"), nullptr);
}

// A variant is a prefab whose root is an instance of another; placing it may override it
// again. Each level builds the same tree as the object written out whole.
TEST_F(PrefabOverrides, VariantsAndRenamesBuildTheTreeWrittenOutWhole) {
    // The middle level: it relabels the Gate, and it renames and activates the stair, while Room's
    // own Sign field still says "Built/Stair".
    Add("UpperRoom", R"({"prefab": "Room", "name": "UpperRoom", "overrides": {
        ".": {"components": [{"type": "Gate", "Label": "upper"}]},
        "Built/Stair": {"name": "Fence", "active": true}}})",
        "site/UpperRoom.prefab.json");
    // The same tree without prefabs, with values from three levels: OpenSeconds 2 and the stair's
    // position come from Room, the label "upper" from UpperRoom, and the 0.5 scale and the A5 text
    // from the placing document. Fence needs no "active" because objects are active by default.
    const std::string whole = R"({"name": "A5", "position": [0, 3, 0], "children": [
        {"name": "Built", "children": [
          {"name": "Sign", "components": [{"type": "Badge", "text": "A5"}]},
          {"name": "Fence", "position": [2, 0, 0], "scale": 0.5}]},
        {"name": "Locked"}],
      "components": [{"type": "Gate", "OpenSeconds": 2, "Label": "upper", "Steps": [1, 2, 3],
                      "Main": {"Index": 1, "Anchor": {"path": "Built/Sign"}}, "Sign": {"path": "Built/Fence"},
                      "Self": {"path": "Built/Fence"}}]})";
    // The prefab's own path "Built/Stair" still finds the renamed stair; the placing document
    // names it by its new name.
    const std::string placed = R"({"prefab": "UpperRoom", "name": "A5", "position": [0, 3, 0], "overrides": {
        ".": {"components": [{"type": "Gate", "Self": {"path": "Built/Fence"}}]},
        "Built/Sign": {"components": [{"type": "Badge", "text": "A5"}]},
        "Built/Fence": {"scale": 0.5}}})";
    std::string expected = DumpOf(whole);
    // Without this check, two builds failing with the same message would compare equal and the
    // test would pass.
    ASSERT_EQ(expected.rfind("not built", 0), std::string::npos) << expected;
    EXPECT_EQ(DumpOf(placed), expected);

    // Instantiated later, the variant resolves its prefab's paths the same way.
    GameObject* copy = engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get("UpperRoom"));
    ASSERT_NE(copy, nullptr);
    auto* gate = copy->GetComponent<Gate>();
    EXPECT_EQ(gate->Label, "upper");
    // Room wrote this reference as "Built/Stair" and the variant renamed its target. The reference
    // still arrives, so prefab paths are resolved against the names the prefab itself gave.
    EXPECT_EQ(gate->Sign.get(), copy->transform().Find("Built/Fence"));
}

// Each case breaks one override of a valid scene; the error names the file, the object and
// the override or field, and nothing of the document stays in the scene.
TEST_F(PrefabOverrides, BrokenOverridesAreNamedAndLeaveNothing) {
    // Two components of one type on one object, for the case where a type name alone does not say
    // which to override.
    Add("TwoDoors", R"({"name": "TwoDoors", "components": [{"type": "Door"}, {"type": "Door"}]})",
        "a/TwoDoors.prefab.json");
    // Each row has a label for the failure trace, the objects to build and a fragment the error
    // must contain. Objects are named by their path from the instance, so a fault below the root
    // reads 'A1/Locked', and components[0] is the position in the override's list, not on the
    // object. The wrong value row uses "fields" because Badge's own field is called type.
    struct Case {
        const char* what;
        const char* objects;
        const char* expected;
    } cases[] = {
        {"a path the prefab does not hold", R"({"prefab": "Room", "name": "A1", "overrides": {"Built/Nope": {}}})",
         "Test.json: object 'A1': override 'Built/Nope': no object at this path in site/Room.prefab.json"},
        {"a path leaving the instance", R"({"prefab": "Room", "name": "A1", "overrides": {"../X": {}}})",
         "override '../X': paths of overrides stay below the instance's root"},
        {"an entry that is no object", R"({"prefab": "Room", "name": "A1", "overrides": {"Locked": 3}})",
         "override 'Locked': expected an object"},
        {"overrides on a plain object", R"({"name": "X", "overrides": {}})",
         "object 'X': \"overrides\" belong to an instance of a prefab"},
        {"an entry making an instance",
         R"({"prefab": "Room", "name": "A1", "overrides": {"Locked": {"prefab": "Crate"}}})",
         "object 'A1/Locked': unknown member 'prefab'"},
        {"a component the object lacks",
         R"({"prefab": "Room", "name": "A1", "overrides": {"Locked": {"components": [{"type": "Gate"}]}}})",
         "object 'A1/Locked': components[0]: the object has no Gate to override"},
        {"an unknown component type",
         R"({"prefab": "Room", "name": "A1", "overrides": {".": {"components": [{"type": "Gat"}]}}})",
         "object 'A1': components[0]: unknown component type 'Gat'"},
        {"two components of the type",
         R"({"prefab": "TwoDoors", "overrides": {".": {"components": [{"type": "Door"}]}}})",
         "the object has 2 Door components; an override cannot tell them apart"},
        {"an unknown field",
         R"({"prefab": "Room", "name": "A1", "overrides": {".": {"components": [{"type": "Gate", "Lable": "x"}]}}})",
         "object 'A1': component Gate: unknown field 'Lable'"},
        {"a wrong value",
         R"({"prefab": "Room", "name": "A1", "overrides": {"Built/Sign": {"components": [{"type": "Badge", "fields": {"type": "x"}}]}}})",
         "object 'A1/Built/Sign': component Badge, field 'type': expected"},
        {"a reference leading nowhere",
         R"({"prefab": "Room", "name": "A1", "overrides": {".": {"components": [{"type": "Gate", "Leaf": {"path": "../Nope"}}]}}})",
         "object 'A1': component Gate, field 'Leaf': no object at path '../Nope'"},
        {"a bad child",
         R"({"prefab": "Room", "name": "A1", "overrides": {"Locked": {"children": [{"prefab": "Nope"}]}}})",
         "no prefab 'Nope'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted afresh for each case. Several faults, such as the unresolved "../Nope" or the
        // missing prefab for a child, concern parts inside an otherwise valid Room, so the build
        // has to remove whatever it had already created.
        size_t before = ObjectCount();
        std::string error;
        EXPECT_FALSE(Build(c.objects, error));
        // A substring search, so rows may leave out the leading file name; the first row spells it
        // out.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(ObjectCount(), before);
    }
}

}  // namespace
}  // namespace contenttest
