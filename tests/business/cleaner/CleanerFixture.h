/*
 * Builds a scene in which a cleaner and pieces of rubbish can be run against each other. The
 * constructor adds plots, shared lists, setter and cleaner to an already built tenant site, closes
 * the batch and runs one frame. Setter, cleaner and dropped pieces point at the same list
 * components, which is how a piece on a plot can become work for the cleaner. A test then calls
 * Drop, moves time on with Run or RunUntil, and asks In which state the cleaner has reached.
 */
#pragma once
// The tenants' small site with the money wallet booted, three plots in two groups (A and B
// in ABC, D in DEF) with their shared lists prepared by the setter, and one cleaner of group
// ABC: two patrol points, a chair, the first room's toilet line and the scene exit.
#include <vector>

#include "business/cleaner/NpcPembersih.h"
#include "business/cleaner/NpcPembersihAnimation.h"
#include "business/cleaner/RubbishSetterManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "site/kavling/Kavling.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "tests/business/BusinessFixture.h"

namespace griya::test {

// The default start lies midway between the patrol points at x = 6 and x = -6. With patrolPoints
// off, the cleaner's patrol list stays empty.
struct CleanerOptions {
    bool patrolPoints = true;
    engine::Vec3 at{0.0f, 0.0f, 10.0f};
};

class CleanerWorld : public BootedState {
public:
    // The base class is constructed before this member, so the harness in s exists when the site
    // is built on it. The constructor body in turn relies on its rooms and exit.
    TenantFixture f{s.h};
    Kavling *plotA = nullptr, *plotB = nullptr, *plotD = nullptr;
    SampahListVar *workABC = nullptr, *workDEF = nullptr;
    ListKavlingRubishVar *plotsABC = nullptr, *plotsDEF = nullptr;
    RubbishSetterManager* setter = nullptr;
    NpcPembersih* cleaner = nullptr;
    engine::Transform *chair = nullptr, *model = nullptr, *seat = nullptr;
    engine::GameObject* sleepFx = nullptr;

    explicit CleanerWorld(CleanerOptions o = {}) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        plotA = &engine::NewGameObject("Kavling_A")->AddComponent<Kavling>();
        plotB = &engine::NewGameObject("Kavling_B")->AddComponent<Kavling>();
        plotD = &engine::NewGameObject("Kavling_D")->AddComponent<Kavling>();
        auto* lists = engine::NewGameObject("RubbishSetter");
        // Both groups' lists are components of one object and share a type, so these pointers are
        // what tells ABC from DEF.
        workABC = &lists->AddComponent<SampahListVar>();
        workDEF = &lists->AddComponent<SampahListVar>();
        plotsABC = &lists->AddComponent<ListKavlingRubishVar>();
        plotsDEF = &lists->AddComponent<ListKavlingRubishVar>();
        setter = &lists->AddComponent<RubbishSetterManager>();
        setter->listJangkauanKavlingABC = {engine::Ref<Kavling>(plotA), engine::Ref<Kavling>(plotB)};
        setter->listJangkauanKavlingDEF = {engine::Ref<Kavling>(plotD)};
        setter->listKavlingRubishVarABC = plotsABC;
        setter->listKavlingRubishVarDEF = plotsDEF;
        setter->sampahListABC = workABC;
        setter->sampahListDEF = workDEF;

        auto* go = engine::NewGameObject("Pembersih");
        go->transform().SetPosition(o.at);
        auto& agent = go->AddComponent<engine::NavMeshAgent>();
        agent.radius = 0.3f;
        // At speed 3 the 6 units to a patrol point or to the chair take at least 2 s, which sets
        // the lower bound for a test's time limit. The agent may stop up to 0.2 short, so position
        // checks need that much tolerance.
        agent.speed = 3.0f;
        agent.stoppingDistance = 0.2f;
        auto* body = engine::NewGameObject("Model", &go->transform());
        model = &body->transform();
        // It gets no position of its own, so it sits at the cleaner's origin and moves along with
        // him.
        auto* asli = engine::NewGameObject("PosisiAsli", &go->transform());
        chair = Point("Kursi", {0, 0, 16});
        seat = Point("Kursi/Duduk", {0, 0.4f, 16.5f});
        sleepFx = engine::NewGameObject("SleepFX", &go->transform());
        // Starts switched off, so a test that finds it active knows it was turned on during the
        // run.
        sleepFx->SetActive(false);
        auto& anim = go->AddComponent<NpcPembersihAnimation>();
        cleaner = &go->AddComponent<NpcPembersih>();
        cleaner->animation = &anim;
        // The cleaner is given the ABC list alone; the DEF list is wired to the setter and the
        // pieces but not to him.
        cleaner->sampahList = workABC;
        cleaner->wcNgantriManager = f.rooms[0]->toilet;
        if (o.patrolPoints) {
            cleaner->pointMondarMandir.emplace_back(Point("Patroli1", {6, 0, 10}));
            cleaner->pointMondarMandir.emplace_back(Point("Patroli2", {-6, 0, 10}));
        }
        cleaner->keluarDaerah = f.exit;
        cleaner->modelNpcPembersih = model;
        cleaner->posisiKursi = chair;
        cleaner->posisiDudukDiKursi = seat;
        cleaner->posisiAsliModel = &asli->transform();
        cleaner->SleepFX = sleepFx;
        rt.EndBatch();
        s.h.Step(1);
    }

    // A piece lying at `at` on `plot`, knowing both groups' lists (as a scene piece does).
    InteractableRubbish* Drop(engine::Vec3 at, Kavling* plot) {
        // No frame is run in here, so the fields are filled before the next one and the caller
        // decides when time moves on.
        auto* go = engine::NewGameObject("Sampah");
        go->transform().SetPosition(at);
        auto& piece = go->AddComponent<InteractableRubbish>();
        piece.kavlingPosition = plot;
        piece.sampahListABC = workABC;
        piece.sampahListDEF = workDEF;
        piece.listKavlingRubishABC = plotsABC;
        piece.listKavlingRubishDEF = plotsDEF;
        return &piece;
    }

    // Compares addresses, so the argument must be this cleaner's own state object; an equal state
    // of another cleaner does not match.
    bool In(const NpcPembersih::FsmBaseNpc& state) const { return cleaner->CurrentState() == &state; }
    void Run(float seconds, float dt = 0.05f) { s.h.RunSeconds(seconds, dt); }
    // Returns false when the time runs out before the condition holds, so the result should be
    // asserted.
    bool RunUntil(const std::function<bool()>& cond, float maxSeconds, float dt = 0.05f) {
        return s.h.RunUntilGameTime(cond, maxSeconds, dt);
    }
};

}  // namespace griya::test
