// Designer data found broken after the scene was built: the fault is kept for the run (the
// executable ends on it) and names the file and field.
#include "engine/content/ContentFaults.h"

#include <gtest/gtest.h>

#include "engine/base/Frame.h"
#include "engine/content/Definitions.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/SceneLoader.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::content::ContentFaults;

// Timer ranges read from their folder when first asked for, as the tenants' are.
struct LateTimers {
    static constexpr const char* kContentPath = "late/timers";
    std::vector<int> Antri;
    template <class V>
    void Visit(V& v) {
        v("Antri", Antri);
    }
};

TEST_F(ContentTest, DefinitionsReadLateAndPrefabsInstantiatedLaterReportTheirFault) {
    TempFolder root;
    root.Write("late/timers/Default.json", R"({"key": "Default", "Antri": [1, 2], "Antre": [3]})");
    engine::content::SetContentRoot(root.path());
    EXPECT_EQ(ContentFaults::First(), "");
    EXPECT_EQ(engine::content::Definitions<LateTimers>::FromContent().Find("Default"), nullptr);
    engine::content::SetContentRoot({});
    const std::string timersFault = ContentFaults::First();
    EXPECT_NE(timersFault.find("late/timers/Default.json"), std::string::npos) << timersFault;
    EXPECT_NE(timersFault.find("Antre"), std::string::npos) << timersFault;

    // A later fault is logged, but the first is what the run ends on.
    std::string error;
    ASSERT_TRUE(engine::content::PrefabLibrary::Shared().Add(
        "Broken", Parse(R"({"name": "Broken", "components": [{"type": "Gate", "OpenSeconds": "soon"}]})"),
        "site/Broken.prefab.json", error));
    EXPECT_EQ(engine::content::Instantiate(engine::content::PrefabLibrary::Shared().Get("Broken")), nullptr);
    EXPECT_TRUE(h.LogContains("site/Broken.prefab.json: object 'Broken': component Gate, field 'OpenSeconds'"));
    EXPECT_EQ(ContentFaults::First(), timersFault);
}

TEST_F(ContentTest, APrefabThatCannotBeBuiltWhenInstantiatedIsAFaultOfTheRun) {
    struct Case {
        const char* what;
        const char* key;
        const char* expected;
    } cases[] = {
        {"a field of the wrong type", "Broken",
         "site/Broken.prefab.json: object 'Broken': component Gate, field 'OpenSeconds'"},
        {"a path leading nowhere", "Lost",
         "site/Lost.prefab.json: object 'Lost': component Gate, field 'Sign': no object at path 'Nope'"},
        {"an unknown prefab", "Nowhere", "Instantiate: no prefab 'Nowhere'"},
    };
    std::string error;
    ASSERT_TRUE(engine::content::PrefabLibrary::Shared().Add(
        "Broken", Parse(R"({"name": "Broken", "components": [{"type": "Gate", "OpenSeconds": "soon"}]})"),
        "site/Broken.prefab.json", error));
    ASSERT_TRUE(engine::content::PrefabLibrary::Shared().Add(
        "Lost", Parse(R"({"name": "Lost", "components": [{"type": "Gate", "Sign": {"path": "Nope"}}]})"),
        "site/Lost.prefab.json", error));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        griya::test::Harness run;  // each case in a run of its own
        EXPECT_EQ(ContentFaults::First(), "") << "a new run starts without a fault";
        EXPECT_EQ(engine::content::Instantiate(engine::content::Prefab(c.key)), nullptr);
        EXPECT_NE(ContentFaults::First().find(c.expected), std::string::npos) << ContentFaults::First();
    }
    EXPECT_EQ(ContentFaults::First(), "") << "the fixture's run saw none";
}

// A scene the game asks for that the build list does not hold fails the run, naming the list.
TEST_F(ContentTest, ASceneMissingFromTheBuildListFailsTheRunNamingTheList) {
    TempFolder root;
    root.Write("scenes/build.json", R"({"scenes": ["Boot"]})");
    root.Write("scenes/Boot.json", R"({"objects": [{"name": "Bootstrap"}]})");
    engine::content::SetContentRoot(root.path());
    auto& scenes = h.runtime().Scenes();
    EXPECT_TRUE(engine::content::InstallSceneLoader(h.runtime()));
    ASSERT_TRUE(scenes.LoadSceneNow("Boot"));
    EXPECT_EQ(scenes.FailedLoad(), "");

    scenes.LoadScene(1);
    EXPECT_EQ(scenes.FailedLoad(), "#1");
    EXPECT_TRUE(
        h.LogContains("scenes/build.json: field 'scenes': the scene of build index 1 is not in the build list"));
    scenes.LoadScene("Kota");
    EXPECT_EQ(scenes.FailedLoad(), "Kota");
    EXPECT_TRUE(h.LogContains("scenes/build.json: field 'scenes': scene 'Kota' is not in the build list"));
    h.Step();
    EXPECT_EQ(scenes.GetActiveScene().name, "Boot") << "the run stays where it was";
    engine::content::SetContentRoot({});
}

}  // namespace
}  // namespace contenttest
