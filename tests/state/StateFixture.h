#pragma once
// A fresh game per test (a fresh Runtime, so nothing of an earlier game is left): a memory
// store, the platform doubles, and helpers to make the bootstrap the way scene 0 does.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/data/MemoryStore.h"
#include "engine/platform/FakeSavedGames.h"
#include "engine/platform/Platform.h"
#include "state/data/GameEvent.h"
#include "state/data/OtherData.h"
#include "state/menus/WelcomeMenu.h"
#include "state/session/SplashScreenUI.h"
#include "state/startup/GameInit.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/RunMode.h"
#include "tests/support/Harness.h"

namespace griya::test {

class StateFixture {
public:
    explicit StateFixture(state::RunMode mode = state::RunMode::Development) {
        state::GameRun::mode = mode;
        store = std::make_shared<engine::data::MemoryStore>();
        GameInit::Store() = store;
        engine::platform::Platform p;
        p.savedGames = games = std::make_shared<engine::platform::FakeSavedGames>();
        p.signIn = signIn = std::make_shared<engine::platform::FakeSignIn>();
        p.app.deviceId = "0123456789ABCDEF0123456789ABCDEF";
        engine::platform::Platform::Install(p);
    }

    // The bootstrap object with its cloud-save component and a splash, made in one batch as
    // a scene load makes them.
    GameInit& Boot() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* splashObject = engine::NewGameObject("Splash");
        splash = &splashObject->AddComponent<SplashScreenUI>();
        auto* boot = engine::NewGameObject("GameInit");
        auto& gpg = boot->AddComponent<GooglePlayData>();
        init = &boot->AddComponent<GameInit>();
        init->SplashScreen = splash;
        init->GPGData = &gpg;
        rt.EndBatch();
        return *init;
    }

    // A restart: the next boot reads the store an earlier game wrote.
    void KeepStore(std::shared_ptr<engine::data::MemoryStore> kept) {
        store = kept;
        GameInit::Store() = std::move(kept);
    }

    // The game booted into the gameplay scene built from the content. `returning`: a game
    // played before on this version, which opens without the language choice and the update
    // log over everything; `prepare` runs
    // on the loaded records before the scene is built; `settle` frames run after it.
    void BootIntoGameScene(bool returning, const std::function<void()>& prepare = {}, int settle = 3) {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        Boot();
        h.Step(1);
        if (returning) {
            // Played before, on this version: no first open and nothing new to show.
            auto* other = Instance::Get<Solvane::Data::OtherData>();
            other->FirstOpen = false;
            other->LastPlayedVersion = WelcomeMenu::AppVersion();
        }
        if (prepare) prepare();
        std::string error;
        EXPECT_TRUE(engine::content::BuildScene("Game", error)) << error;
        // The scene is built here in place of the splash's own load, which would otherwise
        // ask for the gameplay scene again (an error) once its loading time ran out.
        if (auto* loading = engine::Runtime::Current().FindObjectOfType<SplashScreenUI>(true))
            loading->Completed = true;
        h.Step(settle);
    }

    Harness h;
    std::shared_ptr<engine::data::MemoryStore> store;
    std::shared_ptr<engine::platform::FakeSavedGames> games;
    std::shared_ptr<engine::platform::FakeSignIn> signIn;
    SplashScreenUI* splash = nullptr;
    GameInit* init = nullptr;
};

}  // namespace griya::test
