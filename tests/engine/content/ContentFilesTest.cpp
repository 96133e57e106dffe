// Every JSON file under content/ loads: scenes and prefabs are built headless with every
// component the game registers, the build list names scene files that exist, and every
// other file is read as the content type registered for its folder. New content joins these cases by being there. A prefab that
// names objects of the scene placing it ("/Canvas/HUD/...") is built by that scene's case
// and only has to be placed by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneLoader.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using engine::content::ContentRoot;

// gtest asks for these names while it registers the tests, before a test body runs. The content
// root set here stays set, and the Loads cases depend on it because they do not set it themselves.
std::vector<std::string> ContentFiles() {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    std::vector<std::string> out;
    for (const auto& f : engine::content::ListFiles(ContentRoot(), ".json"))
        out.push_back(f.lexically_relative(ContentRoot()).generic_string());
    return out;
}

// Error lines logged since `from`.
std::vector<std::string> ErrorsSince(size_t from) {
    // Takes an index into the captured log rather than clearing it, so the caller notes the size
    // before the work and asks afterwards.
    std::vector<std::string> out;
    const auto& lines = engine::Log::Captured();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].level == engine::LogLevel::Error) out.push_back(lines[i].text);
    return out;
}

// The root paths ("/A/...") of `doc`'s component fields that start outside its own root.
void OuterPaths(const engine::data::Json& doc, const std::string& rootName, std::vector<std::string>& out) {
    if (doc.is_object()) {
        // An object whose only member is a string "path" is a reference to another object. It is a
        // leaf, so the walk ends here whether or not the path is kept.
        if (auto p = doc.find("path"); doc.size() == 1 && p != doc.end() && p->is_string()) {
            const std::string& path = p->get_ref<const std::string&>();
            // For a root named Shop, "/Shop" and "/Shop/Door" are its own and "Door" is relative,
            // so none is kept. "/Shopping/Door" is: the slash added after the name keeps a longer
            // name from passing as the root.
            if (path.starts_with('/') && !path.starts_with("/" + rootName + "/") && path != "/" + rootName)
                out.push_back(path);
            return;
        }
        for (const auto& [key, v] : doc.items()) OuterPaths(v, rootName, out);
    } else if (doc.is_array()) {
        for (const auto& v : doc) OuterPaths(v, rootName, out);
    }
}

// Whether an object document (or one below it) is an instance of prefab `key`.
bool Places(const engine::data::Json& doc, const std::string& key) {
    if (doc.is_array()) return std::any_of(doc.begin(), doc.end(), [&](const auto& o) { return Places(o, key); });
    if (!doc.is_object()) return false;
    // Entries with a "type" are components, and a "prefab" member there is a field value and not a
    // placed instance.
    if (auto p = doc.find("prefab"); p != doc.end() && p->is_string() && *p == key && !doc.contains("type")) return true;
    for (const char* member : {"objects", "children"})
        if (auto c = doc.find(member); c != doc.end() && Places(*c, key)) return true;
    // An override entry can add children to an instance, so each entry is searched like an object
    // document of its own.
    if (auto o = doc.find("overrides"); o != doc.end() && o->is_object())
        for (const auto& entry : *o)
            if (Places(entry, key)) return true;
    return false;
}

// Whether a scene places prefab `key`, itself or inside a prefab a scene places (a shared
// drawing placed by a menu prefab that the gameplay scene places).
bool PlacedByAScene(const std::string& key, std::set<std::string>& seen) {
    // A key already looked at answers false, which ends the search when prefabs place one another
    // in a ring.
    if (!seen.insert(key).second) return false;
    for (const auto& f : engine::content::ListFiles(ContentRoot() / "scenes", ".json")) {
        engine::data::Json doc;
        std::string error;
        // A file that cannot be read is passed over here; its own Loads case reports it.
        if (engine::content::ReadJsonFile(f, doc, error) && Places(doc, key)) return true;
    }
    // No scene places the prefab directly, so climb one level: find the prefabs that hold it and
    // ask the same question about them.
    for (const auto& f : engine::content::ListFiles(ContentRoot(), ".prefab.json")) {
        engine::data::Json doc;
        std::string error;
        if (!engine::content::ReadJsonFile(f, doc, error) || !Places(doc, key)) continue;
        const auto k = doc.find("key");
        // A prefab without a "key" goes by its file name. Two stems are needed, as
        // "Door.prefab.json" first becomes "Door.prefab" and then "Door".
        const std::string outer = k != doc.end() && k->is_string() ? k->get<std::string>() : f.stem().stem().string();
        if (outer != key && PlacedByAScene(outer, seen)) return true;
    }
    return false;
}

// Starts with an empty set, since keys seen while answering one question must not affect the next.
bool PlacedByAScene(const std::string& key) {
    std::set<std::string> seen;
    return PlacedByAScene(key, seen);
}

// The parameter is a path relative to the content root, so a failing case names its file.
class ContentFile : public testing::TestWithParam<std::string> {};

TEST_P(ContentFile, Loads) {
    const std::string& rel = GetParam();
    const fs::path file = ContentRoot() / rel;
    const fs::path parent = fs::path(rel).parent_path();
    std::string error;
    griya::test::Harness h;
    // Taken after the harness is up, so that only errors from loading this file count against it.
    size_t logStart = engine::Log::Captured().size();

    // Must come before the check for the scenes folder: the build list lies in that folder too but
    // is not a scene.
    if (rel == "scenes/build.json") {
        std::vector<std::string> scenes;
        ASSERT_TRUE(engine::content::ReadBuildList(scenes, error)) << error;
        ASSERT_GE(scenes.size(), 2u) << "the build list starts with the start-up and the gameplay scene";
        for (const auto& s : scenes) EXPECT_TRUE(fs::exists(engine::content::SceneFile(s))) << s << " is listed but missing";
    } else if (parent == "scenes") {
        // Scenes are built by name, which is the file name without ".json".
        ASSERT_TRUE(engine::content::BuildScene(file.stem().string(), error)) << error;
    } else if (rel.ends_with(engine::content::PrefabLibrary::kSuffix)) {
        // A library of its own shows that this one file loads and yields exactly one prefab. The
        // shared library is used for building, because the prefab may place others.
        engine::content::PrefabLibrary one;
        ASSERT_TRUE(one.Load(file, error)) << error;
        ASSERT_EQ(one.size(), 1u);
        auto prefab = engine::content::PrefabLibrary::Shared().Get(one.Documents()[0]->key);
        ASSERT_TRUE(prefab.valid()) << "not among the shared prefabs";
        const auto& doc = *one.Documents()[0];
        std::vector<std::string> outer;
        OuterPaths(doc.root, doc.root.value("name", std::string()), outer);
        // A prefab that names objects outside its root cannot resolve them when built alone. It is
        // built as part of the scene that places it, so here it is enough that such a scene
        // exists.
        if (outer.empty())
            EXPECT_NE(engine::content::Instantiate(prefab), nullptr) << engine::Log::Captured().back().text;
        else
            EXPECT_TRUE(PlacedByAScene(doc.key)) << rel << " names " << outer.front() << " of a scene but no scene places it";
    } else if (const auto* type = engine::content::ContentTypes::Instance().ForFile(rel)) {
        // The type registered for the folder does the reading, so the test needs no knowledge of
        // single content types.
        EXPECT_TRUE(type->check(file, error)) << "as " << type->name << ": " << error;
    } else {
        // A file in a folder without a registered type fails instead of being skipped, so new
        // content cannot go untested.
        ADD_FAILURE() << rel << ": no content type reads this folder (register one, engine/content/ContentTypes.h)";
    }
    // Some faults are only logged while the load still reports success; this catches them.
    auto errors = ErrorsSince(logStart);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << rel << " logged: " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(All, ContentFile, testing::ValuesIn(ContentFiles()), [](const auto& p) {
    std::string name = p.param;
    // gtest accepts only letters, digits and underscores in these names, so "scenes/Boot.json"
    // becomes "scenes_Boot_json". Two paths that differ only in punctuation would get the same
    // name, which gtest refuses. The cast is needed because isalnum is undefined for negative char
    // values.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST(ContentFiles, EachFolderHasOneType) {
    const auto& clashes = engine::content::ContentTypes::Instance().Clashes();
    EXPECT_TRUE(clashes.empty()) << "a content folder claimed twice: " << clashes.front();
}

// The component types every scene and prefab document names, walking objects, children and
// components without recursion.
void CollectTypes(const engine::data::Json& root, std::set<std::string>& out) {
    // The stack points into the caller's document and copies nothing. It visits the last entry
    // first, which does not matter because the result is a set.
    std::vector<const engine::data::Json*> stack{&root};
    while (!stack.empty()) {
        const auto* j = stack.back();
        stack.pop_back();
        if (j->is_array()) {
            for (const auto& v : *j) stack.push_back(&v);
        } else if (j->is_object()) {
            for (const char* member : {"objects", "children"})
                if (auto c = j->find(member); c != j->end()) stack.push_back(&*c);
            // An instance's overrides name the components they change and may add children.
            if (auto o = j->find("overrides"); o != j->end() && o->is_object())
                for (const auto& entry : *o) stack.push_back(&entry);
            if (auto c = j->find("components"); c != j->end() && c->is_array())
                for (const auto& comp : *c)
                    if (auto t = comp.find("type"); t != comp.end() && t->is_string()) out.insert(t->get<std::string>());
        }
    }
}

// The components the game's own folders register (GRIYA_COMPONENT(Name) in their sources).
std::set<std::string> GameComponents() {
    // The source root is taken to be the folder above content, so GRIYA_CONTENT_DIR must not end
    // in a slash: parent_path would then give the content folder itself.
    const fs::path root = fs::path(GRIYA_CONTENT_DIR).parent_path();
    // Folders outside this set are treated as game code, so a new top-level folder that is not
    // part of the game has to be added here.
    const std::set<std::string> notGame = {"engine", "core", "tests", "bench", "app", "content", "scripts", "cmake", "build"};
    std::set<std::string> out;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        // The prefix test also skips build folders with a suffix, such as "build-debug".
        if (!top.is_directory() || name.starts_with('.') || notGame.count(name) || name.starts_with("build")) continue;
        for (const auto& f : fs::recursive_directory_iterator(top.path())) {
            if (!f.is_regular_file() || f.path().extension() != ".cpp") continue;
            std::ifstream in(f.path());
            std::string line;
            const std::string mark = "GRIYA_COMPONENT(";
            while (std::getline(in, line)) {
                // Only a macro at the very start of a line counts, so indented or commented-out
                // registrations are ignored.
                if (!line.starts_with(mark)) continue;
                auto close = line.find(')', mark.size());
                std::string type = line.substr(mark.size(), close - mark.size());
                // Reduces "ui::Menu" to "Menu", the short form under which documents name a
                // component.
                if (auto colons = type.rfind("::"); colons != std::string::npos) type = type.substr(colons + 2);
                out.insert(type);
            }
        }
    }
    return out;
}

TEST(ContentFiles, EveryGameComponentIsPlacedInASceneOrPrefab) {
    // Components no document places yet, with the reason. Each leaves this list when its
    // scene object arrives (the test then asks for that).
    const std::map<std::string, const char*> notPlacedYet = {
        {"MenuTest", "a bare menu the menu tests build from code"},
        {"NPC", "the base of every NPC kind; scenes place the kinds (tenants, staff), not the base"},
        {"UILineRenderer", "a part of the wire and map widgets; no such widget is authored yet"},
        {"WireConnector", "a part of world objects (sagging wires); no world object is authored yet"},
        {"InteractDoSomething", "a part of interactable world objects; no world object is authored yet"},
        {"InteractOpenMenu", "a part of interactable world objects; no world object is authored yet"},
        {"WheelMenu", "the radial option menu of world objects; no world object offers one yet"},
        {"CustomToggle", "a toggle look for world menus; the settings use the plain toggle"},
        {"SLVTextLocalizer", "self-localising labels; every authored label is Indonesian text today"},
        {"DialogueMenu", "the gameplay scene's conversation panel; its layout is not authored yet"},
        {"GamePopup", "popups use the shared templates, which the core test scene shares too"},
        {"ChanceSimulator", "an authoring aid for the shoppers' weighted tables, started by hand"},
        {"ChanceTester", "an authoring aid for the shoppers' weighted tables, started by hand"},
        {"PlaceableObject", "the base of the placed side-income objects; only its kinds are authored"},
        {"SmoothCameraOrbit", "the orbit camera of the on-screen controls; the player rig uses its own cameras"},
        {"UIVirtualTouchZone", "the touch look pad of the phone controls; the desktop uses the mouse"},
        {"MesinCuciModelTransform", "the spinning drum of a machine model; machine models are not authored yet"},
        {"CutsceneInteractObject", "starts a mission cutscene when used; the chain's missions are conversations"},
        {"CutsceneTriggerArea", "starts a mission cutscene on entry; the chain's missions are conversations"},
        {"ReverseText", "an authoring aid for the crazy man's mirror lines, run by hand"},
        {"NPCMarker", "the map marker of story characters; no story character is placed yet"},
        {"PenjagaWarungMarker", "the map marker of the hired stall keeper; the keeper is not placed yet"},
        {"NPCSkin", "the random look of scene NPCs; no hair and clothes sets are authored for a scene NPC yet"},
        {"SimpleCarController", "a sphere-driven car the player vehicle does not use; unused by design"},
    };
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    std::set<std::string> placed;
    for (const auto& f : engine::content::ListFiles(ContentRoot(), ".json")) {
        const std::string rel = f.lexically_relative(ContentRoot()).generic_string();
        // Other content files do not place components. The build list passes this filter but has
        // none of the members CollectTypes follows, so it adds nothing.
        if (!rel.starts_with("scenes/") && !rel.ends_with(engine::content::PrefabLibrary::kSuffix)) continue;
        engine::data::Json doc;
        std::string error;
        ASSERT_TRUE(engine::content::ReadJsonFile(f, doc, error)) << error;
        CollectTypes(doc, placed);
    }
    const auto game = GameComponents();
    // If the source scan found nothing, the loop below would have nothing to check and the test
    // would pass without meaning.
    ASSERT_FALSE(game.empty());
    std::vector<std::string> missing;
    for (const auto& type : game)
        if (!placed.count(type) && !notPlacedYet.count(type)) missing.push_back(type);
    std::string list;
    for (const auto& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << "in no scene or prefab:" << list;
    // The opposite check keeps the list of exceptions current: an entry fails as soon as a
    // document places that component.
    for (const auto& [type, why] : notPlacedYet)
        EXPECT_FALSE(placed.count(type)) << type << " is placed after all; drop it from the list (" << why << ")";
}

TEST(ContentFiles, ComponentNamesAreUnique) {
    // Names are recorded as the components register, so there is nothing to load before looking.
    const auto& clashes = engine::content::ComponentRegistry::Instance().Clashes();
    EXPECT_TRUE(clashes.empty()) << "two components registered under one name: " << clashes.front();
}

TEST(ContentFiles, PrefabKeysAreUnique) {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    // One library takes in the whole content folder, so prefabs from different folders meet under
    // their keys.
    engine::content::PrefabLibrary all;
    std::string error;
    EXPECT_TRUE(all.Load(ContentRoot(), error)) << error;
}

// The shape of an object document (its prefab, component types and children's shapes);
// `objects` counts the objects it holds, itself included. Shapes of three objects or more go
// to `seen` with the path of each object of that shape.
std::string Shape(const engine::data::Json& o, const std::string& path, size_t& objects,
                  std::map<std::string, std::vector<std::string>>& seen) {
    // Names and field values are left out, so objects that differ only in those share a shape. An
    // object with a Gate component and one child placed from prefab Lamp gives
    // "(Gate,)[Lamp()[];]". The order of components and children counts.
    std::string shape = o.value("prefab", std::string()) + "(";
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (const auto& comp : *c) shape += comp.value("type", std::string("?")) + ",";
    shape += ")[";
    // Starts at one for the object itself, then adds what each child reports, so a parent with two
    // childless children holds three.
    size_t own = 1;
    if (auto c = o.find("children"); c != o.end() && c->is_array())
        for (const auto& child : *c) {
            if (!child.is_object()) continue;
            size_t inner = 0;
            shape += Shape(child, path + "/" + child.value("name", std::string("?")), inner, seen) + ";";
            own += inner;
        }
    shape += "]";
    objects = own;
    // Smaller parts are let through: repeating one or two objects is not worth a prefab.
    if (own >= 3) seen[shape].push_back(path);
    return shape;
}

// A part written out again and again in a big file is a prefab placed with overrides
// (engine/content/SceneBuilder.h), so that a reader sees what differs.
TEST(ContentFiles, BigFilesPlaceRepeatedPartsAsPrefabs) {
    constexpr size_t kBigLines = 3000;
    for (const auto& rel : ContentFiles()) {
        const fs::path file = ContentRoot() / rel;
        std::ifstream in(file);
        // Counts newline characters, so a last line without one is not included.
        size_t lines = static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
        if (lines <= kBigLines) continue;
        engine::data::Json doc;
        std::string error;
        ASSERT_TRUE(engine::content::ReadJsonFile(file, doc, error)) << error;
        std::map<std::string, std::vector<std::string>> seen;
        // A scene keeps its objects in a list, while a prefab document is itself the root object.
        const engine::data::Json* roots = doc.contains("objects") ? &doc["objects"] : nullptr;
        size_t count = 0;
        if (roots && roots->is_array()) {
            for (const auto& o : *roots)
                if (o.is_object()) Shape(o, "/" + o.value("name", std::string("?")), count, seen);
        } else if (doc.is_object()) {
            Shape(doc, "/" + doc.value("name", std::string("?")), count, seen);
        }
        // A list in the map has at least one path, so a failing check means two or more and
        // paths[1] exists when the message is built. When a large part repeats, inner parts of
        // three or more objects are reported too.
        for (const auto& [shape, paths] : seen)
            EXPECT_EQ(paths.size(), 1u) << rel << " (" << lines << " lines) writes out " << paths.size()
                                        << " objects of one shape, " << paths[0] << " and " << paths[1]
                                        << ": make it a prefab placed with overrides";
    }
}

}  // namespace
