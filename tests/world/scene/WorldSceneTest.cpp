// The gameplay scene's world as a player meets it: one clock feeding the HUD, the player rig
// standing on the ground and found by the characters, the settings' rain switch and the
// menu manager's touch controls bound to the rig's parts, every door kind placed, and the
// bed in the landlord's house offered by the probe and sleeping to the next day.
#include <gtest/gtest.h>

#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "state/hud/DayTimeUI.h"
#include "state/interaction/InteractionManager.h"
#include "state/npc/NPC.h"
#include "state/settings/SettingsMenu.h"
#include "tests/state/storage/StorageFixture.h"
#include "world/clock/Bed.h"
#include "world/clock/DayNightSystem.h"
#include "world/clock/Rain.h"
#include "world/doors/Door.h"
#include "world/doors/PintuKost.h"
#include "world/doors/PintuToilet.h"
#include "world/player/FirstPersonController.h"
#include "world/player/PlayerController.h"
#include "world/probe/PlayerInteractionController.h"

namespace griya::test {
namespace {

TEST(WorldScene, TheWorldIsWiredToTheGameStateServices) {
    GameScene g;
    auto& rt = engine::Runtime::Current();
    auto* clock = DayNightSystem::Main();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(DayTimeUI::GetHourlyTime);
    EXPECT_EQ(DayTimeUI::GetHourlyTime(), clock->GetHourlyTime());
    auto* player = PlayerController::Main();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(NPC::FindPlayer);
    EXPECT_EQ(NPC::FindPlayer(), &player->transform());
    g.f.h.RunSeconds(1.0f);
    EXPECT_TRUE(player->FPController->Grounded) << "the player stands on the sidewalk";
    auto* settings = Instance::Get<SettingsMenu>();
    ASSERT_TRUE(settings->RainFX);
    EXPECT_NE(settings->RainFX->GetComponent<Rain>(), nullptr);
    auto* mm = Solvane::UI::MenuManager::Main();
    ASSERT_TRUE(mm->MobileControlMenu);
    EXPECT_EQ(mm->MobileControlMenu->name, "Controls");
    EXPECT_FALSE(mm->MobileControlMenu->activeSelf()) << "desktop: keys and mouse, no touch controls";
    EXPECT_FALSE(rt.FindObjectsOfType<PintuKost>().empty());
    EXPECT_FALSE(rt.FindObjectsOfType<PintuToilet>().empty());
    size_t plainDoors = 0;
    for (auto* d : rt.FindObjectsOfType<Door>()) plainDoors += dynamic_cast<PintuKost*>(d) == nullptr;
    EXPECT_GE(plainDoors, 1u);
    EXPECT_FALSE(g.f.h.LogContains("no clip")) << "every world sound is in the sound table";
}

TEST(WorldScene, WalkingUpToTheHouseOpensItsDoorAndLetsThePlayerIn) {
    GameScene g(false);  // no language choice standing over the walk
    auto* player = PlayerController::Main();
    Door* front = nullptr;
    for (auto* d : engine::Runtime::Current().FindObjectsOfType<Door>())
        if (!dynamic_cast<PintuKost*>(d) && d->transform().parent() && d->transform().parent()->gameObject().name == "RumahPakKos")
            front = d;
    ASSERT_NE(front, nullptr);
    std::vector<bool> states;
    front->OnStateChanged.Add([&](bool open) { states.push_back(open); });
    const engine::Vec3 door = front->transform().position();
    // Outside, facing the door, then walk in.
    player->Snap(door + engine::Vec3(0, 0.1f, 4.0f), engine::math::LookRotation(engine::Vec3(0, 0, -1)));
    g.f.h.RunSeconds(0.5f);
    engine::Input::Current().QueueKey(engine::Key::W, true);
    g.f.h.RunSeconds(2.0f);
    engine::Input::Current().QueueKey(engine::Key::W, false);
    g.f.h.RunSeconds(0.2f);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.front()) << "the door opened as the player walked up";
    EXPECT_LT(player->transform().position().z, door.z - 1.0f) << "and the player is inside";
}

TEST(WorldScene, TheBedInTheHouseIsOfferedAndSleepsToTheNextDay) {
    GameScene g(false);  // no language choice standing over the probe
    auto* player = PlayerController::Main();
    auto* bed = engine::Runtime::Current().FindObjectOfType<Bed>();
    ASSERT_NE(bed, nullptr);
    // Stand beside the bed, looking at it.
    const engine::Vec3 at = bed->transform().position() + engine::Vec3(1.4f, 0, 0);
    player->Snap(at, engine::math::LookRotation(engine::Vec3(-1, 0, 0)));
    player->FPController->NormalizeRotation(35.0f);
    g.f.h.RunSeconds(1.2f);
    auto* im = Wiskara::Interaction::InteractionManager::Main();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->lastInteractObject, static_cast<Wiskara::Interaction::IInteractable*>(bed));
    const int day = DayNightSystem::Main()->CurrentDay;
    im->OnInteract();
    g.f.h.RunSeconds(19.0f);
    EXPECT_EQ(DayNightSystem::Main()->CurrentDay, day + 1);
    EXPECT_TRUE(player->Rig()->activeSelf()) << "up again beside the bed";
}

}  // namespace
}  // namespace griya::test
