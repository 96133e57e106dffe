/*
 * Builds scenes and prefabs from JSON in the engine runtime and reads the resulting objects back.
 * Most tests hand BuildSceneDocument a parsed text, a file name for its messages and an error
 * string, then look objects up with Find. The tests of broken documents compare ObjectCount before
 * the build with the count after one h.Step(), to prove that a refused document leaves nothing.
 * Other tests go through the disk, writing a TempFolder for the scene loader, the prefab library
 * or ReadJsonFile.
 */
#include "engine/content/SceneBuilder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/base/Frame.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneLoader.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::GameObject;

// Matches the first path segment against the active scene's roots and hands the rest to that
// root's transform. "Gate/Lamps/L2" splits at index 4, so root Gate is asked for "Lamps/L2". A
// path that leads nowhere gives nullptr.
GameObject* Find(const std::string& path) {
    for (auto* root : engine::Runtime::Current().Scenes().GetActiveScene().GetRootGameObjects()) {
        // A path without a slash can match only here. The branch below insists on a slash, because
        // npos + 1 wraps to 0 and would search for the whole path again.
        if (root->name == path) return root;
        auto slash = path.find('/');
        if (path.substr(0, slash) == root->name && slash != std::string::npos)
            if (auto* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Gate refers to Other, which comes later, and Other refers back, so references cannot be bound
// while objects are still being made one by one. Price is 2^53 + 1, which a double cannot hold.
// Rotation appears in two forms: three angles in degrees, and four numbers in x, y, z, w order,
// where 0.7071068 twice is a quarter turn about z.
const char* kScene = R"({ "objects": [
  { "name": "Gate", "tag": "Door", "layer": 3, "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": 2,
    "_note": "comments start with an underscore",
    "children": [
      { "name": "Sign", "position": [0, 2, 0] },
      { "name": "Leaf", "components": [ { "type": "Door", "OpenSeconds": 4 } ] },
      { "name": "Lamps", "children": [ { "name": "L1" }, { "name": "L2", "active": false } ] } ],
    "components": [ { "type": "Gate", "OpenSeconds": 2.0, "Price": 9007199254740993, "Label": "Gerbang",
      "Locked": true, "Style": "Fancy", "Offset": [1, 2, 3], "Tint": "#ff0000", "Steps": [1, 2],
      "Main": { "Index": 1, "Anchor": { "path": "Sign" } },
      "Slots": [ { "Index": 5, "Anchor": { "path": "/Other" } }, { "Index": 6 } ],
      "Sign": { "path": "Sign" }, "Self": { "path": "." }, "Leaf": { "path": "Leaf" }, "Other": { "path": "Other" },
      "Lamps": [ { "path": "Lamps/L1" }, { "path": "Lamps/L2" }, null ],
      "Spawn": { "prefab": "Crate" }, "Food": { "asset": "Bakso" },
      "Menu": [ { "asset": "Soto" }, { "asset": "Bakso" } ] } ] },
  { "name": "Other", "rotation": [0, 0, 0.7071068, 0.7071068],
    "components": [ { "type": "Gate", "enabled": false, "Other": { "path": "/Gate" }, "Leaf": { "path": "/Gate/Leaf" },
                      "Sign": { "path": "../Gate/Sign" } } ] } ] })";

TEST_F(ContentTest, BuildsObjectsFieldsAndReferencesBeforeAwake) {
    std::string error;
    ASSERT_TRUE(engine::content::BuildSceneDocument(Parse(kScene), "Test.json", error)) << error;

    GameObject* gateObject = Find("Gate");
    ASSERT_NE(gateObject, nullptr);
    EXPECT_EQ(gateObject->tag, "Door");
    EXPECT_EQ(gateObject->layer, 3);
    auto& t = gateObject->transform();
    EXPECT_NEAR(glm::distance(t.position(), engine::Vec3(0, 0, 12)), 0.0f, 1e-5f);
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.localScale(), engine::Vec3(2.0f));
    EXPECT_FALSE(Find("Gate/Lamps/L2")->activeSelf());

    auto* gate = gateObject->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->HasAwoken());
    // These two members tell what the component had when it awoke, not what it has now. Filling in
    // fields or references after Awake would still satisfy the checks further down, but not these.
    EXPECT_TRUE(gate->signSetAtAwake);
    EXPECT_FLOAT_EQ(gate->openAtAwake, 2.0f);
    // A trip through a double would give 9007199254740992.
    EXPECT_EQ(gate->Price, 9007199254740993);
    EXPECT_EQ(gate->Label, "Gerbang");
    EXPECT_TRUE(gate->Locked);
    EXPECT_EQ(gate->Style, Kind::Fancy);
    EXPECT_EQ(gate->Offset, engine::Vec3(1, 2, 3));
    EXPECT_EQ(gate->Tint, engine::Color::Red());
    EXPECT_EQ(gate->Steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(gate->Main.Index, 1);
    EXPECT_EQ(gate->Main.Anchor.get(), &Find("Gate/Sign")->transform());
    ASSERT_EQ(gate->Slots.size(), 2u);
    // A leading slash starts at the scene's roots. Without one, the path starts at the object
    // carrying the component, even from inside a nested record such as Main.
    EXPECT_EQ(gate->Slots[0].Anchor.get(), &Find("Other")->transform());
    EXPECT_EQ(gate->Slots[1].Index, 6);
    EXPECT_EQ(gate->Slots[1].Anchor.get(), nullptr);
    EXPECT_EQ(gate->Sign.get(), &Find("Gate/Sign")->transform());
    EXPECT_EQ(gate->Self.get(), gateObject);
    // The path names an object, and the field's type decides what is taken from it: this field
    // wants a Door, so the Door on Gate/Leaf is bound.
    EXPECT_EQ(gate->Leaf.get(), Find("Gate/Leaf")->GetComponent<Door>());
    EXPECT_FLOAT_EQ(gate->Leaf->OpenSeconds, 4.0f);
    auto* other = Find("Other")->GetComponent<Gate>();
    EXPECT_EQ(gate->Other.get(), other);  // relative path not found: taken from the roots
    // A null in a list of references keeps its place instead of being dropped, so three entries
    // stay three.
    ASSERT_EQ(gate->Lamps.size(), 3u);
    EXPECT_EQ(gate->Lamps[1].get(), Find("Gate/Lamps/L2"));
    EXPECT_EQ(gate->Lamps[2].get(), nullptr);
    EXPECT_EQ(gate->Spawn.key(), "Crate");
    EXPECT_TRUE(gate->Spawn.valid());
    ASSERT_NE(gate->Food.get(), nullptr);
    EXPECT_EQ(gate->Food->Price, 15000);
    ASSERT_EQ(gate->Menu.size(), 2u);
    EXPECT_EQ(gate->Menu[0].key(), "Soto");

    EXPECT_FALSE(other->enabled());
    EXPECT_EQ(other->Other.get(), gate);
    // From a root, ".." leads to the level of the roots, so "../Gate/Sign" reaches the child of a
    // neighbouring root.
    EXPECT_EQ(other->Sign.get(), &Find("Gate/Sign")->transform());
    EXPECT_NEAR(Find("Other")->transform().eulerAngles().z, 90.0f, 1e-3f);
}

// One component of a valid scene is broken in each case; the error names the file, the
// object path and the field, and nothing of the document stays in the scene.
TEST_F(ContentTest, BrokenDocumentsNameFileObjectAndFieldAndLeaveNothing) {
    struct Case {
        const char* gateFields;  // members of the Gate component on "Gate/Inner"
        const char* expected;
    };
    // The message follows the fault into the field: Slots[1].Anchor is a member of a list element,
    // Lamps[1] a plain element. "/Gate" exists but has no Door, so that case fails on the
    // component and not on the path. "../../Up" climbs from Inner past Gate to the roots.
    // 3000000000 is beyond 2147483647, the largest int.
    const Case cases[] = {
        {R"("Sign": {"path": "Sgn"})",
         "Test.json: object 'Gate/Inner': component Gate, field 'Sign': no object at path 'Sgn'"},
        {R"("Slots": [{"Index": 1}, {"Anchor": {"path": "Nope"}}])", "field 'Slots[1].Anchor': no object at path 'Nope'"},
        {R"("Leaf": {"path": "/Gate"})", "field 'Leaf': object '/Gate' has no Door"},
        {R"("Sign": {"path": "../../Up"})", "field 'Sign': no object at path '../../Up'"},
        {R"("Lamps": [null, {"path": "Gone"}])", "field 'Lamps[1]': no object at path 'Gone'"},
        {R"("Sign": "Gate")", "field 'Sign': expected a reference"},
        {R"("OpenSeconds": "fast")", "field 'OpenSeconds': expected a number"},
        {R"("Steps": [1, 3000000000])", "field 'Steps[1]': integer 3000000000 is out of range"},
        {R"("Style": "Weird")", "field 'Style': unknown value \"Weird\""},
        {R"("OpenSecond": 2)", "component Gate: unknown field 'OpenSecond'"},
        {R"("Main": {"Idx": 1})", "field 'Main': unknown field 'Idx'"},
        {R"("Spawn": {"prefab": "Nope"})", "field 'Spawn': no prefab 'Nope'"},
        {R"("Food": {"asset": "Nope"})", "field 'Food': no definition 'Nope'"},
        {R"("Menu": [{"asset": "Soto"}, {"asset": "Nope"}])", "field 'Menu[1]': no definition 'Nope'"},
    };
    for (const auto& c : cases) {
        // The fault sits in the middle of a sound document, with a Door before it and the root
        // After behind it. The fixed tail closes the component and everything around it, so
        // gateFields must be bare members without braces of their own.
        std::string text = std::string(R"({"objects": [{"name": "Gate", "children": [{"name": "Inner",
            "components": [{"type": "Door"}, {"type": "Gate", )") +
                           c.gateFields + "}]}]}, {\"name\": \"After\"}]}";
        size_t before = ObjectCount();
        std::string error;
        EXPECT_FALSE(engine::content::BuildSceneDocument(Parse(text.c_str()), "Test.json", error)) << c.gateFields;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.gateFields << "\n  got: " << error;
        // A search with rfind from position 0 can match only at the start, so this pins the file
        // name and the full object path at the head of the message.
        EXPECT_EQ(error.rfind("Test.json: object 'Gate/Inner': ", 0), 0u) << error;
        // Leftovers are counted after a step, so removal need not be immediate, only over within a
        // frame.
        h.Step();
        EXPECT_EQ(ObjectCount(), before) << c.gateFields;
        EXPECT_EQ(Find("Gate"), nullptr);
    }
}

TEST_F(ContentTest, BrokenObjectMembersAreNamed) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // A component of unknown type is named by its index, components[0], and the object path grows
    // with nesting, as in 'A/B'. Transform is refused as a component because the object's own
    // members, such as position, already set it.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})", "object 'A': unknown member 'postion'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gat"}]}]})",
         "object 'A': components[0]: unknown component type 'Gat'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Unlisted"}]}]})", "unknown component type 'Unlisted'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", "set by position"},
        {R"({"objects": [{"name": "A", "rotation": [1, 2]}]})", "object 'A': rotation"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "\"layer\" must be"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "active": "yes"}]}]})",
         "object 'A/B': \"active\" must be true or false"},
        {R"({"objects": [{"prefab": "Missing"}]})", "no prefab 'Missing'"},
        {R"({"objects": [{"prefab": "Loop"}]})", "prefab 'Loop' contains itself"},
        {R"({"objects": {"name": "A"}})", "\"objects\" must be a list"},
        {R"({"object": []})", "unknown member 'object'"},
    };
    for (const auto& c : cases) {
        size_t before = ObjectCount();
        std::string error;
        EXPECT_FALSE(engine::content::BuildSceneDocument(Parse(c.doc), "Test.json", error)) << c.doc;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.doc << "\n  got: " << error;
        // Two beginnings are accepted because a fault inside a prefab can be reported under the
        // prefab's own file, as with Loop.
        EXPECT_EQ(error.rfind("Test.json", 0) == 0 || error.rfind("loop.prefab.json", 0) == 0, true) << error;
        h.Step();
        EXPECT_EQ(ObjectCount(), before) << c.doc;
    }
}

// A component's own keys and its fields share one JSON object, so a field called type would clash
// with the key that picks the component. Names inside "fields" are taken as fields only, and both
// ways of writing can be mixed, as A does.
TEST_F(ContentTest, FieldsNamedLikeComponentMembersGoInFields) {
    std::string error;
    ASSERT_TRUE(engine::content::BuildSceneDocument(Parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Badge", "text": "x", "fields": {"type": 2}}]},
        {"name": "B", "components": [{"type": "Badge", "fields": {"text": "y"}}]}]})"),
                                                    "Test.json", error))
        << error;
    EXPECT_EQ(Find("A")->GetComponent<Badge>()->type, 2);
    EXPECT_EQ(Find("A")->GetComponent<Badge>()->text, "x");
    EXPECT_EQ(Find("B")->GetComponent<Badge>()->type, 0);  // "type" names the component, not the field
    EXPECT_EQ(Find("B")->GetComponent<Badge>()->text, "y");
    EXPECT_FALSE(engine::content::BuildSceneDocument(
        Parse(R"({"objects": [{"name": "C", "components": [{"type": "Badge", "fields": {"typo": 1}}]}]})"), "Test.json",
        error));
    EXPECT_NE(error.find("object 'C': component Badge: unknown field 'typo'"), std::string::npos) << error;
}

// Name and position given on the instance replace those of the prefab, while children and
// components are added to what it brings: Lid stays beside Extra, and the prefab's Gate beside the
// new Door.
TEST_F(ContentTest, PrefabInstancesInADocumentTakeOverrides) {
    std::string error;
    ASSERT_TRUE(engine::content::BuildSceneDocument(Parse(R"({"objects": [
        {"name": "Yard", "children": [
          {"prefab": "Crate", "name": "Box", "position": [1, 0, 0], "children": [{"name": "Extra"}],
           "components": [{"type": "Door"}]}]}]})"),
                                                    "Test.json", error))
        << error;
    GameObject* box = Find("Yard/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform().localPosition(), engine::Vec3(1, 0, 0));
    EXPECT_NE(box->transform().Find("Lid"), nullptr);
    EXPECT_NE(box->transform().Find("Extra"), nullptr);
    EXPECT_NE(box->GetComponent<Door>(), nullptr);
    auto* gate = box->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    // Paths inside the prefab resolve within the prefab, "/Crate" naming its root.
    EXPECT_EQ(gate->Sign.get(), box->transform().Find("Lid"));
    EXPECT_EQ(gate->Self.get(), box);
    EXPECT_FLOAT_EQ(gate->openAtAwake, 3.0f);
}

// A prefab's path is tried against its own root first, then against the document placing it.
// "/Menu/Panel" needs the first step, since Menu ends up below Canvas and is no root of the scene.
// "/Canvas/HUD/Button" needs the second, since the prefab has no Canvas.
TEST_F(ContentTest, APrefabNamesTheObjectsOfTheDocumentPlacingIt) {
    std::string error;
    // Add succeeds although Canvas does not exist yet: references are looked up when the prefab is
    // placed, not when it is added.
    ASSERT_TRUE(engine::content::PrefabLibrary::Shared().Add(
        "Menu", Parse(R"({"name": "Menu", "children": [{"name": "Panel"}],
            "components": [{"type": "Gate", "Sign": {"path": "/Canvas/HUD/Button"}, "Self": {"path": "/Menu/Panel"}}]})"),
        "ui/Menu.prefab.json", error))
        << error;
    ASSERT_TRUE(engine::content::BuildSceneDocument(Parse(R"({"objects": [
        {"name": "Canvas", "children": [{"name": "HUD", "children": [{"name": "Button"}]}, {"prefab": "Menu"}]}]})"),
                                                    "Game.json", error))
        << error;
    auto* gate = Find("Canvas/Menu")->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Sign.get(), &Find("Canvas/HUD/Button")->transform());
    EXPECT_EQ(gate->Self.get(), Find("Canvas/Menu/Panel")) << "its own root still comes first";

    // Alone, the outer path leads nowhere: an error naming the prefab's file, nothing left.
    size_t roots = engine::Runtime::Current().Scenes().GetActiveScene().GetRootGameObjects().size();
    // The roots are counted right after this call without a step, so a failed instance must
    // already be out of the root list.
    EXPECT_EQ(engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get("Menu")), nullptr);
    EXPECT_EQ(engine::Runtime::Current().Scenes().GetActiveScene().GetRootGameObjects().size(), roots);
}

TEST_F(ContentTest, SceneLoaderReadsBuildListAndScenesFromTheContentRoot) {
    TempFolder root;
    root.Write("scenes/build.json", R"({"scenes": ["Boot", "Game"]})");
    root.Write("scenes/Boot.json", R"({"objects": [{"name": "Bootstrap"}]})");
    root.Write("scenes/Game.json", R"({"objects": [{"name": "World", "components": [{"type": "Door"}]}]})");
    engine::content::SetContentRoot(root.path());
    // The files and the content root have to be in place before this call, which fills the build
    // list from scenes/build.json.
    EXPECT_TRUE(engine::content::InstallSceneLoader(h.runtime()));
    auto& scenes = h.runtime().Scenes();
    EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"Boot", "Game"}));
    ASSERT_TRUE(scenes.LoadSceneNow("Boot"));
    EXPECT_NE(Find("Bootstrap"), nullptr);
    // The number is an index into the build list, so 1 is Game. The step gives the load a frame to
    // happen, while LoadSceneNow is checked directly after its call.
    scenes.LoadScene(1);
    h.Step();
    EXPECT_EQ(scenes.GetActiveScene().name, "Game");
    EXPECT_EQ(Find("Bootstrap"), nullptr);
    ASSERT_NE(Find("World"), nullptr);
    EXPECT_TRUE(Find("World")->GetComponent<Door>()->HasAwoken());

    // A scene name never leaves the scenes folder.
    root.Write("secret.json", R"({"objects": [{"name": "Secret"}]})");
    // From the scenes folder this name would lead to the secret.json just written, so the refusal
    // comes from the name and not from a missing file.
    EXPECT_FALSE(scenes.LoadSceneNow("../secret"));
    EXPECT_EQ(Find("Secret"), nullptr);
    EXPECT_TRUE(engine::content::SceneFile("../secret").empty());
    EXPECT_FALSE(scenes.LoadSceneNow("Missing"));
    // Left as it is, the content root would still point to this test's folder when the next test
    // runs.
    engine::content::SetContentRoot({});
}


TEST_F(ContentTest, DeepNestingIsAnErrorNamingTheFileNotAStackOverflow) {
    // 10,000 levels of children: refused at the depth limit with the file named, nothing left.
    std::string text = R"({"objects": [)";
    const int levels = 10000;
    // Each level opens an object and its children list, and "]}" closes both again, so the two
    // loops must run equally often.
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    text += "]}";
    size_t before = ObjectCount();
    std::string error;
    EXPECT_FALSE(engine::content::BuildSceneDocument(engine::data::Json::parse(text), "Deep.json", error));
    EXPECT_EQ(error.rfind("Deep.json: ", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(0, 200);
    h.Step();
    EXPECT_EQ(ObjectCount(), before);

    // As deep as the limit allows still builds.
    std::string ok = R"({"objects": [)";
    // Taken from SceneBuilder, so the test follows a change of the limit. The innermost object's
    // empty children list does not count as one more level.
    const int allowed = engine::content::SceneBuilder::kMaxNesting;
    for (int i = 0; i < allowed; ++i) ok += R"({"name": "L", "children": [)";
    for (int i = 0; i < allowed; ++i) ok += "]}";
    ok += "]}";
    EXPECT_TRUE(engine::content::BuildSceneDocument(engine::data::Json::parse(ok), "Deep.json", error)) << error;
}

TEST_F(ContentTest, PrefabsMadeOfThemselvesAreRefusedWhenTheyLoad) {
    // P holds Q below a child, Q has R as its root and R holds P, which closes the ring. The two
    // cases that load mark the border: a prefab handle in a field places nothing, and Leaf used
    // twice under Two is repeated without containing itself. A check that refused a prefab merely
    // for being met twice would fail the last case.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        const char* expected;  // null: loads
    } cases[] = {
        {"itself as a child",
         {{"a/Self.prefab.json", R"({"children": [{"prefab": "Self"}]})"}},
         "prefab 'Self' contains itself"},
        {"its own root", {{"a/Root.prefab.json", R"({"prefab": "Root"})"}}, "prefab 'Root' contains itself"},
        {"through two others",
         {{"a/P.prefab.json", R"({"children": [{"name": "x", "children": [{"prefab": "Q"}]}]})"},
          {"a/Q.prefab.json", R"({"prefab": "R"})"},
          {"a/R.prefab.json", R"({"children": [{"prefab": "P"}]})"}},
         "(P -> Q -> R -> P)"},
        {"itself below an override",
         {{"a/Leaf2.prefab.json", R"({"name": "Leaf2"})"},
          {"a/Over.prefab.json", R"({"prefab": "Leaf2", "overrides": {".": {"children": [{"prefab": "Over"}]}}})"}},
         "prefab 'Over' contains itself"},
        {"a handle to itself is a reference, not a part",
         {{"a/Spawner.prefab.json", R"({"components": [{"type": "Gate", "Spawn": {"prefab": "Spawner"}}]})"}},
         nullptr},
        {"shared parts are no cycle",
         {{"a/Leaf.prefab.json", R"({"name": "Leaf"})"},
          {"a/Two.prefab.json", R"({"children": [{"prefab": "Leaf"}, {"prefab": "Leaf"}]})"}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contenttest::TempFolder folder;
        for (const auto& [name, body] : c.files) folder.Write(name, body);
        engine::content::PrefabLibrary lib;
        std::string error;
        bool ok = lib.Load(folder.path(), error);
        if (c.expected) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            // Sound prefabs go too: Leaf2 has no fault of its own, yet it is not kept when Over is
            // refused.
            EXPECT_EQ(lib.size(), 0u) << "nothing of a refused load is kept";
        } else {
            EXPECT_TRUE(ok) << error;
        }
    }
}

TEST_F(ContentTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    contenttest::TempFolder folder;
    auto fifo = folder.path() / "pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder.path() / "dir.json");
    auto big = folder.path() / "big.json";
    {
        // Seeking to the limit and putting one byte there makes the file one byte too long without
        // writing out the rest. The block closes the stream, so the full size is on disk before
        // the file is read.
        std::ofstream out(big, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(engine::content::kMaxContentFileBytes));
        out.put(' ');
    }
    struct Case {
        std::filesystem::path file;
        const char* expected;
    } cases[] = {
        {fifo, "not a regular file"},        // would block for a writer
        {"/dev/zero", "not a regular file"},  // would never end
        {folder.path() / "dir.json", "not a regular file"},
        {big, "larger than 64 MB"},
        {folder.path() / "missing.json", "cannot be read"},
    };
    for (const auto& c : cases) {
        engine::data::Json doc;
        std::string error;
        EXPECT_FALSE(engine::content::ReadJsonFile(c.file, doc, error)) << c.file;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << error;
    }
    engine::data::Json doc;
    std::string error;
    EXPECT_TRUE(engine::content::ReadJsonFile(folder.Write("fine.json", R"({"a": 1})"), doc, error)) << error;
}

}  // namespace
}  // namespace contenttest
