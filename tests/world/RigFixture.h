/*
 * Extends the booted world with what a player test needs and keeps pointers to the parts a test
 * drives. The ground and menus are set up before the player is instantiated, and frames are
 * stepped before the player is looked up. Tests then open or close the menu, queue keys and read
 * the two controllers and bodies through the helpers.
 */
#pragma once
// A loaded game with flat ground, the scene's menu manager with one test menu, and the
// player rig built from its prefab, started.
#include "core/ui/MenuController.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "state/menus/GameMenuManager.h"
#include "tests/world/WorldFixture.h"
#include "world/player/FirstPersonController.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"
#include "world/player/ThirdPersonController.h"

namespace griya::test {

class RigFixture : public WorldFixture {
public:
    RigFixture() {
        // Has to come before the prefab lookup below, which reads from this root.
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* ground = engine::NewGameObject("Ground");
        ground->layer = engine::LayerMask::NameToLayer("Ground");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0. It reaches from
        // -200 to 200 in x and z.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>().size = {400, 1, 400};
        auto* menus = engine::NewGameObject("Menus");
        menu = &engine::NewGameObject("TestMenu", &menus->transform())->AddComponent<Solvane::UI::MenuController>();
        manager = &menus->AddComponent<Solvane::UI::GameMenuManager>();
        // The menu is listed by hand, inside the same batch that creates it and its manager.
        manager->Menus.push_back(menu);
        rt.EndBatch();
        playerRoot = engine::content::Instantiate(engine::content::Prefab::Find("Player"));
        EXPECT_NE(playerRoot, nullptr);
        f.h.Step(2);
        player = PlayerController::Main();
    }

    void ShowMenu() {
        // The flag changes before the manager is told, so a handler that reads Active sees the new
        // state. Closing keeps the same order.
        menu->Active = true;
        manager->OnMenuShowed(menu);
    }
    void CloseMenu() {
        menu->Active = false;
        manager->OnMenuClosed(menu);
    }
    void Key(engine::Key k, bool down) { engine::Input::Current().QueueKey(k, down); }
    // These four accessors dereference the player and its references unchecked, so they need a rig
    // that was built and started.
    FirstPersonController& FP() { return *player->FPController; }
    ThirdPersonController& TP() { return *player->TPController; }
    engine::Transform& FPBody() { return *player->FirstPersonBody; }
    engine::Transform& TPBody() { return *player->ThirdPersonBody; }

    // Plain pointers to objects the runtime holds; the fixture never deletes them.
    Solvane::UI::MenuController* menu = nullptr;
    Solvane::UI::GameMenuManager* manager = nullptr;
    engine::GameObject* playerRoot = nullptr;
    PlayerController* player = nullptr;
};

}  // namespace griya::test
