// Building scene documents and copies: a generated scene of 1000 objects (a root with two
// children each, one registered component with plain fields and references per object),
// built from an already parsed document, parsed and built, and one prefab-sized subtree
// copied live.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneLoader.h"

namespace {

class Lamp : public engine::Behaviour {
public:
    float Intensity = 1.0f;
    std::string Label;
    std::vector<int> Steps;
    engine::Ref<engine::Transform> Bulb;
    engine::Ref<engine::GameObject> Switch;
    template <class V>
    void Visit(V& v) {
        v("Intensity", Intensity);
        v("Label", Label);
        v("Steps", Steps);
        v("Bulb", Bulb);
        v("Switch", Switch);
    }
};

}  // namespace

// Makes the type known by name, which the "type":"Lamp" entries of the generated scene depend on.
GRIYA_COMPONENT(Lamp);

namespace {

// Writes a document with the given number of root lamps, each with a Bulb and a Switch child that
// its component refers to by path. The index serves as both name suffix and x position: root 5 is
// Lamp5 at (5, 0, 1). The comma goes before each entry except the first, so 0 roots still give a
// valid empty list.
std::string SceneText(int roots) {
    std::string s = "{\"objects\":[";
    for (int i = 0; i < roots; ++i) {
        if (i) s += ',';
        std::string n = std::to_string(i);
        s += "{\"name\":\"Lamp" + n + "\",\"position\":[" + n + ",0,1],\"rotation\":[0,90,0],";
        s += "\"children\":[{\"name\":\"Bulb\",\"position\":[0,2,0]},{\"name\":\"Switch\"}],";
        s += "\"components\":[{\"type\":\"Lamp\",\"Intensity\":0.5,\"Label\":\"Lampu " + n +
             "\",\"Steps\":[1,2,3],\"Bulb\":{\"path\":\"Bulb\"},\"Switch\":{\"path\":\"Switch\"}}]}";
    }
    return s + "]}";
}

const std::string& Text() {
    // 334 roots with two children each make 1002 objects. Being static, the text is generated once
    // and shared by both scene benchmarks.
    static const std::string text = SceneText(334);  // about 1000 objects
    return text;
}

void BuildParsedScene(benchmark::State& state) {
    engine::Log::SetMuted(true);
    engine::Runtime rt;
    // Parsed once ahead of the loop, so the timing holds building alone; the difference from
    // ParseAndBuildScene is roughly the cost of parsing.
    auto doc = engine::data::Json::parse(Text());
    for (auto _ : state) {
        std::string error;
        if (!engine::content::BuildSceneDocument(doc, "bench", error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        // Done with the clock paused: without the unload each iteration would add another 1002
        // objects to the runtime, and with the clock running it would count as build time.
        rt.Scenes().LoadSceneNow("Empty");  // unloads what was built
        state.ResumeTiming();
    }
    state.counters["objects"] = 334 * 3;
}
BENCHMARK(BuildParsedScene)->Unit(benchmark::kMillisecond);

void ParseAndBuildScene(benchmark::State& state) {
    engine::Log::SetMuted(true);
    engine::Runtime rt;
    for (auto _ : state) {
        // Parsing sits inside the timed part here, with a new document for each pass.
        auto doc = engine::data::Json::parse(Text());
        std::string error;
        if (!engine::content::BuildSceneDocument(doc, "bench", error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        rt.Scenes().LoadSceneNow("Empty");
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(Text().size());
}
BENCHMARK(ParseAndBuildScene)->Unit(benchmark::kMillisecond);

void CopyLiveObject(benchmark::State& state) {
    engine::Log::SetMuted(true);
    engine::Runtime rt;
    std::string error;
    // A single root gives three objects and one Lamp, the subtree that every iteration copies.
    auto doc = engine::data::Json::parse(SceneText(1));
    engine::content::SceneBuilder builder("bench");
    std::vector<engine::GameObject*> roots;
    if (!builder.BuildList(doc["objects"], nullptr, &roots)) state.SkipWithError(builder.error().c_str());
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::content::Instantiate(*roots[0]));
        // Copies pile up between sweeps, so up to 1000 are alive at once. Sweeping in batches
        // keeps the clock from being paused and resumed around every short copy.
        if (++n % 1000 == 0) {
            state.PauseTiming();
            rt.Step(0.016f);
            // Only roots carry a Lamp, so the search yields one hit per copied subtree. The source
            // is told apart by name alone: whatever is called Lamp0 stays, and it must, since the
            // next iteration copies it again.
            for (auto* o : rt.FindObjectsOfType<Lamp>())
                if (o->gameObject().name != roots[0]->name) engine::Destroy(&o->gameObject());
            rt.Step(0.016f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(CopyLiveObject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
