/*
 * Gives each test known shared content and removes it afterwards, since the prefab library and the
 * snack definitions outlive a single test. SetUp clears both, registers two prefabs from inline
 * JSON and loads two snacks from files it has just written to a folder of its own. Tests then
 * build objects in the harness's runtime and use the object count to see whether a failed build
 * left something behind. TearDown empties the shared stores again.
 */
#pragma once
// A fresh runtime, the test prefabs and snack definitions, and helpers to write content
// files into a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/content/Definitions.h"
#include "engine/content/PrefabLibrary.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/Harness.h"

namespace contenttest {

inline engine::data::Json Parse(const char* text) { return engine::data::Json::parse(text); }

class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so the template has to be a named,
        // writable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "griya-content-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        // With an error_code, a failed removal is reported instead of thrown; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader can open the returned path.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

class ContentTest : public testing::Test {
protected:
    void SetUp() override {
        auto& prefabs = engine::content::PrefabLibrary::Shared();
        prefabs.Clear();
        std::string error;
        ASSERT_TRUE(prefabs.Add("Crate", Parse(R"({"name": "Crate", "children": [{"name": "Lid"}],
            "components": [{"type": "Gate", "Sign": {"path": "Lid"}, "Self": {"path": "/Crate"}, "OpenSeconds": 3}]})"),
                                "crate.prefab.json", error))
            << error;
        // Add accepts a prefab that contains itself; the cycle is refused only when Loop is
        // instantiated.
        ASSERT_TRUE(prefabs.Add("Loop", Parse(R"({"name": "Loop", "children": [{"prefab": "Loop"}]})"),
                                "loop.prefab.json", error));
        auto& snacks = engine::content::Definitions<Snack>::Shared();
        snacks.Clear();
        snackFolder_.Write("snacks/a.json", R"([{"key": "Bakso", "Name": "Bakso", "Price": 15000},
                                               {"key": "Soto", "Price": 12000}])");
        ASSERT_TRUE(snacks.Load(snackFolder_.path(), error)) << error;
        // Muting comes last, so messages from a failing setup still show. Tests can still query
        // the log through the harness while it is muted.
        engine::Log::SetMuted(true);
    }
    void TearDown() override {
        engine::Log::SetMuted(false);
        engine::content::PrefabLibrary::Shared().Clear();
        engine::content::Definitions<Snack>::Shared().Clear();
    }
    size_t ObjectCount() { return h.runtime().Objects().size(); }

    griya::test::Harness h;
    TempFolder snackFolder_;
};

}  // namespace contenttest
