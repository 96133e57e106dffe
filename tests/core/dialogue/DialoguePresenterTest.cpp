// The presenter driven frame by frame with the harness's fixed 1/60 s delta.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "core/dialogue/DialogueManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/ui/Button.h"
#include "tests/support/Harness.h"

using namespace Solvane::Gameplay::Dialogue;
using engine::GameObject;
using engine::NewGameObject;

namespace {

// The log is shared by the player-animation listener added in SetUp and by the callbacks that
// Watch attaches to a showing, so a test can assert the order of entries across both sources.
// Without a call to Watch only the player entries arrive.
struct PresenterFixture : ::testing::Test {
    griya::test::Harness h;
    DialogueManager* dm = nullptr;
    std::vector<std::string> log;  // callbacks raised, in order
    int key1 = 1, key2 = 2;        // caller keys (compared by identity)

    void SetUp() override {
        GameObject* root = NewGameObject("Dialogue");
        h.runtime().BeginBatch();
        dm = &root->AddComponent<DialogueManager>();
        h.runtime().EndBatch();
        dm->DialoguePanel = NewGameObject("Panel", &root->transform());
        dm->DialoguePanel->SetActive(false);
        dm->DialogueSkipPanel = NewGameObject("Skip", &root->transform());
        // The menu is created outside the dialogue root. The tests read its own active flag to see
        // it hidden while a conversation is up and restored after the close.
        dm->InteractionMenu = NewGameObject("Interaction");
        dm->DialogueNPCNameText = &NewGameObject("Name", &dm->DialoguePanel->transform())->AddComponent<engine::ui::Text>();
        dm->DialogueText = &NewGameObject("Text", &dm->DialoguePanel->transform())->AddComponent<engine::ui::Text>();
        GameObject* options = NewGameObject("Options", &dm->DialoguePanel->transform());
        dm->DialogueOptionsContainer = &options->transform();
        // Four buttons are the least the choice test needs, as it reads indices 0 to 3. The label
        // has to be the first child of its button, because Label() reads child 0.
        for (int i = 0; i < 4; ++i) {
            GameObject* b = NewGameObject("Option" + std::to_string(i), &options->transform());
            b->AddComponent<engine::ui::Button>();
            NewGameObject("Label", &b->transform())->AddComponent<engine::ui::Text>();
        }
        dm->PlayerName = "Budi";
        // Colours are looked up by talker name for NPCs but under "PLAYER" for the player: the
        // page that shows the name "Budi" is expected in blue.
        dm->TalkerColors = {{"A", engine::Color{1, 0, 0, 1}}, {"PLAYER", engine::Color{0, 0, 1, 1}}};
        // An empty animation name is logged as "player " with its trailing blank. The tests expect
        // that entry at the first layout and again just before a showing closes.
        dm->OnPlayerAnimation.Add([this](const std::string& a) { log.push_back("player " + a); });
    }

    // The order of the dialogues matters: Show without an ID starts at the first one, and the
    // others are reached by ID, either through a choice or through Show's third argument.
    std::shared_ptr<Conversation> Conv(std::vector<Dialogue> dialogues, std::vector<std::string> talkers = {"A"}) {
        auto c = std::make_shared<Conversation>();
        c->Dialogues = std::move(dialogues);
        c->Talkers = std::move(talkers);
        return c;
    }
    static Dialogue Node(std::string id, std::string text, std::vector<DialogueChoice> choices = {}) {
        Dialogue d;
        d.ID = std::move(id);
        d.Text = std::move(text);
        d.Choices = std::move(choices);
        return d;
    }
    // The action and closed entries also record whether the panel is up at the moment of the
    // callback, which pins the order of raising and hiding. Only the first talker of a look-at is
    // logged, so the test with several NPCs attaches its own callbacks. The listeners belong to
    // one showing, so Watch is called again after each Show that a test wants logged.
    void Watch(ConversationShowInfo& info) {
        info.OnAnimation([this](const std::string& a) { log.push_back("anim " + a); })
            .OnLookat([this](const TalkerList& who, const std::string& at) { log.push_back("look " + who[0] + ">" + at); })
            .OnAction([this](const std::string& a) { log.push_back("action " + a + (dm->HasConversation() ? " shown" : " hidden")); })
            .OnClosed([this] { log.push_back(std::string("closed ") + (dm->HasConversation() ? "shown" : "hidden")); })
            .OnEndAnimation([this] { log.push_back("typed"); });
    }
    std::string Text() const { return dm->DialogueText->text; }
    std::string Name() const { return dm->DialogueNPCNameText->text; }
    bool ButtonShown(int i) const { return dm->OptionButton(i)->activeSelf(); }
    std::string Label(int i) const {
        return dm->OptionButton(i)->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text;
    }
    // The click event is invoked directly, so a press works here whether or not the button is
    // visible. The tests therefore wait for OptionsOffered() first.
    void Press(int i) { dm->OptionButton(i)->GetComponent<engine::ui::Button>()->onClick.Invoke(); }
    // This looks at the container, not the buttons: a button can already be active at layout while
    // its container is still hidden.
    bool OptionsOffered() const { return dm->DialogueOptionsContainer->gameObject().activeSelf(); }
    double Now() const { return engine::Time::time; }
};

TEST_F(PresenterFixture, TwoPagesWithPauseAndHold) {
    auto conv = Conv({Node("a", "[NPC]{Talking}Halo semua\n[PLAYER]{Agree}Ya")});
    auto info = dm->Show(&key1, conv);
    ASSERT_NE(info, nullptr);
    Watch(*info);  // added right after Show: in place for the first layout
    EXPECT_FALSE(dm->HasConversation());  // laid out one frame later
    h.Step();
    EXPECT_TRUE(dm->HasConversation());
    EXPECT_TRUE(dm->Active);
    EXPECT_FALSE(dm->InteractionMenu->activeSelf());
    EXPECT_EQ(Name(), "A");
    EXPECT_EQ(dm->DialogueNPCNameText->color, (engine::Color{1, 0, 0, 1}));
    // The layout first resets both sides, the NPC to Idle and the player to an empty animation,
    // and only then plays the page's own {Talking}. The page names no look-at target, so PLAYER is
    // used.
    EXPECT_EQ(log, (std::vector<std::string>{"anim Idle", "player ", "anim Talking", "look ALL>PLAYER"}));

    // Typing: a 0.05 s lead, then one character per frame.
    ASSERT_TRUE(h.RunUntil([&] { return Text().size() == 1; }, 10));
    h.Step();
    EXPECT_EQ(Text(), "Ha");
    ASSERT_TRUE(h.RunUntil([&] { return Text() == "Halo semua\n"; }, 20));
    float typed = Now();

    // Held 10 s (a short page), then a 0.6 s pause for the new speaker.
    ASSERT_TRUE(h.RunUntil([&] { return Name() == "Budi"; }, 2000));
    // The time is read on the first frame where the condition holds, so the tolerance of 0.05 s
    // allows three frames of 1/60 s. The limit of 2000 steps is about 33 s, well above the 10.6 s
    // expected.
    EXPECT_NEAR(Now() - typed, 10.6f, 0.05f);
    EXPECT_EQ(dm->DialogueNPCNameText->color, (engine::Color{0, 0, 1, 1}));
    ASSERT_GE(log.size(), 3u);
    // On a player page the {Agree} animation goes to the player listener, while the NPC side is
    // sent back to Idle.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"player Agree", "anim Idle", "look ALL>PLAYER"}));

    ASSERT_TRUE(h.RunUntil([&] { return Text() == "Ya"; }, 100));
    float typed2 = Now();
    ASSERT_TRUE(h.RunUntil([&] { return !dm->HasConversation(); }, 2000));
    EXPECT_NEAR(Now() - typed2, 11.0f, 0.05f);  // hold, then 1 s before closing
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"typed", "player ", "closed hidden"}));
    EXPECT_TRUE(dm->InteractionMenu->activeSelf());
    EXPECT_FALSE(dm->Active);
}

TEST_F(PresenterFixture, HoldTimes) {
    // The points fit n / 50 seconds kept within 10 to 20: 750 gives 15, 120 would give 2.4 and is
    // raised to 10, 1500 would give 30 and is cut to 20. 500 and 1000 are the lengths where the
    // two bounds meet the slope.
    const std::pair<size_t, float> table[] = {{0, 10}, {120, 10}, {500, 10}, {750, 15}, {1000, 20}, {1500, 20}};
    for (auto [n, s] : table) EXPECT_FLOAT_EQ(DialogueManager::HoldSeconds(n), s) << n;
}

TEST_F(PresenterFixture, SkipRules) {
    // The first two pages share a speaker and the third changes it, so one conversation covers
    // both the step without a pause and the step that normally has one.
    auto conv = Conv({Node("a", "[NPC]Satu dua tiga\n[NPC]Empat\n[PLAYER]Lima enam")});
    auto info = dm->Show(&key1, conv);
    Watch(*info);
    ASSERT_TRUE(h.RunUntil([&] { return Text().size() == 2; }, 20));
    dm->DoSkip();  // before the first blank: takes effect from the blank on
    h.Step();
    EXPECT_EQ(Text(), "Sat");
    h.Step();
    EXPECT_EQ(Text(), "Satu");
    h.Step();
    EXPECT_EQ(Text(), "Satu dua tiga\n");  // the blank typed: the rest at once
    // The skip is used up by the page it completed. The hold that follows needs a DoSkip of its
    // own, which comes 30 steps (0.5 s) later.
    EXPECT_FALSE(dm->Skipping);

    // The same speaker again: no pause. A skip during the hold ends it.
    h.Step(30);
    dm->DoSkip();
    // Ten steps are about 0.17 s, far less than the 10 s hold and also less than a 0.6 s pause, so
    // this passes only if the skip ended the hold and no pause followed.
    ASSERT_TRUE(h.RunUntil([&] { return Text().size() == 1; }, 10));
    EXPECT_EQ(Text(), "E");
    ASSERT_TRUE(h.RunUntil([&] { return Text() == "Empat\n"; }, 20));
    // Skipping the hold also removes the next speaker's pause.
    h.Step(3);
    dm->DoSkip();
    // The 0.6 s pause would take 36 steps, so a limit of 3 fails if the pause outlives the skipped
    // hold.
    ASSERT_TRUE(h.RunUntil([&] { return Name() == "Budi"; }, 3));  // not after 0.6 s
    ASSERT_TRUE(h.RunUntil([&] { return Text().size() == 1; }, 5));
}

TEST_F(PresenterFixture, ChoicesUnderConditionsAndNextDialogues) {
    DialogueChoice c0{"Sewa", "rent", false, ""};
    DialogueChoice c1{"Kunci", "key", true, "HasKey"};
    DialogueChoice c2{"", "secret", false, "Count>=2"};
    DialogueChoice c3{"Hidden", "x", true, "!Always"};
    auto conv = Conv({Node("a", "[NPC]Mau apa?", {c0, c1, c2, c3}), Node("rent", "[NPC]Baik <ITEM>."),
                      Node("secret", "[NPC]Rahasia.", {DialogueChoice{"Keluar", "nowhere", false, ""}})});
    auto info = dm->Show(&key1, conv);
    // Values added after Show still count, because the layout that reads them comes a frame later.
    // HasKey is false, Count>=2 compares 3 with 2, and !Always negates true, so c2 is the only
    // conditional choice that passes.
    info->AddCondition({{"HasKey", false}, {"Count", 3}, {"Always", true}});
    info->AddTags({{"ITEM", "kasur"}});
    Watch(*info);
    h.Step();
    // A choice keeps the button of its own index: c1 fails its condition, yet c2 stays on button 2
    // instead of moving up.
    EXPECT_TRUE(ButtonShown(0));
    EXPECT_FALSE(ButtonShown(1));  // its condition does not hold
    EXPECT_TRUE(ButtonShown(2));   // no label, but its condition holds
    EXPECT_FALSE(ButtonShown(3));
    EXPECT_EQ(Label(0), "Sewa");
    EXPECT_FALSE(OptionsOffered());
    ASSERT_TRUE(h.RunUntil([&] { return OptionsOffered(); }, 2000));
    EXPECT_FALSE(dm->DialogueSkipPanel->activeSelf());
    EXPECT_TRUE(dm->HasConversation());

    // The count is taken after the first layout and compared once the showing has closed, so a
    // listener registered again for the second dialogue would show up as a difference.
    size_t listeners = info->NextDialogueCallbacks.Count();
    Press(0);
    h.Step();
    EXPECT_TRUE(dm->HasConversation());  // the panel stays between dialogues
    // The tags were given to the showing, not to one dialogue, so <ITEM> is also filled in on a
    // dialogue reached through a choice.
    ASSERT_TRUE(h.RunUntil([&] { return Text() == "Baik kasur."; }, 100));
    ASSERT_TRUE(h.RunUntil([&] { return !dm->HasConversation(); }, 2000));
    EXPECT_EQ(log.back(), "closed hidden");
    EXPECT_EQ(info->NextDialogueCallbacks.Count(), listeners);  // the presenter's listener once

    // A choice naming no dialogue closes quietly.
    log.clear();
    info = dm->Show(&key1, conv, std::string("secret"));
    Watch(*info);
    ASSERT_TRUE(h.RunUntil([&] { return OptionsOffered(); }, 2000));
    Press(0);
    // The panel is gone within the click itself, before any step. The 200 steps after it, about
    // 3.3 s, show that the closed callback does not arrive late either.
    EXPECT_FALSE(dm->HasConversation());
    h.Step(200);
    EXPECT_EQ(std::count(log.begin(), log.end(), "closed hidden"), 0);
}

TEST_F(PresenterFixture, EndActionAutoCloseAndExtraOptions) {
    Dialogue done = Node("a", "[NPC]Selesai.");
    done.EndAction = "COMPLETE";
    // The choice leads to an existing dialogue, and button 0 is filled in at layout, but with
    // AutoClose set the showing still runs to its own close and raises the closed callback.
    Dialogue autoClose = Node("b", "[NPC]Pilih.", {DialogueChoice{"Ya", "a", false, ""}});
    autoClose.AutoClose = true;
    auto conv = Conv({done, autoClose});

    auto info = dm->Show(&key1, conv);
    Watch(*info);
    h.Step();
    ASSERT_TRUE(h.RunUntil([&] { return !dm->HasConversation(); }, 2000));
    ASSERT_GE(log.size(), 2u);
    // The end action is raised while the panel is still up and the closed callback after it is
    // hidden, so a handler sees a different HasConversation() in each.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"action COMPLETE shown", "closed hidden"}));

    log.clear();
    info = dm->Show(&key1, conv, std::string("b"));
    Watch(*info);
    h.Step();
    EXPECT_TRUE(ButtonShown(0));
    ASSERT_TRUE(h.RunUntil([&] { return !dm->HasConversation(); }, 2000));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "closed hidden");
    EXPECT_FALSE(OptionsOffered());  // never offered

    // Extra options sit on free buttons of the first dialogue and only run their callback.
    int bought = 0;
    // No value named "Nope" is supplied, and a missing name counts as false. The choice is hidden,
    // which leaves button 0 free for an extra option.
    DialogueChoice hiddenFirst{"", "a", true, "Nope"};
    DialogueChoice visible{"Tanya", "a", false, ""};
    auto shop = Conv({Node("s", "[NPC]Ada yang bisa dibantu?", {hiddenFirst, visible})});
    info = dm->Show(&key2, shop);
    // The first option takes the free button 0 while "Tanya" keeps button 1. The second is added
    // with false and gets no button. No tags are set on this showing, so <ITEM> is reduced to its
    // bare name.
    info->AddOption("Beli <ITEM>", [&] { ++bought; }).AddOption("Tidak tampil", [] {}, false);
    h.Step();
    EXPECT_TRUE(ButtonShown(0));
    EXPECT_EQ(Label(0), "Beli ITEM");
    EXPECT_TRUE(ButtonShown(1));
    EXPECT_EQ(Label(1), "Tanya");
    EXPECT_FALSE(ButtonShown(2));
    ASSERT_TRUE(h.RunUntil([&] { return OptionsOffered(); }, 2000));
    Press(0);
    EXPECT_EQ(bought, 1);
    h.Step(5);
    // Pressing an extra option neither closes the panel nor moves to another dialogue; five frames
    // later it is still up, so closing is left to the callback.
    EXPECT_TRUE(dm->HasConversation());
}

TEST_F(PresenterFixture, OwnershipAndEnding) {
    auto conv = Conv({Node("a", "[NPC]Halo, ini teks yang cukup panjang.")});
    auto info = dm->Show(&key1, conv);
    Watch(*info);
    h.Step(5);
    EXPECT_EQ(dm->Show(&key2, conv, std::string("missing")), nullptr);
    EXPECT_TRUE(dm->HasConversation());  // another caller's bad ID leaves the showing alone
    // End works only for the key that opened the showing: key2 changes nothing, while key1 hides
    // the panel at once, without a step.
    dm->End(&key2);
    EXPECT_TRUE(dm->HasConversation());
    dm->End(&key1);
    EXPECT_FALSE(dm->HasConversation());

    // Ended in the middle of a page: nothing more is typed or raised.
    log.clear();
    info = dm->Show(&key1, conv);
    Watch(*info);
    h.Step(8);
    dm->ForceEnd();
    std::string frozen = Text();
    // 2000 steps are about 33 s, longer than typing the 34 characters, the 10 s hold and the last
    // second put together. A run that survived ForceEnd would have raised its callbacks by then.
    h.Step(2000);
    EXPECT_EQ(Text(), frozen);
    EXPECT_EQ(std::count(log.begin(), log.end(), "typed"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "closed hidden"), 0);

    // ForceShow takes over from any owner.
    dm->Show(&key1, conv);
    h.Step();
    // The running showing is hidden immediately, and the new one is laid out a frame later, just
    // as after Show.
    dm->ForceShow(&key2, conv);
    EXPECT_FALSE(dm->HasConversation());
    h.Step();
    EXPECT_TRUE(dm->HasConversation());
    EXPECT_EQ(dm->lastDialogueShowKey, &key2);
}

TEST_F(PresenterFixture, SeveralNpcsGetTheirOwnCallbacks) {
    auto conv = Conv({Node("a", "[NPC,NPC1]{Agree}@PLAYER Kami setuju.\n[ALLNPC]{Talking}@NPC1 Ayo.\n[ALL]{Agree,Talking}Ya!")},
                     {"A", "B"});
    auto info = dm->Show(&key1, conv);
    std::vector<std::string> calls;
    auto join = [](const TalkerList& who) {
        std::string out;
        for (auto& w : who) out += (out.empty() ? "" : "+") + w;
        return out;
    };
    info->OnNPCAnimation([&](const TalkerList& who, const std::string& a) { calls.push_back("anim " + join(who) + " " + a); })
        .OnLookat([&](const TalkerList& who, const std::string& at) { calls.push_back("look " + join(who) + " " + at); });
    h.Step();
    EXPECT_EQ(Name(), "A,  B");
    // The list is compared whole, so it also shows that the Idle reset seen through OnAnimation in
    // the first test is not passed to OnNPCAnimation here.
    EXPECT_EQ(calls, (std::vector<std::string>{"anim NPC+NPC1 Agree", "look NPC+NPC1 PLAYER"}));
    ASSERT_TRUE(h.RunUntil([&] { return calls.size() == 4; }, 2000));
    EXPECT_EQ(calls[2], "anim ALL Talking");
    EXPECT_EQ(calls[3], "look ALL NPC1");
    ASSERT_TRUE(h.RunUntil([&] { return Name() == "Budi,  A,  B"; }, 2000));
    // The player joins in on an "ALL" page: one of its names is drawn.
    ASSERT_FALSE(log.empty());
    // Watch was not called in this test, so the log holds player entries alone and its last one is
    // the animation drawn for this page.
    EXPECT_TRUE(log.back() == "player Agree" || log.back() == "player Talking") << log.back();
}

TEST_F(PresenterFixture, PlayerNameIsShownAsWritten) {
    dm->PlayerName = "<b>Bu</b>";
    auto conv = Conv({Node("a", "[NPC]Halo <PLAYER_NAME>!\n[PLAYER]Hai")});
    dm->Show(&key1, conv);
    // The prefix is tested first because back() must not be called on an empty string, which is
    // what the text may be before typing starts. The newline is the last character of the first
    // page.
    ASSERT_TRUE(h.RunUntil([&] { return Text().rfind("Halo", 0) == 0 && Text().back() == '\n'; }, 100));
    EXPECT_EQ(dm->DialogueText->PlainText(), dm->DialogueText->text);  // no style tags read
    // The search begins after the opening <, so it says nothing about how that one character is
    // written.
    EXPECT_NE(dm->DialogueText->PlainText().find("b>Bu"), std::string::npos);
}

}  // namespace

TEST_F(PresenterFixture, AShowingStartedAsTheLastOneEndsIsShownInFull) {
    // A renter's answer opened from the end action, or the next story talk opened from the
    // closed callback: the closing showing ends alone, and the new one runs to its own close.
    for (bool fromEndAction : {true, false}) {
        SCOPED_TRACE(fromEndAction ? "from the end action" : "from the closed callback");
        log.clear();
        Dialogue first = Node("a", "[NPC]Harganya tidak bisa turun lagi.");
        first.EndAction = "NEGO_TWICE_DECLINED";
        auto firstConv = Conv({first});
        auto answer = Conv({Node("b", "[NPC]Baiklah, saya pikir-pikir dulu.")});
        std::shared_ptr<ConversationShowInfo> next;
        auto openAnswer = [&] {
            next = dm->Show(&key2, answer);
            next->OnEndAnimation([this] { log.push_back("answer typed"); }).OnClosed([this] {
                log.push_back(std::string("answer closed ") + (dm->HasConversation() ? "shown" : "hidden"));
            });
        };
        auto info = dm->Show(&key1, firstConv);
        // In the first round the answer is opened while the old panel is still up, in the second
        // after it has been hidden. In both, what remains of the old showing's close must leave
        // the new one alone.
        if (fromEndAction) info->OnAction([&](const std::string&) { openAnswer(); });
        else info->OnClosed(openAnswer);
        ASSERT_TRUE(h.RunUntil([&] { return next != nullptr; }, 3000));
        h.Step();
        EXPECT_TRUE(dm->HasConversation()) << "the answer is on the panel";
        EXPECT_EQ(dm->CurrentShowing(), next);
        ASSERT_TRUE(h.RunUntil([&] { return !log.empty() && log.back().rfind("answer closed", 0) == 0; }, 3000));
        EXPECT_EQ(Text(), "Baiklah, saya pikir-pikir dulu.");
        std::vector<std::string> answerLog;
        // The log also holds player entries, from the listener in SetUp, so the answer's own lines
        // are picked out by prefix. Comparing the whole list then catches a callback raised twice.
        for (const auto& l : log)
            if (l.rfind("answer", 0) == 0) answerLog.push_back(l);
        EXPECT_EQ(answerLog, (std::vector<std::string>{"answer typed", "answer closed hidden"}));
        EXPECT_FALSE(dm->HasConversation());
    }
}
