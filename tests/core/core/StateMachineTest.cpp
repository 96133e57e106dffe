/*
 * Drives both state machines with states that write each callback into a shared string log, so one
 * comparison checks which callbacks ran and in what order. The first test lets a state request its
 * successor from inside its own update, and the second asks from outside through the state itself.
 * Both also check that a started state points back to its machine.
 */
#include "core/core/statemachine/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core/statemachine/SimpleStateMachine.h"
#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

namespace {

using namespace Solvane::Core::StateMachine;

class Host : public engine::Behaviour {};

struct Noting : StateBase {
    Noting(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void StartState(StateMachine* m, engine::Behaviour* h) override {
        // The base call stores the machine and host that the test reads back; nothing in this
        // struct sets them.
        StateBase::StartState(m, h);
        log->push_back("start " + name);
    }
    void ExitState() override { log->push_back("exit " + name); }
    void Update() override {
        log->push_back("update " + name);
        // The exchange empties next before the switch is requested, so a state asks for its
        // successor once however often it is updated.
        if (next) NextState(std::exchange(next, nullptr));
    }
    void FixedUpdate() override { log->push_back("fixed " + name); }
    void OnTriggerEnter(engine::Collider*) override { log->push_back("trigger " + name); }
    std::vector<std::string>* log;
    std::string name;
    std::shared_ptr<StateBase> next;
};

TEST(StateMachineTest, SwitchesExitEnterAndForwards) {
    griya::test::Harness h;
    auto& host = engine::NewGameObject("H")->AddComponent<Host>();
    std::vector<std::string> log;
    auto a = std::make_shared<Noting>(&log, "a");
    auto b = std::make_shared<Noting>(&log, "b");
    a->next = b;
    StateMachine m(&host, a);
    m.Start();
    EXPECT_EQ(a->Machine, &m);
    EXPECT_EQ(a->Host.get(), &host);
    m.Update();  // a asks for b from inside its own step
    m.FixedUpdate();
    m.OnTriggerEnter(nullptr);
    m.Exit();
    // There is no "update b": the single Update stepped a, and the switch started b without
    // updating it in that call.
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "update a", "exit a", "start b", "fixed b", "trigger b",
                                             "exit b"}));
    // Exit runs b's ExitState but leaves CurrentState pointing at b.
    EXPECT_EQ(m.CurrentState, b);
}

struct SimpleNoting : SimpleStateBase {
    explicit SimpleNoting(std::vector<std::string>* l) : log(l) {}
    void StartState(SimpleStateMachine* m) override {
        SimpleStateBase::StartState(m);
        log->push_back("start");
    }
    void ExitState() override { log->push_back("exit"); }
    std::vector<std::string>* log;
};

TEST(StateMachineTest, SimpleMachineSwitches) {
    std::vector<std::string> log;
    auto a = std::make_shared<SimpleNoting>(&log);
    auto b = std::make_shared<SimpleNoting>(&log);
    SimpleStateMachine m(a);
    m.Start();
    a->NextState(b);
    EXPECT_EQ(m.CurrentState, b);
    EXPECT_EQ(b->Machine, &m);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "exit", "start"}));
}

}  // namespace
