// The frame loop's fixed order, as game code relies on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Shared by the behaviours below, in call order. It outlives each test, so a test that compares it
// clears it before the part it measures.
std::vector<std::string> g_trace;

class Recorder : public Behaviour {
public:
    std::string label;
    // Read in Start, which runs inside the first Step, so setting it after AddComponent is still
    // in time.
    bool spawnRoutines = false;
    void Awake() override { g_trace.push_back(label + ".Awake"); }
    void OnEnable() override { g_trace.push_back(label + ".OnEnable"); }
    void Start() override {
        g_trace.push_back(label + ".Start");
        if (spawnRoutines) {
            StartCoroutine(NextFrameRoutine(label));
            StartCoroutine(EndOfFrameRoutine(label));
        }
    }
    void Update() override { g_trace.push_back(label + ".Update@" + std::to_string(Time::frameCount)); }
    void LateUpdate() override { g_trace.push_back(label + ".LateUpdate@" + std::to_string(Time::frameCount)); }
    void OnDisable() override { g_trace.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(label + ".OnDestroy"); }

    // Static, with the label taken by value: the coroutine frame holds its own copy and does not
    // read the component when it resumes.
    static Routine NextFrameRoutine(std::string l) {
        co_yield nullptr;
        g_trace.push_back(l + ".routine@" + std::to_string(Time::frameCount));
    }
    static Routine EndOfFrameRoutine(std::string l) {
        co_yield WaitForEndOfFrame{};
        g_trace.push_back(l + ".endOfFrame@" + std::to_string(Time::frameCount));
    }
};

class Destroyer : public Behaviour {
public:
    GameObject* victim = nullptr;
    Transform* parent = nullptr;
    // Stays at -1 if LateUpdate never ran in frame 2, which a real count cannot be mistaken for.
    int childCountSeenInLateUpdate = -1;
    // Asks for the destruction in Update so that LateUpdate of the same frame can look at the
    // parent while the request is pending.
    void Update() override {
        if (Time::frameCount == 2) Destroy(victim);
    }
    void LateUpdate() override {
        if (Time::frameCount == 2) childCountSeenInLateUpdate = parent->childCount();
    }
};

}  // namespace

// Ties the whole order to frame numbers. A's two routines begin in Start of frame 1: the
// end-of-frame wait finishes in that same frame, while the plain yield resumes in frame 2, after
// both Updates and before both LateUpdates. C is destroyed in Update of frame 2 but still gets its
// LateUpdate@2, then OnDisable and OnDestroy close that frame, and frame 3 holds lines from A
// alone.
TEST(FrameOrder, HooksAndWaitsOverThreeFrames) {
    griya::test::Harness h;
    g_trace.clear();
    GameObject* a = NewGameObject("A");
    auto& rec = a->AddComponent<Recorder>();
    rec.label = "A";  // set after Awake on purpose: Awake already ran at AddComponent
    rec.spawnRoutines = true;
    GameObject* parent = NewGameObject("Parent");
    GameObject* child = NewGameObject("Child", &parent->transform());
    auto& childRec = child->AddComponent<Recorder>();
    childRec.label = "C";
    auto& destroyer = parent->AddComponent<Destroyer>();
    destroyer.victim = child;
    destroyer.parent = &parent->transform();

    h.Step(3);

    std::vector<std::string> expected = {
        ".Awake", ".OnEnable",  // A, before its label was set
        ".Awake", ".OnEnable",  // C
        "A.Start", "C.Start",
        "A.Update@1", "C.Update@1",
        "A.LateUpdate@1", "C.LateUpdate@1",
        "A.endOfFrame@1",
        "A.Update@2", "C.Update@2",
        "A.routine@2",
        "A.LateUpdate@2", "C.LateUpdate@2",
        "C.OnDisable", "C.OnDestroy",
        "A.Update@3", "A.LateUpdate@3",
    };
    EXPECT_EQ(g_trace, expected);
    EXPECT_EQ(destroyer.childCountSeenInLateUpdate, 1) << "a destroyed child still counts until the destruction step";
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(FrameOrder, RefReadsNullOnlyAfterDestructionStep) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("O");
    Ref<GameObject> ref(o);
    Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame's destruction step";
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
}

TEST(FrameOrder, InactiveObjectIsAwokenOnFirstActivation) {
    griya::test::Harness h;
    g_trace.clear();
    GameObject* o = NewGameObject("O");
    // Switched off before the component is added, so AddComponent does not run Awake. The label is
    // therefore set in time and the trace reads "R.Awake", where an active object would give
    // ".Awake".
    o->SetActive(false);
    auto& r = o->AddComponent<Recorder>();
    r.label = "R";
    // The idle frame still advances the frame count, which is why the first Update recorded later
    // is @2.
    h.Step();
    EXPECT_TRUE(g_trace.empty());
    o->SetActive(true);
    h.Step();
    std::vector<std::string> expected = {"R.Awake", "R.OnEnable", "R.Start", "R.Update@2", "R.LateUpdate@2"};
    EXPECT_EQ(g_trace, expected);
}

TEST(FrameOrder, BatchAwakesAfterFieldsAreSet) {
    griya::test::Harness h;
    g_trace.clear();
    // Between BeginBatch and EndBatch, AddComponent leaves Awake and OnEnable waiting, so the
    // label can be filled in first. No Step follows, hence no Start in the expected trace.
    h.runtime().BeginBatch();
    GameObject* o = NewGameObject("O");
    auto& r = o->AddComponent<Recorder>();
    r.label = "B";
    h.runtime().EndBatch();
    std::vector<std::string> expected = {"B.Awake", "B.OnEnable"};
    EXPECT_EQ(g_trace, expected);
}

namespace {
class Spawner : public Behaviour {
public:
    void Update() override {
        // Limits spawning to the first frame; otherwise the second Step would add another recorder
        // and its lines to the trace.
        if (Time::frameCount != 1) return;
        // On an active object Awake and OnEnable run inside AddComponent, so both are traced with
        // an empty label and before "spawned@1".
        auto& r = NewGameObject("S")->AddComponent<Recorder>();
        r.label = "S";
        g_trace.push_back("spawned@1");
    }
};
}  // namespace

TEST(FrameOrder, ComponentMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    griya::test::Harness h;
    g_trace.clear();
    NewGameObject("Spawner")->AddComponent<Spawner>();
    h.Step(2);
    std::vector<std::string> expected = {".Awake", ".OnEnable", "spawned@1", "S.Start", "S.Update@2", "S.LateUpdate@2"};
    EXPECT_EQ(g_trace, expected) << "no Update or LateUpdate in the frame it was made";
}

TEST(FrameOrder, ErrorListenerThatLogsAnErrorDoesNotRecurse) {
    griya::test::Harness h;
    int calls = 0;
    ListenerId id = Log::OnErrorLogged().Add([&](const LogEntry&) {
        ++calls;
        // The inner error is still written to the log, but it does not call this listener again:
        // one call in total, and the text can be found afterwards.
        Log::Error("from the listener");
    });
    Log::Error("first");
    // The listener captures the local counter by reference, so it is taken off before that counter
    // goes out of scope.
    Log::OnErrorLogged().Remove(id);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.LogContains("from the listener"));
}

namespace {
class Late : public Behaviour {
public:
    void Update() override { g_trace.push_back("Update"); }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
    void FixedUpdate() override { g_trace.push_back("FixedUpdate"); }
    void OnDestroy() override { g_trace.push_back("OnDestroy"); }
};
}  // namespace

TEST(FrameOrder, OneFrameFromFixedStepsToDestruction) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("O");
    auto& late = o->AddComponent<Late>();
    h.Step(1, 0.02f);  // Start
    // Drops what the first frame traced, so that only the second frame, with hooks, routines and
    // the task in place, is compared.
    g_trace.clear();
    auto& rt = h.runtime();
    rt.AddHook(FramePhase::PhysicsStep, [] { g_trace.push_back("PhysicsStep"); });
    rt.AddHook(FramePhase::PhysicsEvents, [] { g_trace.push_back("PhysicsEvents"); });
    rt.AddHook(FramePhase::Input, [] { g_trace.push_back("Input"); });
    rt.AddHook(FramePhase::Animate, [] { g_trace.push_back("Animate"); });
    rt.AddHook(FramePhase::Draw, [] { g_trace.push_back("Draw"); });
    // The closure is a temporary that is gone once this statement ends, while the coroutine lives
    // on. It works because the lambda captures nothing; a captured variable would be read through
    // a dead closure on resuming.
    late.StartCoroutine([]() -> Routine {
        co_yield WaitForFixedUpdate{};
        g_trace.push_back("routine.fixed");
        co_yield nullptr;  // begun in this frame's fixed step: waits for the next frame
        g_trace.push_back("routine.next.after.fixed");
    }());
    late.StartCoroutine([]() -> Routine {
        co_yield nullptr;
        g_trace.push_back("routine.next");
    }());
    late.StartCoroutine([]() -> Routine {
        co_yield WaitForEndOfFrame{};
        g_trace.push_back("routine.end");
    }());
    // The token is a parameter, not a capture, so it is kept in the coroutine's own frame and
    // outlasts the temporary lambda.
    [](CancellationToken t) -> Task<> {
        co_await NextFrame(t);
        g_trace.push_back("task.next");
    }(late.destroyCancellationToken())
        .Forget();
    // Asked for before the frame begins, yet the object goes through all the phases and OnDestroy
    // comes last. The first routine's second wait would end in the following frame, so
    // "routine.next.after.fixed" is never traced.
    Destroy(o);
    h.Step(1, 0.02f);
    std::vector<std::string> expected = {
        "FixedUpdate", "PhysicsStep", "PhysicsEvents", "routine.fixed", "Input",        "Update",
        "routine.next", "task.next",  "Animate",       "LateUpdate",    "Draw",         "routine.end",
        "OnDestroy",
    };
    EXPECT_EQ(g_trace, expected);
}
