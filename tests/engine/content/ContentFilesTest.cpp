// Every JSON file under content/ loads: scenes and prefabs are built headless with every
// component the game registers, the build list names scene files that exist, and every
// other file at least parses. New content joins these cases by being there.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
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
        EXPECT_NE(engine::content::Instantiate(prefab), nullptr) << engine::Log::Captured().back().text;
    } else {
        engine::data::Json doc;
        EXPECT_TRUE(engine::content::ReadJsonFile(file, doc, error)) << error;
    }
    auto errors = ErrorsSince(logStart);
    EXPECT_TRUE(errors.empty()) << rel << " logged: " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(All, ContentFile, testing::ValuesIn(ContentFiles()), [](const auto& info) {
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST(ContentFiles, PrefabKeysAreUnique) {
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    engine::content::PrefabLibrary all;
    std::string error;
    EXPECT_TRUE(all.Load(ContentRoot(), error)) << error;
}

}  // namespace
