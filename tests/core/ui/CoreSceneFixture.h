/*
 * Base class for tests that drive the core UI: SetUp builds the scene, looks up the sound, menu
 * and toast objects and keeps pointers to them. The sample menu is opened and closed through the
 * manager, whose callbacks write S and C into controls. Tests then read that string, the cursor
 * state and the audio records. A derived class with its own SetUp must call this one first,
 * because the pointers are null until then.
 */
#pragma once
// The core library's test scene (content/scenes/core_test.json), loaded headless with its
// services started as the game's subclasses start them.
#include <gtest/gtest.h>

#include <string>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/ui/GameNotif.h"
#include "core/ui/Menu.h"
#include "core/ui/MenuManager.h"
#include "core/ui/ParticleBurst.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPath.h"
#include "tests/support/Harness.h"
#include "tests/support/UiDriver.h"

namespace griya::test {

class CoreScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before BuildScene, which is given a scene name and not a path.
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::content::BuildScene("core_test", error)) << error;
        sound = engine::GameObject::Find("Sound")->GetComponent<AudioManager>();
        sound->Init();
        sound->SetSoundVolume(1.0f);
        manager = h.runtime().FindObjectOfType<Solvane::UI::MenuManager>();
        ASSERT_NE(manager, nullptr);
        manager->Init();
        menu = engine::GameObject::Find("SampleMenu")->GetComponent<Solvane::UI::MenuController>();
        panel = menu->transform().Find("Panel")->gameObject().GetComponent<Solvane::UI::Menu>();
        toast = Instance::Get<Solvane::UI::GameNotif>();
        // Added after Init, so anything raised during the start would not appear in controls.
        manager->OnMenuShowedCallback.Add([this] { controls += "S"; });
        manager->OnMenuClosedCallback.Add([this] { controls += "C"; });
        h.Step();
    }

    // The menu protocol, as a game menu follows it.
    void ShowMenu() {
        menu->Active = true;
        manager->OnMenuShowed(menu);
        panel->gameObject().SetActive(true);
    }
    void CloseMenu() {
        // The flag goes down before the manager is told: the closed callback comes only when no
        // menu is shown any more, and this one must no longer count.
        menu->Active = false;
        panel->gameObject().SetActive(false);
        manager->OnMenuClosed(menu);
    }
    static bool CursorFree() {
        // Both conditions are needed: an unlocked cursor that is still hidden does not count as
        // free.
        auto& in = engine::Input::Current();
        return !in.cursorLocked() && in.cursorVisible();
    }
    static int Plays(const std::string& clip) { return engine::audio::AudioService::Current().CountPlays(clip); }

    // Declared first, so it is built before the other members and destroyed after them. The
    // pointers below own nothing.
    Harness h;
    AudioManager* sound = nullptr;
    Solvane::UI::MenuManager* manager = nullptr;
    Solvane::UI::MenuController* menu = nullptr;
    Solvane::UI::Menu* panel = nullptr;
    Solvane::UI::GameNotif* toast = nullptr;
    std::string controls;  // what the player controls were told: S shown, C closed
};

}  // namespace griya::test
