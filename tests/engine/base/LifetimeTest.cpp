// Destruction and liveness: nothing runs on a destroyed object, and destroying things from
// inside callbacks is safe.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Kept outside the components, so the counts can still be read after the component that raised
// them is destroyed.
struct Calls {
    int updates = 0;
    int destroys = 0;
    int listener = 0;
    int taskSteps = 0;
};

class Listener : public Behaviour {
public:
    // The hooks use this without a null check, so a test has to set it before the first Step.
    Calls* calls = nullptr;
    void Update() override { ++calls->updates; }
    void OnDestroy() override { ++calls->destroys; }
    void Listen(Event<int>& e) {
        // Passing the component as owner ties the listener to its life. The lambda captures this,
        // so without an owner a later raise would call into a destroyed component.
        e.Add(this, [this](int) { ++calls->listener; });
    }
    Task<> Tick() {
        // The loop has no exit of its own. The wait on the destroy token is what ends it, and the
        // test sees that as a task count of zero.
        for (;;) {
            co_await NextFrame(destroyCancellationToken());
            ++calls->taskSteps;  // touches this: must never run once destroyed
        }
    }
};

}  // namespace

TEST(Lifetime, NoCallbackRunsOnADestroyedObject) {
    griya::test::Harness h;
    Calls calls;
    Event<int> event;
    GameObject* o = NewGameObject("L");
    auto& l = o->AddComponent<Listener>();
    l.calls = &calls;
    l.Listen(event);
    l.Tick().Forget();
    // The task was started before the first frame and resumes once in each, so two frames give two
    // task steps.
    h.Step(2);
    event.Invoke(1);
    EXPECT_EQ(calls.listener, 1);
    EXPECT_EQ(calls.taskSteps, 2);

    Destroy(o);
    event.Invoke(2);
    EXPECT_EQ(calls.listener, 2) << "still there until the destruction step";
    // Three frames run but only the first still has the object: updates and task steps both go
    // from 2 to 3 and stay there, and OnDestroy is counted once.
    h.Step(3);
    event.Invoke(3);
    EXPECT_EQ(calls.listener, 2);
    EXPECT_EQ(calls.taskSteps, 3) << "the frame of Destroy runs, none after";
    EXPECT_EQ(calls.updates, 3);
    EXPECT_EQ(calls.destroys, 1);
    EXPECT_EQ(h.runtime().Tasks().Count(), 0u);
}

namespace {
class Thrower : public Behaviour {
public:
    int* updates = nullptr;
    void Update() override {
        // Counted before the throw, so the number shows how often Update was entered, even though
        // it never returns normally.
        ++*updates;
        throw std::runtime_error("boom in update");
    }
    // An int is not a std::exception, so only a catch-all handler can take it.
    void LateUpdate() override { throw 42; }
};
class Counter : public Behaviour {
public:
    int updates = 0;
    // Needed for counters that get destroyed: their own count cannot be read afterwards, but the
    // int pointed to here can.
    int* also = nullptr;  // outlives the component
    void Update() override {
        ++updates;
        if (also) ++*also;
    }
};
}  // namespace

TEST(Lifetime, ExceptionsInHooksAreLoggedAndEveryoneElseStillRuns) {
    griya::test::Harness h;
    int thrown = 0;
    NewGameObject("T")->AddComponent<Thrower>().updates = &thrown;
    auto& after = NewGameObject("C")->AddComponent<Counter>();
    h.runtime().AddHook(FramePhase::Animate, [] { throw std::logic_error("boom in hook"); });
    // Each frame throws from Update, from LateUpdate and from the hook. Over three frames that is
    // 3 of each text, and 2 x 3 = 6 entries naming T. The counter reaching 3 shows that a throw
    // does not end the frame for others.
    h.Step(3);
    EXPECT_EQ(thrown, 3);
    EXPECT_EQ(after.updates, 3);
    EXPECT_EQ(h.LogCount("boom in update"), 3u);
    EXPECT_EQ(h.LogCount("boom in hook"), 3u);
    EXPECT_EQ(h.LogCount("Exception in T"), 6u) << "non-standard exceptions are caught too";
}

namespace {
// Destroys things from inside Update, the way game code does.
class Killer : public Behaviour {
public:
    std::vector<GameObject*> immediate;
    std::vector<GameObject*> deferred;
    bool self = false;
    void Update() override {
        for (auto* o : immediate) Runtime::Current().DestroyImmediate(o);
        for (auto* o : deferred) Destroy(o);
        // Emptied after use, because the pointers are stale once the objects are gone and Update
        // would otherwise destroy them again if it ran in a later frame.
        immediate.clear();
        deferred.clear();
        // Kept as the last statement, so that no member is read after the object has destroyed
        // itself.
        if (self) Runtime::Current().DestroyImmediate(&gameObject());
    }
};
}  // namespace

TEST(Lifetime, DestroyingFromInsideTheUpdateLoopIsSafe) {
    griya::test::Harness h;
    std::vector<Counter*> counters;
    std::vector<GameObject*> objects;
    auto& killer = NewGameObject("Killer")->AddComponent<Killer>();
    for (int i = 0; i < 6; ++i) {
        objects.push_back(NewGameObject("O" + std::to_string(i)));
        counters.push_back(&objects.back()->AddComponent<Counter>());
    }
    Ref<Counter> survivor(counters[5]);
    int deferredUpdates = 0, laterUpdates = 0;
    counters[1]->also = &deferredUpdates;
    counters[3]->also = &laterUpdates;
    killer.immediate = {objects[0], objects[2]};  // before and after their own Update
    killer.deferred = {objects[1], objects[1]};   // twice: once is enough
    killer.self = true;
    // Seven objects enter this frame. The killer, O0 and O2 go at once and O1 goes at the
    // destruction step, which leaves the three counted at the end. O1 gets its one Update first,
    // and O3 and O5 are not skipped although entries around them disappear during the loop.
    h.Step();
    EXPECT_EQ(survivor->updates, 1);
    EXPECT_EQ(deferredUpdates, 1) << "a deferred destroy still runs this frame";
    EXPECT_EQ(laterUpdates, 1);
    h.Step();
    EXPECT_EQ(survivor->updates, 2);
    EXPECT_EQ(deferredUpdates, 1);
    EXPECT_EQ(laterUpdates, 2);
    EXPECT_EQ(h.runtime().Objects().size(), 3u);  // O3, O4, O5
    EXPECT_EQ(h.runtime().FindObjectsOfType<Counter>().size(), 3u);
}

namespace {
class Chain : public Behaviour {
public:
    GameObject* next = nullptr;
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        log->push_back(name());
        // Asks for another destruction while one is being carried out. In the test A names B this
        // way, and B has to go before the same Step returns.
        if (next) Destroy(next);
    }
};
}  // namespace

TEST(Lifetime, DestroyAskedForInOnDestroyHappensInTheSameStep) {
    griya::test::Harness h;
    std::vector<std::string> log;
    GameObject* a = NewGameObject("A");
    GameObject* b = NewGameObject("B");
    GameObject* c = NewGameObject("C", &a->transform());
    auto& ca = a->AddComponent<Chain>();
    auto& cb = b->AddComponent<Chain>();
    auto& cc = c->AddComponent<Chain>();
    ca.log = cb.log = cc.log = &log;
    ca.next = b;
    // C is destroyed both by itself and as a child of A, so a second pass over it would show up as
    // a second "C" in the log. B comes last because it is only asked for from A's OnDestroy.
    Destroy(c);  // and its parent too, in the same frame: one OnDestroy each
    Destroy(a);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_TRUE(h.runtime().Objects().empty());
}

TEST(Lifetime, ClearingManyChildrenKeepsThemFindableUntilTheDestructionStep) {
    griya::test::Harness h;
    GameObject* list = NewGameObject("List");
    for (int i = 0; i < 2000; ++i) NewGameObject("Item" + std::to_string(i), &list->transform());
    // Walking forward by index works because Destroy leaves the child list as it is until the
    // destruction step. If children left at once, the rest would shift down and every second one
    // would be skipped. Starting at 2 spares Item0 and Item1, so 1998 of the 2000 go.
    for (int i = 2; i < list->transform().childCount(); ++i) Destroy(&list->transform().GetChild(i)->gameObject());
    EXPECT_EQ(list->transform().childCount(), 2000);
    EXPECT_NE(list->transform().Find("Item1999"), nullptr);
    h.Step();
    EXPECT_EQ(list->transform().childCount(), 2);
    EXPECT_EQ(list->transform().GetChild(1)->gameObject().name, "Item1");
    EXPECT_EQ(list->transform().Find("Item1999"), nullptr);
}

TEST(Lifetime, DestroyingAComponentLeavesItsObject) {
    griya::test::Harness h;
    Calls calls;
    GameObject* o = NewGameObject("O");
    auto& l = o->AddComponent<Listener>();
    l.calls = &calls;
    Ref<Listener> ref(&l);
    // Only the component is marked. It still gets the Update of the coming frame, hence one update
    // and one OnDestroy, while the object itself stays alive.
    Destroy(&l);
    EXPECT_TRUE(ref);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls.destroys, 1);
    EXPECT_EQ(calls.updates, 1);
    EXPECT_EQ(o->GetComponent<Listener>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(o));
    // A transform cannot be removed from its object: the request ends in a log entry.
    Destroy(&o->transform());
    EXPECT_TRUE(h.LogContains("A Transform cannot be destroyed"));
}

TEST(Lifetime, DelayedDestroyCountsScaledTime) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("O");
    Ref<GameObject> ref(o);
    Destroy(o, 0.5f);
    // Four frames of 0.1 bring the delay to 0.4 of 0.5 seconds. The ten frames at time scale 0 add
    // nothing, and the one after them supplies the last tenth.
    h.Step(4, 0.1f);
    EXPECT_TRUE(ref);
    Time::timeScale = 0.0f;
    h.Step(10, 0.1f);
    EXPECT_TRUE(ref);
    Time::timeScale = 1.0f;
    h.Step(1, 0.1f);
    EXPECT_FALSE(ref);
}

TEST(Lifetime, HookMayRemoveItselfWhileRunning) {
    griya::test::Harness h;
    int runs = 0;
    ListenerId id = 0;
    // The id is captured by reference because it is known only after AddHook returns. The hook
    // first runs inside Step, by which time it has the real value.
    id = h.runtime().AddHook(FramePhase::Input, [&] {
        ++runs;
        h.runtime().RemoveHook(FramePhase::Input, id);
    });
    h.Step(3);
    EXPECT_EQ(runs, 1);
}

TEST(Lifetime, EventListenersWithDeadOwnersAreDropped) {
    griya::test::Harness h;
    Event<> e;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = NewGameObject("O");
        e.Add(o, [] {});
        Destroy(o);
        h.Step();
    }
    // The event is never raised, so dead listeners must be dropped without the help of a raise.
    // The bound allows some to linger, but of 100 added fewer than 40 may remain.
    EXPECT_LT(e.Count(), 40u);
}

namespace {
class SpawnOnDestroy : public Behaviour {
public:
    // Points at a variable of the test, so the new object can still be reached once this component
    // is gone.
    GameObject** spawned = nullptr;
    void OnDestroy() override { *spawned = NewGameObject("Leftover"); }
};
}  // namespace

TEST(Lifetime, ObjectMadeWhileASceneUnloadsJoinsTheNextScene) {
    griya::test::Harness h;
    auto& scenes = h.runtime().Scenes();
    scenes.SetBuildList({"Boot", "Game"});
    GameObject* spawned = nullptr;
    NewGameObject("Old")->AddComponent<SpawnOnDestroy>().spawned = &spawned;
    // Leaving the old scene destroys "Old", whose OnDestroy makes a new object halfway through the
    // change. That object must end up as the single root of "Game" and not go down with the scene
    // being left.
    scenes.LoadScene("Game");
    h.Step();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(scenes.GetActiveScene().name, "Game");
    EXPECT_EQ(spawned->scene(), &scenes.GetActiveScene());
    auto roots = scenes.GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name, "Leftover");
}

TEST(Lifetime, DestroyImmediateBetweenFramesFreesAtOnce) {
    griya::test::Harness h;
    GameObject* parent = NewGameObject("P");
    NewGameObject("C", &parent->transform());
    GameObject* keep = NewGameObject("K");
    Destroy(keep);  // queued, then destroyed at once: the queue must not touch it again
    h.runtime().DestroyImmediate(keep);
    // Takes the child along, so with "K" already gone no object is left even though no frame has
    // run.
    h.runtime().DestroyImmediate(parent);
    EXPECT_TRUE(h.runtime().Objects().empty());
    // Runs a destruction step after the queued object has already been destroyed, which is where a
    // leftover queue entry would be used.
    h.Step();
}

namespace {
// Gives its children back to a pool when it goes, as list widgets do.
class PoolReturner : public Behaviour {
public:
    Transform* pool = nullptr;
    GameObject* adopt = nullptr;  // moved under this object while it is destroyed
    // Always takes child 0, since each move shortens the list, and stops when none is left.
    // Adopting comes after the loop; done before it, the adopted object would be handed to the
    // pool as well.
    void OnDestroy() override {
        while (transform().childCount() > 0) transform().GetChild(0)->SetParent(pool);
        if (adopt) adopt->transform().SetParent(&transform());
    }
};
}  // namespace

TEST(Lifetime, ChildrenMovedOutByOnDestroyLiveOnAndLateJoinersAreDestroyedProperly) {
    griya::test::Harness h;
    Calls calls;
    GameObject* pool = NewGameObject("Pool");
    GameObject* list = NewGameObject("List");
    GameObject* item = NewGameObject("Item", &list->transform());
    // Item and Stray share one set of counts. The first OnDestroy counted therefore has to be
    // Stray's, as Item is still alive then, and the second comes when Item is destroyed on its
    // own.
    item->AddComponent<Listener>().calls = &calls;
    GameObject* stray = NewGameObject("Stray");
    stray->AddComponent<Listener>().calls = &calls;
    auto& returner = list->AddComponent<PoolReturner>();
    returner.pool = &pool->transform();
    returner.adopt = stray;
    Ref<GameObject> itemRef(item), strayRef(stray);

    Destroy(list);
    h.Step();
    ASSERT_TRUE(itemRef) << "moved to the pool by OnDestroy: not destroyed";
    EXPECT_EQ(item->transform().parent(), &pool->transform());
    EXPECT_FALSE(item->IsDestroyPending());
    EXPECT_EQ(GameObject::Find("Item"), item);
    EXPECT_FALSE(strayRef) << "moved into the dying object: destroyed with it";
    EXPECT_EQ(calls.destroys, 1) << "and its OnDestroy ran";
    Destroy(item);
    h.Step();
    EXPECT_FALSE(itemRef);
    EXPECT_EQ(calls.destroys, 2);
}

namespace {
// A local whose destructor touches the host: the frame must go before the host does.
struct TouchesHostOnExit {
    Behaviour* host;
    bool* ranWhileHostAllocated;
    // Reads the host's name, so the host must still exist at this point. The result goes to a flag
    // outside the host, which stays false if this destructor never runs.
    ~TouchesHostOnExit() { *ranWhileHostAllocated = host->name() == "Host"; }
};
class Holder : public Behaviour {
public:
    bool routineLocalGone = false;
    bool taskLocalGone = false;
    bool* routineFlag = nullptr;
    bool* taskFlag = nullptr;
    // The loop does not end by itself, so the guard goes only when the suspended coroutine is
    // ended from outside. HoldTask does the same for a task, whose wait is tied to the destroy
    // token.
    Routine Hold() {
        TouchesHostOnExit guard{this, routineFlag};
        for (;;) co_yield nullptr;
    }
    Task<> HoldTask() {
        TouchesHostOnExit guard{this, taskFlag};
        for (;;) co_await NextFrame(destroyCancellationToken());
    }
};
}  // namespace

TEST(Lifetime, CoroutineFramesGoBeforeTheObjectTheyRanOn) {
    griya::test::Harness h;
    bool routineOk = false, taskOk = false;
    GameObject* o = NewGameObject("Host");
    auto& holder = o->AddComponent<Holder>();
    holder.routineFlag = &routineOk;
    holder.taskFlag = &taskOk;
    holder.StartCoroutine(holder.Hold());
    // Held in a local instead of being forgotten, so its state can be asked for after the host is
    // gone.
    auto task = holder.HoldTask();
    // Lets both coroutines enter their loops, so that each has a live guard when the host is
    // destroyed.
    h.Step(2);
    Destroy(o);
    h.Step();
    EXPECT_TRUE(routineOk);
    EXPECT_TRUE(taskOk);
    EXPECT_TRUE(task.IsCanceled()) << "ended in the destruction step itself";
    EXPECT_EQ(h.runtime().Routines().Count(), 0u);
}

TEST(Lifetime, ChildMovedAwayBeforeTheDestructionStepLivesOn) {
    griya::test::Harness h;
    GameObject* parent = NewGameObject("Parent");
    GameObject* child = NewGameObject("Child", &parent->transform());
    GameObject* grandchild = NewGameObject("Grandchild", &child->transform());
    Ref<GameObject> childRef(child), parentRef(parent);
    // Only the parent is marked. The objects below count as pending because of where they hang, so
    // Find passes over them and moving the child out lifts it from the grandchild too.
    Destroy(parent);
    EXPECT_TRUE(grandchild->IsDestroyPending()) << "pending through its parents";
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    child->transform().SetParent(nullptr);
    EXPECT_FALSE(child->IsDestroyPending());
    h.Step();
    EXPECT_FALSE(parentRef);
    ASSERT_TRUE(childRef);
    EXPECT_EQ(GameObject::Find("Grandchild"), grandchild);
    Destroy(child);
    h.Step();
    EXPECT_FALSE(childRef);
}

namespace {
// Global because the services write to it while the runtime is being torn down, and it is read
// after that.
std::vector<std::string> g_serviceLog;
struct OlderService : RuntimeService {
    ~OlderService() override { g_serviceLog.push_back("older gone"); }
};
struct NewerService : RuntimeService {
    // Looks itself and the older service up in the middle of the teardown. A service is taken off
    // the list before its destructor runs, so it does not find itself, while one made earlier is
    // still there to be used.
    ~NewerService() override {
        auto& rt = Runtime::Current();
        g_serviceLog.push_back(rt.Find<NewerService>() ? "newer still listed" : "newer unlisted");
        g_serviceLog.push_back(rt.Find<OlderService>() ? "older there" : "older missing");
    }
};
}  // namespace

TEST(Lifetime, ServicesGoNewestFirstAfterEveryObject) {
    g_serviceLog.clear();
    {
        griya::test::Harness h;
        // Get makes the service on first use, so the order of these two calls decides which one is
        // older.
        h.runtime().Get<OlderService>();
        h.runtime().Get<NewerService>();
    }
    EXPECT_EQ(g_serviceLog, (std::vector<std::string>{"newer unlisted", "older there", "older gone"}));
}

namespace {

struct IUsable {
    virtual ~IUsable() = default;
    virtual int Use() = 0;
};
// The interface is a second base with no engine type behind it, so a Ref to IUsable has to find
// out by itself that the object belongs to the engine.
class Lamp : public Behaviour, public IUsable {
public:
    int Use() override { return 1; }
};
struct Loose : IUsable {  // no engine object behind it
    int Use() override { return 2; }
};

TEST(Lifetime, AnInterfaceRefReadsNullOnceItsComponentIsDestroyed) {
    griya::test::Harness h;
    auto* go = NewGameObject("Lamp");
    auto& lamp = go->AddComponent<Lamp>();
    Ref<IUsable> usable(&lamp);
    Ref<IUsable> copy = usable;
    ASSERT_TRUE(usable);
    EXPECT_EQ(usable->Use(), 1);
    // With two bases the interface part can sit at another address than the Behaviour part; the
    // Ref must give back the interface pointer.
    EXPECT_EQ(usable.get(), static_cast<IUsable*>(&lamp));
    Destroy(go);
    h.Step();
    EXPECT_FALSE(usable);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(usable.IsDestroyed());

    Loose loose;
    Ref<IUsable> untracked(&loose);
    ASSERT_TRUE(untracked) << "an implementer the engine does not own stays named";
    EXPECT_EQ(untracked->Use(), 2);
    EXPECT_FALSE(untracked.IsDestroyed());
    EXPECT_FALSE(Ref<IUsable>(nullptr));
}

}  // namespace

// Searches by type remember their answer between changes; each change that decides what a
// search sees must show at once, within the frame.
TEST(Lifetime, SearchesByTypeSeeEveryChangeAtOnce) {
    griya::test::Harness h;
    Calls calls;
    // Counts active listeners only; countAll passes true to include those on inactive objects.
    auto count = [] { return Runtime::Current().FindObjectsOfType<Listener>().size(); };
    auto countAll = [] { return Runtime::Current().FindObjectsOfType<Listener>(true).size(); };
    GameObject* root = NewGameObject("Root");
    GameObject* a = NewGameObject("A", &root->transform());
    a->AddComponent<Listener>().calls = &calls;
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(count(), 1u) << "asked twice, same answer";

    GameObject* b = NewGameObject("B");
    EXPECT_EQ(count(), 1u) << "an object without one";
    auto& lb = b->AddComponent<Listener>();
    lb.calls = &calls;
    EXPECT_EQ(count(), 2u) << "a component added";
    EXPECT_EQ(Runtime::Current().FindObjectsOfType<Listener>().back(), &lb) << "in creation order";
    auto& onRoot = root->AddComponent<Listener>();
    onRoot.calls = &calls;
    EXPECT_EQ(Runtime::Current().FindObjectsOfType<Listener>(),
              (std::vector<Listener*>{&onRoot, a->GetComponent<Listener>(), &lb}))
        << "one added to an older object goes before those of newer objects";
    Destroy(&onRoot);
    h.Step();
    EXPECT_EQ(count(), 2u);

    root->SetActive(false);
    EXPECT_EQ(count(), 1u) << "a parent switched off";
    EXPECT_EQ(countAll(), 2u) << "inactive ones when asked for";
    root->SetActive(true);
    EXPECT_EQ(count(), 2u) << "and on again";

    // Marked first, so that B becomes pending just by being moved under it. Moving B out again
    // before the Step keeps it alive when this object goes.
    GameObject* dying = NewGameObject("Dying");
    Destroy(dying);
    b->transform().SetParent(&dying->transform());
    EXPECT_EQ(count(), 1u) << "moved under an object about to go";
    b->transform().SetParent(nullptr);
    EXPECT_EQ(count(), 2u) << "moved out again";
    h.Step();

    Destroy(&lb);
    h.Step();
    EXPECT_EQ(count(), 1u) << "a component destroyed";
    // A held the last listener. The search drops it as soon as the object is marked, without
    // waiting for the destruction step.
    Destroy(a);
    EXPECT_EQ(count(), 0u) << "an object marked for destruction";
    h.Step();
    EXPECT_EQ(countAll(), 0u);
}
