// Developer mode: the log's failed assertions and exceptions with their stack traces, the
// error console over the saved record "Other", and the beta-tester tool.
#include <gtest/gtest.h>

#include "engine/base/Component.h"
#include "engine/content/SceneLoader.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/LogViewer.h"
#include "tests/tools/DevModeFixture.h"

namespace griya::test {
namespace {

using engine::Log;
using engine::LogMessage;
using engine::LogType;

// Two different call sites, so their traces differ.
__attribute__((noinline)) void FailHere(const std::string& text) { Log::Error(text); }
// Kept out of line like the one above, so that each helper remains a frame of its own in the
// trace.
__attribute__((noinline)) void FailThere(const std::string& text) { Log::Error(text); }

// Throws on each Update, to show that the frame loop turns an exception into a log message instead
// of letting it out of Step.
class Thrower : public engine::Behaviour {
public:
    void Update() override { throw std::runtime_error("broken update"); }
};

// Every message the log raises while it lives.
struct Heard {
    Heard() {
        // The listener captures this object, so a Heard must not be copied or moved. The
        // destructor removes the listener before the list goes away.
        id = engine::LogEvents::MessageReceived().Add([this](const LogMessage& m) { all.push_back(m); });
    }
    ~Heard() { engine::LogEvents::MessageReceived().Remove(id); }
    // Searches from the newest message back and returns null if the type was never heard. The
    // pointer leads into `all`, so the next logged message can invalidate it: read it or copy from
    // it before logging again.
    const LogMessage* Last(LogType type) const {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    std::vector<LogMessage> all;
    engine::ListenerId id = 0;
};

TEST(LogTraces, ErrorsAssertsAndCaughtExceptionsCarryTheirStack) {
    Harness h;
    Heard heard;
    engine::LogEvents::Check(1 + 1 == 3, "sum is three");
    const auto* assert = heard.Last(LogType::Assert);
    ASSERT_TRUE(assert);
    EXPECT_EQ(assert->condition, "sum is three");
    EXPECT_TRUE(h.LogContains("sum is three")) << "written as an error line";
    // rfind with position 0 can match just at the start, so this is a prefix test. The same form
    // is used for the entries further down.
    EXPECT_EQ(assert->stackTrace.rfind("  at ", 0), 0u) << assert->stackTrace;
    EXPECT_EQ(assert->stackTrace.find("engine::Log"), std::string::npos) << "the log's own frames are left out";
    EXPECT_NE(assert->stackTrace.find("testing::Test::Run()"), std::string::npos) << assert->stackTrace;
    EXPECT_TRUE(engine::LogEvents::Check(true, "fine"));
    EXPECT_FALSE(h.LogContains("fine"));

    engine::NewGameObject("Thrower")->AddComponent<Thrower>();
    h.Step(1);
    const auto* caught = heard.Last(LogType::Exception);
    ASSERT_TRUE(caught);
    EXPECT_NE(caught->condition.find("broken update"), std::string::npos);
    EXPECT_FALSE(caught->stackTrace.empty());

    std::vector<std::string> traces;
    // Both rounds call from the same line, so the whole call chain is equal and not just the
    // helper's frame.
    for (int i = 0; i < 2; ++i) {
        FailHere("a");
        traces.push_back(heard.Last(LogType::Error)->stackTrace);
    }
    FailThere("b");
    traces.push_back(heard.Last(LogType::Error)->stackTrace);
    EXPECT_EQ(traces[0], traces[1]) << "one call site, one trace";
    EXPECT_NE(traces[0], traces[2]);

    Log::Warning("careful");
    ASSERT_EQ(heard.all.back().type, LogType::Warning);
    // A warning reaches the listeners like an error does, but with no trace.
    EXPECT_TRUE(heard.all.back().stackTrace.empty());
    Log::Info("plain");
    EXPECT_EQ(heard.all.back().type, LogType::Log);
}

TEST(DebugLogger, KeepsErrorsAssertsAndExceptionsButNotWarningsOrLines) {
    struct Case {
        const char* what;
        LogType type;
        bool stored;
    };
    const Case cases[] = {
        {"log line", LogType::Log, false}, {"warning", LogType::Warning, false},    {"error", LogType::Error, true},
        {"assert", LogType::Assert, true}, {"exception", LogType::Exception, true},
    };
    // A new fixture for each case, so the record, the save count and the panel start fresh and one
    // case cannot hide another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DevModeFixture g;
        g.Build();
        // Calls the handler directly with an invented trace, so the outcome depends on the type
        // alone and not on how the log captures stacks.
        g.logger->OnLog("message", std::string("trace of ") + c.what, c.type);
        g.f.h.Step(1);
        EXPECT_EQ(g.other->DebugLogs.size(), c.stored ? 1u : 0u);
        EXPECT_EQ(g.saves, c.stored ? 1 : 0);
        EXPECT_EQ(g.ConsoleShown(), c.stored);
    }
}

TEST(DebugLogger, StoresOneTraceOnceAndTheLastMessageOfAFrame) {
    DevModeFixture g;
    g.Build();
    // Each error gets its own frame, so what holds the record at one entry is the equal trace and
    // not the limit of one message per frame.
    for (int i = 0; i < 3; ++i) {
        FailHere("same place");
        g.f.h.Step(1);
    }
    ASSERT_EQ(g.other->DebugLogs.size(), 1u) << "a repeated trace is stored once";
    EXPECT_EQ(g.saves, 1);
    FailThere("first of the frame");
    // This call stands on another line than the one in the loop, so its trace is new although the
    // helper is the same. Of the two errors in this frame the later one is stored, which takes the
    // record from 1 entry to 2.
    FailHere("last of the frame");
    g.f.h.Step(1);
    ASSERT_EQ(g.other->DebugLogs.size(), 2u);
    EXPECT_EQ(g.other->DebugLogs[1].rfind("last of the frame\n\nTrace : <color=#993300>", 0), 0u);
    EXPECT_EQ(g.saves, 2);
}

TEST(DebugLogger, EntryIsMessageThenTheColouredTraceWithTheirMarkupEscaped) {
    EXPECT_EQ(DebugLogger::Entry("Gagal", "  at f()\n"), "Gagal\n\nTrace : <color=#993300>  at f()\n</color>");
    const std::string message = "<b>bold?</b> <color=#ff0000>red & co";
    const std::string entry = DebugLogger::Entry(message, "  at <lambda>()\n");
    // Parsing the entry back shows what the player would see: tags and "&" in the message come out
    // as plain characters, and so does "<lambda>" in the trace. The two runs are the text before
    // the console's colour tag and the trace inside it.
    const auto runs = engine::ui::Text::ParseRichText(entry);
    ASSERT_EQ(runs.size(), 2u) << "only the console's own tag styles the entry";
    EXPECT_EQ(runs[0].text, message + "\n\nTrace : ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(runs[1].text, "  at <lambda>()\n");
    EXPECT_TRUE(runs[1].color.has_value());
}

TEST(DebugLogger, TheTwentyFirstDropsTheOldestAndThePanelReopensOnEachNewOne) {
    DevModeFixture g;
    g.Build();
    // Each round has its own trace and its own frame, so no error is dropped as a repeat or
    // replaced by a later one.
    for (int i = 1; i <= 21; ++i) {
        g.logger->OnLog("error " + std::to_string(i), "trace " + std::to_string(i), LogType::Error);
        g.f.h.Step(1);
        ASSERT_TRUE(g.ConsoleShown()) << i;
        // Closed once in the middle. The check at the top of round 6 then shows that a new error
        // opens the panel again.
        if (i == 5) {
            g.logger->Close();
            EXPECT_FALSE(g.ConsoleShown());
            EXPECT_FALSE(g.menus->HasMenuShowed());
        }
    }
    ASSERT_EQ(g.other->DebugLogs.size(), 20u);
    // The line break belongs to the prefix: without it "error 2" would also match "error 21".
    // Error 1 is the entry that was dropped.
    EXPECT_EQ(g.other->DebugLogs.front().rfind("error 2\n", 0), 0u);
    EXPECT_EQ(g.other->DebugLogs.back().rfind("error 21\n", 0), 0u);
    const auto listed = g.Listed();
    EXPECT_EQ(listed, g.other->DebugLogs) << "the panel lists the record, oldest first";
    EXPECT_TRUE(g.menus->HasMenuShowed());
}

TEST(DebugLogger, CopyPutsTheEntryOnTheClipboardAndSaysSo) {
    DevModeFixture g;
    g.Build();
    g.logger->OnLog("Gagal <b>x</b>", "  at f()\n", LogType::Error);
    g.f.h.Step(1);
    auto& slot = g.logger->List->GetChild(0)->gameObject();
    // Child 1 of a slot is its copy button, next to the text at child 0.
    slot.transform().GetChild(1)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    // The copied text has no colour tag and shows the message's own markup as it was logged. The
    // three spaces after the colon are one from the entry and two from the trace's indent.
    EXPECT_EQ(engine::platform::Clipboard::GetText(), "Gagal <b>x</b>\n\nTrace :   at f()\n");
    EXPECT_EQ(g.LastTitle(), "Disalin");
    EXPECT_EQ(g.LastText(), "Error Log Telah Disalin Ke Clipboard, Laporkan Ke Dev Sekarang Ya :D");
    // Neither button can be pressed, so the notice is a text-only popup.
    EXPECT_FALSE(g.Press(true));
    EXPECT_FALSE(g.Press(false));
}

TEST(DebugLogger, ClearingEmptiesTheListAndTheRecordOnlyWhenConfirmed) {
    DevModeFixture g;
    g.Build();
    // Two helpers and two frames are needed for two entries, since an equal trace or a shared
    // frame would leave just one.
    FailHere("one");
    g.f.h.Step(1);
    FailThere("two");
    g.f.h.Step(1);
    ASSERT_EQ(g.Listed().size(), 2u);
    g.logger->ClearLogs();
    EXPECT_EQ(g.LastTitle(), "Bersihkan");
    EXPECT_EQ(g.LastText(), "Bersihkan semua log error?");
    ASSERT_TRUE(g.Press(false));  // Batal
    g.f.h.Step(1);
    EXPECT_EQ(g.other->DebugLogs.size(), 2u);
    EXPECT_TRUE(g.menus->HasMenuShowed()) << "the console stays open with the controls stopped";
    // Reset so that the single save expected below belongs to the confirmed clearing.
    g.saves = 0;
    g.logger->ClearLogs();
    ASSERT_TRUE(g.Press(true));  // Bersihkan
    // Lets a frame pass before the list and the closing notice are read.
    g.f.h.Step(1);
    EXPECT_TRUE(g.other->DebugLogs.empty());
    EXPECT_EQ(g.saves, 1);
    EXPECT_TRUE(g.Listed().empty());
    EXPECT_EQ(g.LastTitle(), "Bersih");
    EXPECT_EQ(g.LastText(), "Error Log berhasil dibersihkan!!");
}

TEST(DebugLogger, ALaterCopyRemovesItselfAndTheFirstGoesOnListening) {
    DevModeFixture g;
    g.Build();
    // Held through a Ref, which turns false once the object is destroyed. A raw pointer could not
    // show that.
    engine::Ref<engine::GameObject> second(engine::content::Instantiate(engine::content::Prefab::Find("DebugLogger")));
    ASSERT_TRUE(second);
    g.f.h.Step(1);
    EXPECT_FALSE(second);
    FailHere("once");
    g.f.h.Step(1);
    EXPECT_EQ(g.other->DebugLogs.size(), 1u);
}

TEST(TestTool, FollowsTheFlagAndLeavesBetaTesterModeForGood) {
    // The store outlives each fixture and carries the save through three runs: the mode is
    // switched on, then found again and removed, then found gone. The inner blocks end one game
    // before the next one boots.
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        DevModeFixture g;
        g.Build();
        ASSERT_TRUE(g.tool && TestTool::Main.Get() == g.tool);
        EXPECT_FALSE(g.tool->Root->activeSelf());
        EXPECT_FALSE(g.tool->MenuRoot->activeSelf());
        // What the DeveloperMode gift code does.
        g.other->IsBetaTester = true;
        // Saved before the tool is toggled. The next fixture reads the flag from the store, so
        // without this save the restart check would fail.
        g.other->Save();
        (*TestTool::Main)->Toggle(true);
        EXPECT_TRUE(g.tool->Root->activeSelf());
        EXPECT_TRUE(g.tool->MenuRoot->activeSelf());
        // Taken before the block ends, because the fixture and its own hold on the store go away
        // there.
        store = g.f.store;
    }
    {
        DevModeFixture g(store);
        g.Build();
        EXPECT_TRUE(g.tool->Root->activeSelf()) << "shown again after a restart";
        g.tool->RemoveMode();
        EXPECT_EQ(g.LastTitle(), "Hapus Mode");
        EXPECT_EQ(g.LastText(), "Hapus mode beta tester?");
        // Declining must leave the flag alone. It also saves nothing, since the count after the
        // confirmed removal is 1.
        ASSERT_TRUE(g.Press(false));  // Batal
        EXPECT_TRUE(g.other->IsBetaTester);
        g.tool->RemoveMode();
        ASSERT_TRUE(g.Press(true));  // Hapus
        EXPECT_FALSE(g.other->IsBetaTester);
        EXPECT_EQ(g.saves, 1);
        EXPECT_FALSE(g.tool->Root->activeSelf());
        EXPECT_FALSE(g.tool->MenuRoot->activeSelf());
        store = g.f.store;
    }
    DevModeFixture g(store);
    g.Build();
    EXPECT_FALSE(g.tool->Root->activeSelf()) << "still hidden after a restart";
}

TEST(TestTool, TheMenuLogsTheMissionStateAndOpensTheLogViewer) {
    DevModeFixture g;
    // Set on the loaded data after the game has booted, and before Build makes the tool. Clearing
    // the current missions removes whatever a new game begins with, so the expected lines are
    // exact.
    g.missions->ClaimedMissions = {"M_Welcome", "M_FirstRoom"};
    g.missions->CurrentMissions.clear();
    g.missions->CurrentMissions.emplace_back().MissionKey = "M_FirstTenant";
    g.Build();
    EXPECT_FALSE(engine::ui::LogViewer::Current().IsShown());
    // One click has to do both things: write the mission lines to the log and open the viewer.
    g.tool->ShowMenuButton->onClick.Invoke();
    EXPECT_TRUE(engine::ui::LogViewer::Current().IsShown());
    std::vector<std::string> lines;
    // Keeps the lines containing " : ", as the mission lines do, and passes over the rest of the
    // log. Claimed missions come first in their stored order, then the current ones.
    for (const auto& l : engine::ui::LogViewer::Current().Lines())
        if (l.condition.find(" : ") != std::string::npos) lines.push_back(l.condition);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Claimed : M_Welcome", "Claimed : M_FirstRoom", "Ongoing : M_FirstTenant"}));
}

TEST(DevModeInTheGame, AnErrorOpensTheConsoleAndIsStillListedAfterARestart) {
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        // Uses the real gameplay scene instead of the hand-built canvas, so the console and the
        // tool must be present there without help from the test.
        StateFixture f;
        f.BootIntoGameScene(false);
        auto* logger = Instance::Get<DebugLogger>();
        ASSERT_TRUE(logger);
        // Measured first, so that entries stored while the scene was booting do not upset the
        // count.
        const size_t before = Instance::Get<Solvane::Data::OtherData>()->DebugLogs.size();
        FailHere("Gagal di permainan");
        f.h.Step(1);
        EXPECT_TRUE(logger->Menu->activeSelf());
        EXPECT_EQ(Instance::Get<Solvane::Data::OtherData>()->DebugLogs.size(), before + 1);
        ASSERT_TRUE(TestTool::Main.Get());
        EXPECT_FALSE(TestTool::Main.Get()->Root->activeSelf());
        auto* other = Instance::Get<Solvane::Data::OtherData>();
        other->IsBetaTester = true;
        other->Save();
        TestTool::Main.Get()->Toggle(true);
        EXPECT_TRUE(TestTool::Main.Get()->Root->activeSelf());
        store = f.store;
    }
    StateFixture f;
    // Must come before the boot, which loads the record and the beta-tester flag from this store.
    f.KeepStore(store);
    f.BootIntoGameScene(false);
    auto* other = Instance::Get<Solvane::Data::OtherData>();
    ASSERT_FALSE(other->DebugLogs.empty());
    // The error was the last one stored before the restart, so it is looked for at the end of the
    // record.
    EXPECT_NE(other->DebugLogs.back().find("Gagal di permainan"), std::string::npos);
    TestTool* tool = TestTool::Main.Get();
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->Root->activeSelf());
    // Goes through the button and not RemoveMode, so the button's link in the scene is tested too.
    tool->RemoveModeButton->onClick.Invoke();
    auto* menus = Solvane::UI::MenuManager::Main();
    auto* parent = menus->PopupController.PopupParent.get();
    // The newest popup is the last child. Unlike LastPopup this does not skip hidden children, so
    // it relies on the question having just been added.
    auto* popup = parent->GetChild(parent->childCount() - 1)->gameObject().GetComponent<PopupMenu>();
    ASSERT_TRUE(popup && popup->InfoText);
    EXPECT_EQ(popup->InfoText->text, "Hapus mode beta tester?");
    popup->Button1->onClick.Invoke();
    EXPECT_FALSE(tool->Root->activeSelf());
    EXPECT_FALSE(other->IsBetaTester);
}

}  // namespace
}  // namespace griya::test
