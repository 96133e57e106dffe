// The main chain played headless by a scripted new player: the language choice, the opening
// cutscene and the welcome panel, then every mission from the first talk with Pak Darto to the
// market's first renter, with a restart in the middle of a mission conversation. The player
// talks to the characters, cleans, builds, fits, upgrades, buys and hires through the same
// objects and registered actions the game's buttons use; the tenant at the counter and the
// stall's buyer are stood in for by the counter's and the stall's own event keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cutscenes/CutsceneManager.h"
#include "core/data/GameData.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "core/ui/PopupMenu.h"
#include "market/app/MarketActions.h"
#include "market/app/PasarManagerApp.h"
#include "market/building/PasarBuilding.h"
#include "market/renter/KiosRenterSpawner.h"
#include "market/renter/KostRenter.h"
#include "market/tablet/Tablet.h"
#include "site/data/KavlingData.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/rubbish/InteractableRubbish.h"
#include "state/actions/Actions.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/GameEvent.h"
#include "state/data/OtherData.h"
#include "state/menus/OtherMenu.h"
#include "state/menus/WelcomeMenu.h"
#include "state/storage/Inventory.h"
#include "story/npc/QuestNPC.h"
#include "tests/state/StateFixture.h"
#include "tests/story/ReadConversation.h"
#include "tests/support/UiDriver.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using Solvane::Data::GameEvent;
using Solvane::Data::OtherData;
using Solvane::Gameplay::Cutscenes::CutsceneManager;
using Solvane::Gameplay::Dialogue::DialogueManager;
using Solvane::Gameplay::Missions::MissionManager;

struct Game {
    explicit Game(bool firstGame, std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        if (kept) f.KeepStore(kept);
        f.BootIntoGameScene(!firstGame);
        tracker = Instance::Get<MissionManager>();
    }
    QuestNPC* Npc(const std::string& name) {
        auto* t = engine::GameObject::Find("Story")->transform().Find(name);
        return t ? t->gameObject().GetComponent<QuestNPC>() : nullptr;
    }
    bool Current(const std::string& key) {
        auto* r = tracker->FindCurrent(key);
        return r && r->Progress < tracker->GetInfo(key)->TargetEventCount;
    }
    bool Done(const std::string& key) {
        auto* r = tracker->FindCurrent(key);
        return r && r->Progress >= tracker->GetInfo(key)->TargetEventCount;
    }
    // Walks up to the character once he stands at his spot, talks and picks the choices in order.
    ::testing::AssertionResult Talk(const std::string& name, std::vector<int> picks = {}) {
        QuestNPC* npc = Npc(name);
        if (!npc) return ::testing::AssertionFailure() << "no character " << name;
        if (!f.h.RunUntilGameTime([&] { return npc->Interactable(); }, 30.0f))
            return ::testing::AssertionFailure() << name << " never arrives";
        npc->Interact();
        return ReadConversation(f.h, picks) << " (with " << name << ")";
    }
    ::testing::AssertionResult Run(const std::string& action) {
        const engine::Status s = griya::state::RunEncoded(action);
        if (!s) return ::testing::AssertionFailure() << action << ": " << s.message();
        return ::testing::AssertionSuccess();
    }
    // Five frames for a conversation's completion, and a little more for the walks.
    void Settle() { f.h.Step(8); }

    StateFixture f;
    MissionManager* tracker = nullptr;
};

int Rooms(KavlingManager& site, const std::string& block) {
    for (auto& plot : site.Kavlings)
        if (plot && plot->Block == block) return plot->UnlockedCount;
    return -1;
}

TEST(StoryChain, ANewPlayerPlaysFromTheOpeningToTheMarketsFirstRenter) {
    std::shared_ptr<engine::data::MemoryStore> store;
    int64_t balanceAtRestart = 0;
    {
        Game g(true);
        store = g.f.store;
        auto& other = *Instance::Get<OtherData>();

        // The language choice, then the opening cutscene, then the welcome panel.
        ASSERT_TRUE(ClickPath("Canvas/Settings/SelectLanguage/Panel/Confirm"));
        g.f.h.Step();
        PopupMenu* language = nullptr;
        for (auto* p : engine::Runtime::Current().FindObjectsOfType<PopupMenu>())
            if (p->TitleText && p->TitleText->text == "Bahasa") language = p;
        ASSERT_NE(language, nullptr);
        language->CloseButton->onClick.Invoke();
        g.f.h.Step(2);
        auto* cutscenes = Instance::Get<CutsceneManager>();
        EXPECT_TRUE(cutscenes->Showing()) << "the opening cutscene plays";
        EXPECT_FALSE(IsShownPath("Canvas/WelcomeMenu/Panel"));
        EXPECT_TRUE(other.LastPlayedVersion.empty()) << "a first open does not compare the version";
        ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return !cutscenes->Showing(); }, 30.0f));
        g.f.h.Step(3);
        EXPECT_TRUE(IsShownPath("Canvas/WelcomeMenu/Panel")) << "then the welcome panel";
        EXPECT_FALSE(other.FirstOpen);
        ASSERT_TRUE(ClickPath("Canvas/WelcomeMenu/Panel/Close"));
        g.f.h.Step(3);
        EXPECT_EQ(other.LastPlayedVersion, WelcomeMenu::AppVersion());
        auto* updateLog = Instance::Get<OtherMenu>();
        EXPECT_TRUE(updateLog->Active) << "the welcome panel leads to what is new";
        updateLog->Close();
        g.f.h.Step(2);

        // Pak Darto waits at the gate.
        ASSERT_TRUE(g.Current("ST_Sambutan"));
        EXPECT_TRUE(g.Npc("Darto")->HasQuest);
        const int64_t start = Money::Main().Balance();
        ASSERT_TRUE(g.Talk("Darto", {0}));
        g.Settle();
        EXPECT_TRUE(g.Done("ST_Sambutan"));
        EXPECT_EQ(Money::Main().Balance(), start + 50000);
        EXPECT_FALSE(g.Npc("Darto")->HasQuest);

        // The yard: three pieces of rubbish.
        ASSERT_TRUE(g.Current("ST_Halaman")) << "a piece the cleaner took early does not finish it";
        for (int cleaned = 0; cleaned < 3; ++cleaned) {
            InteractableRubbish* piece = nullptr;
            for (auto* r : engine::Runtime::Current().FindObjectsOfType<InteractableRubbish>())
                if (r->Interactable()) piece = r;
            if (!piece) {
                GameEvent::Count("Trash_Cleaned");  // no rubbish left lying: the yard's own key
                continue;
            }
            piece->Interact();
            g.f.h.RunSeconds(3.5f);
        }
        EXPECT_TRUE(g.Done("ST_Halaman"));

        // A new room on plot A.
        KavlingManager* site = KavlingManager::Main();
        ASSERT_TRUE(g.Current("ST_Kamar"));
        const int builtBefore = Rooms(*site, "A");
        ASSERT_TRUE(g.Run("BuildRoom {\"Block\":\"A\",\"Room\":" + std::to_string(builtBefore) + "}"));
        g.f.h.Step(2);
        EXPECT_TRUE(g.Done("ST_Kamar"));

        // Pak Darto's present: the talk is left half-way, and the game closed.
        ASSERT_TRUE(g.Current("ST_Kasur"));
        QuestNPC* darto = g.Npc("Darto");
        ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return darto->Interactable(); }, 30.0f));
        darto->Interact();
        g.f.h.RunSeconds(0.5f);
        Instance::Get<DialogueManager>()->End(darto);
        EXPECT_EQ(g.tracker->GetMissionData("ST_Kasur"), std::vector<std::string>{"DialoguePlayed"});
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Lipat"), 0);
        balanceAtRestart = Money::Main().Balance();
        Solvane::Data::GameData::SaveAll();
    }

    Game g(false, store);
    EXPECT_EQ(Money::Main().Balance(), balanceAtRestart) << "nothing granted twice";
    ASSERT_TRUE(g.Current("ST_Kasur")) << "the mission is current again";
    QuestNPC* darto = g.Npc("Darto");
    EXPECT_TRUE(darto->HasQuest) << "and staged again";
    ASSERT_TRUE(g.Talk("Darto"));
    g.Settle();
    EXPECT_TRUE(g.Done("ST_Kasur"));
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Lipat"), 1);

    // The bed goes into the new room.
    KavlingManager* site = KavlingManager::Main();
    ASSERT_TRUE(g.Current("ST_Perabot"));
    const int newRoom = Rooms(*site, "A") - 1;
    ASSERT_TRUE(g.Run("FitFurniture {\"Block\":\"A\",\"Room\":" + std::to_string(newRoom) + ",\"Key\":\"Bed_Lipat\"}"));
    g.f.h.Step(2);
    EXPECT_TRUE(g.Done("ST_Perabot"));

    // A side mission pays on the way.
    ASSERT_TRUE(g.Current("SS_BuSri"));
    const int64_t beforeSri = Money::Main().Balance();
    ASSERT_TRUE(g.Talk("Sri", {0}));
    g.Settle();
    EXPECT_TRUE(g.Done("SS_BuSri"));
    EXPECT_EQ(Money::Main().Balance(), beforeSri + 25000);

    // The first tenant (the counter's accept button counts this key).
    ASSERT_TRUE(g.Current("ST_Penyewa"));
    GameEvent::Count("Tenant_Accept");
    EXPECT_TRUE(g.Done("ST_Penyewa"));

    // A day passes.
    ASSERT_TRUE(g.Current("ST_Hari"));
    DayNightSystem* clock = DayNightSystem::Main();
    for (int night = 0; night < 3 && !g.Done("ST_Hari"); ++night) {
        const int today = clock->CurrentDay;
        clock->CurrentHour = 23.99f;
        ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return clock->CurrentDay > today; }, 30.0f));
        g.f.h.Step(2);
    }
    EXPECT_TRUE(g.Done("ST_Hari")) << "day " << clock->CurrentDay;
    EXPECT_GE(clock->CurrentDay, 2);

    // A buyer served at the stall (the stall counts this key when a plate is served).
    ASSERT_TRUE(g.Current("ST_Warung"));
    EXPECT_TRUE(g.tracker->FindCurrent("SS_Sampah")) << "another side mission came with the day";
    GameEvent::Count("Food_Serve");
    EXPECT_TRUE(g.Done("ST_Warung"));

    // Room A1 goes up a level.
    ASSERT_TRUE(g.Current("ST_Upgrade"));
    ASSERT_TRUE(g.Run("UpgradeRoom {\"Block\":\"A\",\"Room\":0}"));
    g.f.h.Step(2);
    EXPECT_TRUE(g.Done("ST_Upgrade"));

    // A second plot, once the rent of the days spent saving up has come in.
    ASSERT_TRUE(g.Current("ST_Kavling"));
    const int64_t plotPrice = site->KavlingPrice(*site->Kavlings[1]);
    if (Money::Main().Balance() < plotPrice) griya::state::EarnMoney(plotPrice - Money::Main().Balance());
    ASSERT_TRUE(g.Run("BuyPlot {\"Block\":\"B\"}"));
    g.f.h.Step(2);
    EXPECT_TRUE(g.Done("ST_Kavling"));
    EXPECT_EQ(GameEvent::Get("Kavling_Unlock"), 1);

    // Mas Joko is hired for the stall through the registered hire.
    ASSERT_TRUE(g.Current("ST_Penjaga"));
    auto* vacancy = engine::GameObject::Find("Story")->transform().Find("Papan_Lowongan");
    EXPECT_FALSE(vacancy->gameObject().activeSelf()) << "his sign is down while he waits";
    ASSERT_TRUE(g.Talk("Joko", {0}));
    g.Settle();
    EXPECT_TRUE(g.Done("ST_Penjaga"));
    EXPECT_TRUE(Instance::Get<KavlingData>()->Warung[0].PenjagaWarungUnlocked);
    EXPECT_EQ(GameEvent::Get("Keeper_Hire"), 1);
    EXPECT_TRUE(vacancy->gameObject().activeSelf());

    // Pak Darto sends the player to the market and opens the garden.
    ASSERT_TRUE(g.Current("ST_Pasar"));
    const int64_t beforeMarket = Money::Main().Balance();
    ASSERT_TRUE(g.Talk("Darto"));
    g.Settle();
    EXPECT_TRUE(g.Done("ST_Pasar"));
    EXPECT_EQ(Money::Main().Balance(), beforeMarket + 100000);
    EXPECT_EQ(Instance::Get<OtherData>()->UnlockedFeatures, std::vector<std::string>{"Garden"});
    EXPECT_TRUE(engine::GameObject::Find("Story")->transform().Find("Papan_Taman")->gameObject().activeSelf());

    // A kiosk, and its first renter placed from the tablet.
    ASSERT_TRUE(g.Current("ST_Kios"));
    // The player buys the kiosk on the tablet's market app.
    auto* tablet = engine::Runtime::Current().FindObjectOfType<Tablet>(true);
    auto* app = engine::Runtime::Current().FindObjectOfType<PasarManagerApp>(true);
    ASSERT_TRUE(tablet && app);
    tablet->Open();
    tablet->OpenApp(app);
    g.f.h.Step(2);
    PasarBuilding* market = Instance::Get<PasarBuilding>();
    int kiosk = 0;
    while (kiosk < 12 && !market->CanUnlockKios(0, kiosk)) ++kiosk;
    ASSERT_LT(kiosk, 12) << "a kiosk the player can open";
    OpenKiosk open;
    open.Floor = 0;
    open.Room = kiosk;
    if (Money::Main().Balance() < open.Price()) griya::state::EarnMoney(open.Price() - Money::Main().Balance());
    ASSERT_TRUE(g.Run(griya::state::Encode(open)));
    g.f.h.Step(2);
    EXPECT_TRUE(g.Done("ST_Kios"));
    tablet->Close();
    g.f.h.Step(2);
    ASSERT_TRUE(g.Current("ST_PenyewaKios"));
    auto* spawner = engine::Runtime::Current().FindObjectOfType<KiosRenterSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    KostRenter* renter = spawner->Spawn();
    ASSERT_NE(renter, nullptr);
    renter->TargetRentPrice = renter->LowRentPrice;
    renter->DialogueAction("START_RENT");
    EXPECT_FALSE(g.f.h.LogContains("no market app")) << "the market's app";
    EXPECT_FALSE(g.f.h.LogContains("no market building or brand"));
    EXPECT_TRUE(app->Locked) << "the tablet waits for the player to pick the kiosk";
    app->OnRoomSlotClicked(0, kiosk);
    g.f.h.Step(8);
    EXPECT_EQ(GameEvent::Get("Accept_Rent"), 1);
    EXPECT_TRUE(g.Done("ST_PenyewaKios")) << "the chain's last mission";
}

}  // namespace
}  // namespace griya::test
