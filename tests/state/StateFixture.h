#pragma once
// A fresh game per test (a fresh Runtime, so nothing of an earlier game is left): a memory
// store, the platform doubles, and helpers to make the bootstrap the way scene 0 does.
#include <memory>

#include "core/core/Instance.h"
#include "engine/data/MemoryStore.h"
#include "engine/platform/FakeSavedGames.h"
#include "engine/platform/Platform.h"
#include "state/data/GameEvent.h"
#include "state/session/SplashScreenUI.h"
#include "state/startup/GameInit.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/RunMode.h"
#include "tests/support/Harness.h"

namespace griya::test {

class StateFixture {
public:
    explicit StateFixture(state::RunMode mode = state::RunMode::Development) {
        state::Run::mode = mode;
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

    Harness h;
    std::shared_ptr<engine::data::MemoryStore> store;
    std::shared_ptr<engine::platform::FakeSavedGames> games;
    std::shared_ptr<engine::platform::FakeSignIn> signIn;
    SplashScreenUI* splash = nullptr;
    GameInit* init = nullptr;
};

}  // namespace griya::test
