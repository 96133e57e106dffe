// Every JSON file under content/ loads: scenes and prefabs are built headless with every
// component the game registers, the build list names scene files that exist, and every
// other file is read as the content type registered for its folder. New content joins these cases by being there. A prefab that
// names objects of the scene placing it ("/Canvas/HUD/...") is built by that scene's case
// and only has to be placed by one.
#include <gtest/gtest.h>

#include <algorithm>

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

std::vector<std::string> ContentFiles() {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    std::vector<std::string> out;
    for (const auto& f : engine::content::ListFiles(ContentRoot(), ".json"))
        out.push_back(f.lexically_relative(ContentRoot()).generic_string());
    return out;
}

// Error lines logged since `from`.
std::vector<std::string> ErrorsSince(size_t from) {
    std::vector<std::string> out;
    const auto& lines = engine::Log::Captured();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].level == engine::LogLevel::Error) out.push_back(lines[i].text);
    return out;
}

// The root paths ("/A/...") of `doc`'s component fields that start outside its own root.
void OuterPaths(const engine::data::Json& doc, const std::string& rootName, std::vector<std::string>& out) {
    if (doc.is_object()) {
        if (auto p = doc.find("path"); doc.size() == 1 && p != doc.end() && p->is_string()) {
            const std::string& path = p->get_ref<const std::string&>();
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
    if (auto p = doc.find("prefab"); p != doc.end() && p->is_string() && *p == key && !doc.contains("type")) return true;
    for (const char* member : {"objects", "children"})
        if (auto c = doc.find(member); c != doc.end() && Places(*c, key)) return true;
    return false;
}

bool PlacedByAScene(const std::string& key) {
    for (const auto& f : engine::content::ListFiles(ContentRoot() / "scenes", ".json")) {
        engine::data::Json doc;
        std::string error;
        if (engine::content::ReadJsonFile(f, doc, error) && Places(doc, key)) return true;
    }
    return false;
}

class ContentFile : public testing::TestWithParam<std::string> {};

TEST_P(ContentFile, Loads) {
    const std::string& rel = GetParam();
    const fs::path file = ContentRoot() / rel;
    const fs::path parent = fs::path(rel).parent_path();
    std::string error;
    griya::test::Harness h;
    size_t logStart = engine::Log::Captured().size();

    if (rel == "scenes/build.json") {
        std::vector<std::string> scenes;
        ASSERT_TRUE(engine::content::ReadBuildList(scenes, error)) << error;
        ASSERT_GE(scenes.size(), 2u) << "the build list starts with the start-up and the gameplay scene";
        for (const auto& s : scenes) EXPECT_TRUE(fs::exists(engine::content::SceneFile(s))) << s << " is listed but missing";
    } else if (parent == "scenes") {
        ASSERT_TRUE(engine::content::BuildScene(file.stem().string(), error)) << error;
    } else if (rel.ends_with(engine::content::PrefabLibrary::kSuffix)) {
        engine::content::PrefabLibrary one;
        ASSERT_TRUE(one.Load(file, error)) << error;
        ASSERT_EQ(one.size(), 1u);
        auto prefab = engine::content::PrefabLibrary::Shared().Get(one.Documents()[0]->key);
        ASSERT_TRUE(prefab.valid()) << "not among the shared prefabs";
        const auto& doc = *one.Documents()[0];
        std::vector<std::string> outer;
        OuterPaths(doc.root, doc.root.value("name", std::string()), outer);
        if (outer.empty())
            EXPECT_NE(engine::content::Instantiate(prefab), nullptr) << engine::Log::Captured().back().text;
        else
            EXPECT_TRUE(PlacedByAScene(doc.key)) << rel << " names " << outer.front() << " of a scene but no scene places it";
    } else if (const auto* type = engine::content::ContentTypes::Instance().ForFile(rel)) {
        EXPECT_TRUE(type->check(file, error)) << "as " << type->name << ": " << error;
    } else {
        ADD_FAILURE() << rel << ": no content type reads this folder (register one, engine/content/ContentTypes.h)";
    }
    auto errors = ErrorsSince(logStart);
    EXPECT_TRUE(errors.empty()) << rel << " logged: " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(All, ContentFile, testing::ValuesIn(ContentFiles()), [](const auto& p) {
    std::string name = p.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST(ContentFiles, EachFolderHasOneType) {
    const auto& clashes = engine::content::ContentTypes::Instance().Clashes();
    EXPECT_TRUE(clashes.empty()) << "a content folder claimed twice: " << clashes.front();
}

TEST(ContentFiles, ComponentNamesAreUnique) {
    const auto& clashes = engine::content::ComponentRegistry::Instance().Clashes();
    EXPECT_TRUE(clashes.empty()) << "two components registered under one name: " << clashes.front();
}

TEST(ContentFiles, PrefabKeysAreUnique) {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    engine::content::PrefabLibrary all;
    std::string error;
    EXPECT_TRUE(all.Load(ContentRoot(), error)) << error;
}

}  // namespace
