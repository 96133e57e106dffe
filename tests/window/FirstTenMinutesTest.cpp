// A new player's first minutes in the real window, driven only through the window's own
// event queue (mouse clicks at the widgets' places on screen, keys held and released): pick
// the language, close the welcome panel, free the cursor, build room A2 from the HUD, walk in
// through the gate to the counter, take a tenant with a short stay, and see the rent paid at
// its end. The whole run must fit in ten minutes of play; a picture of each step is kept
// (GRIYA_SCREENSHOT_DIR). Needs a display (CTest runs it under Xvfb).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenu.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPath.h"
#include "engine/window/Screenshot.h"
#include "engine/window/WindowApp.h"
#include "site/kost/KamarKost.h"
#include "state/currency/Money.h"
#include "state/interaction/InteractionManager.h"
#include "state/menus/OtherMenu.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/npc/Tenant.h"
#include "tests/state/StateFixture.h"
#include "tests/window/WindowShot.h"
#include "world/clock/DayNightSystem.h"
#include "world/player/FirstPersonController.h"
#include "world/player/PlayerController.h"

namespace griya::test {
namespace {

using Solvane::UI::MenuManager;

engine::GameObject* Shown(const std::string& path) {
    engine::GameObject* go = engine::ui::UiPath::Find(path, nullptr);
    return go && go->activeInHierarchy() ? go : nullptr;
}

PopupMenu* PopupTitled(const std::string& title) {
    for (auto* p : engine::Runtime::Current().FindObjectsOfType<PopupMenu>())
        if (p->gameObject().activeInHierarchy() && p->TitleText && p->TitleText->text == title) return p;
    return nullptr;
}

// What a player does with the mouse and keyboard, as events the window reads at the next
// frame's start.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void ClickAt(engine::GameObject& widget) {
    engine::Vec2 pointer = engine::ui::RectTransform::WorldRectOf(widget).center();
    if (auto* c = widget.GetComponentInParent<engine::ui::Canvas>())
        pointer = engine::ui::EventSystem::PointerOf(c->rootCanvas(), pointer);
    const int x = static_cast<int>(pointer.x);
    const int y = engine::Input::screenHeight() - static_cast<int>(pointer.y);  // SDL counts from the top
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b{};
        b.type = type;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = x;
        b.button.y = y;
        Push(b);
    }
}

void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    Push(e);
}

void Tap(SDL_Scancode code) {
    Key(code, true);
    Key(code, false);
}

// One step of the script: when `ready` holds, the frame is kept as a picture, and at the
// next frame `act` does what the player does next; it answers false to wait for the same
// step again (something else came up first).
struct Step {
    std::string picture;
    std::function<bool()> ready;
    std::function<bool()> act;
};

TEST(FirstTenMinutes, ANewPlayerBuildsARoomTakesATenantAndIsPaidTheRent) {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    StateFixture f;
    f.BootIntoGameScene(false);  // a first game: the language choice opens it
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* player = PlayerController::Main();
    auto* im = Wiskara::Interaction::InteractionManager::Main();
    ASSERT_TRUE(loket && player && im);
    auto roomA2 = [&]() -> KamarKost* {
        for (auto* k : rt.FindObjectsOfType<KamarKost>(true))
            if (k->Address == "A2") return k;
        return nullptr;
    };
    ASSERT_NE(roomA2(), nullptr);
    auto menuShown = [] { return MenuManager::Main()->HasMenuShowed(); };
    auto cursorFree = [] {
        auto& in = engine::Input::Current();
        return !in.cursorLocked() && in.cursorVisible();
    };
    auto* updateLog = rt.FindObjectOfType<OtherMenu>(true);
    const std::string picker = "Canvas/Settings/SelectLanguage/Panel";
    const std::string plot = "Canvas/KavlingMenu/Panel/";
    const std::string counter = "Canvas/LoketMenu/Panel/";

    const float dt = 1.0f / 10.0f;  // game time per frame; ten minutes are 6000 frames
    const int kTenMinutes = static_cast<int>(600.0f / dt);
    size_t at = 0;  // the step the script is at
    KamarKost* rented = nullptr;
    int64_t paidBefore = 0;
    int rentPrice = 0;
    int declined = 0;
    int frameNow = 0;
    bool walking = false;
    std::vector<Step> steps = {
        {"01-pilih-bahasa", [&] { return Shown(picker + "/Confirm") != nullptr; },
         [&] {
             ClickAt(*Shown(picker + "/Confirm"));
             return true;
         }},
        {"02-bahasa", [&] { return PopupTitled("Bahasa") != nullptr; },
         [&] {
             ClickAt(PopupTitled("Bahasa")->CloseButton->gameObject());
             return true;
         }},
        {"03-selamat-datang", [&] { return Shown("Canvas/WelcomeMenu/Panel/Close") != nullptr; },
         [&] {
             ClickAt(*Shown("Canvas/WelcomeMenu/Panel/Close"));
             return true;
         }},
        // The news of this version may come up; then in play the mouse looks around and O
        // frees it for the HUD, as the key legend says.
        {"04-bermain", [&] { return !menuShown() || (updateLog && updateLog->Active); },
         [&] {
             if (updateLog && updateLog->Active) {
                 ClickAt(updateLog->CloseButton->gameObject());
                 return false;
             }
             Tap(SDL_SCANCODE_O);
             return true;
         }},
        {"05-kursor-bebas", [&] { return cursorFree() && Shown("Canvas/SiteHud/A"); },
         [&] {
             ClickAt(*Shown("Canvas/SiteHud/A"));
             return true;
         }},
        {"06-kavling-a", [&] { return Shown(plot + "Grid/Slot1/Build") != nullptr; },
         [&] {
             ClickAt(*Shown(plot + "Grid/Slot1"));
             return true;
         }},
        {"07-bangun-kosan", [&] { return PopupTitled("Bangun Kosan") != nullptr; },
         [&] {
             ClickAt(PopupTitled("Bangun Kosan")->Button1->gameObject());
             return true;
         }},
        {"08-kamar-a2", [&] { return roomA2()->Unlocked && Shown(plot + "Close"); },
         [&] {
             ClickAt(*Shown(plot + "Close"));
             return true;
         }},
        // Back in play; from outside the gate, on the counter's line, the player walks in to
        // its window.
        {"09-kembali-bermain", [&] { return !menuShown(); },
         [&] {
             const engine::Vec3 start = loket->transform().position() + engine::Vec3(0.0f, 0.1f, -5.0f);
             player->Snap(start, engine::math::LookRotation(engine::Vec3(0, 0, 1)));
             player->FPController->NormalizeRotation(10.0f);
             Key(SDL_SCANCODE_W, true);
             walking = true;
             return true;
         }},
        {"10-loket",
         [&] {
             if (walking && im->lastInteractObject.get() == static_cast<Wiskara::Interaction::IInteractable*>(loket)) {
                 Key(SDL_SCANCODE_W, false);  // standing at the window, waiting for someone
                 walking = false;
             }
             if (Shown(counter + "Close")) return true;
             return im->lastInteractObject.get() == static_cast<Wiskara::Interaction::IInteractable*>(loket) &&
                    loket->tenant && !menuShown();
         },
         [&] {
             if (Shown(counter + "Close")) {  // the counter after a refusal: close it and wait
                 ClickAt(*Shown(counter + "Close"));
                 return false;
             }
             Tap(SDL_SCANCODE_E);
             return true;
         }},
        // A stay that ends within the ten minutes is taken (an hour of the clock is its day's
        // length over 24 of play at most); a longer one is declined and the next is asked.
        {"11-penyewa", [&] { return Shown(counter + "Terima") != nullptr; },
         [&] {
             Tenant* t = loket->tenant.get();
             const DayNightSystem& clock = *DayNightSystem::Main();
             const float secondsPerHour =
                 clock.OneDayDuration / 24.0f * std::max({1.0f, clock.NightSpeedMultiplier, clock.NoonSpeedMultiplier});
             // The run keeps to a few minutes of the machine's time: a stay of up to ten
             // hours, and only one that ends within the ten minutes of play.
             const float left = 600.0f - static_cast<float>(frameNow) * dt - 20.0f;
             const float stayHours = t ? t->startRentTime * 24.0f : 1e9f;
             if (stayHours <= 10.5f && stayHours * secondsPerHour <= left) {
                 std::fprintf(stderr, "taking a stay of %.0f hours\n", static_cast<double>(stayHours));
                 paidBefore = Money::Main().Balance();
                 ClickAt(*Shown(counter + "Terima"));
                 return true;
             }
             ++declined;
             ClickAt(*Shown(counter + "Tolak"));
             --at;  // back to the window for the next one
             return false;
         }},
        {"12-diterima",
         [&] {
             for (auto* k : rt.FindObjectsOfType<KamarKost>())
                 if (k->Occupied && k->Rent) {
                     rented = k;
                     rentPrice = k->Rent->RentPrice;
                 }
             return rented && Shown(counter + "Close");
         },
         [&] {
             ClickAt(*Shown(counter + "Close"));
             return true;
         }},
        {"13-sewa-dibayar", [&] { return rented && Money::Main().Balance() >= paidBefore + rentPrice; },
         [] { return true; }},
    };

    bool pictureDue = false, actDue = false;
    int doneAt = -1;
    std::vector<std::string> kept;
    engine::WindowOptions o;
    o.window.width = 1280;
    o.window.height = 720;
    o.window.vsync = false;
    o.window.resizable = false;
    o.audio = false;
    o.fixedDeltaTime = dt;
    o.frames = kTenMinutes;
    if (const char* frames = std::getenv("GRIYA_FIRST_MINUTES_FRAMES")) o.frames = std::atoi(frames);
    o.beforeFrame = [&](engine::Runtime&, int frame) {
        frameNow = frame;
        if (frame % 500 == 0) std::fprintf(stderr, "%.0f s of play\n", static_cast<double>(frame) * dt);
        if (actDue) {
            actDue = false;
            if (steps[at].act()) ++at;
            if (at == steps.size()) doneAt = frame;
            return;
        }
        if (at < steps.size() && steps[at].ready()) pictureDue = true;
    };
    // Pictures are drawn when a step is reached; between them one frame in ten is drawn, so
    // ten minutes of play take a few minutes of the machine's time.
    o.drawFrame = [&](int frame) { return pictureDue || frame % 10 == 0; };
    o.afterFrame = [&](engine::Runtime&, int frame) {
        if (!pictureDue) return;
        pictureDue = false;
        std::string error;
        std::string name =
            steps[at].picture +
            (declined && steps[at].picture == "11-penyewa" ? "-" + std::to_string(declined) : std::string());
        const std::string path = OutputPath("first-minutes-" + name + ".png");
        EXPECT_TRUE(engine::WritePng(engine::ReadFramebuffer(1280, 720), path, &error)) << error;
        kept.push_back(name);
        if (auto* clock = DayNightSystem::Main())
            std::fprintf(stderr, "%s at %.1f s of play, %02d:%02d\n", name.c_str(), static_cast<double>(frame) * dt,
                         static_cast<int>(clock->CurrentHour), static_cast<int>(clock->CurrentHour * 60.0f) % 60);
        actDue = true;
    };
    o.shouldStop = [&] { return doneAt >= 0; };
    ASSERT_EQ(engine::RunWindowed(f.h.runtime(), o), engine::kWindowOk);
    auto openMenus = [&] {
        std::string names;
        for (auto* m : rt.FindObjectsOfType<Solvane::UI::MenuController>())
            if (m->Active) names += " " + m->gameObject().name;
        for (auto* p : rt.FindObjectsOfType<PopupMenu>())
            if (p->gameObject().activeInHierarchy()) names += " popup:" + (p->TitleText ? p->TitleText->text : "");
        return names;
    };
    ASSERT_EQ(at, steps.size()) << openMenus() << " stuck before "
                                << (at < steps.size() ? steps[at].picture : "the end")
                                << " after ten minutes of play (a menu shown: " << menuShown()
                                << ", cursor free: " << cursorFree() << ")";
    EXPECT_LT(doneAt, kTenMinutes);
    EXPECT_EQ(Money::Main().Balance(), paidBefore + rentPrice) << "the rent of the room taken is paid once";
    EXPECT_GE(kept.size(), 13u);
    RecordProperty("PlayedSeconds", std::to_string(static_cast<int>(static_cast<float>(doneAt) * dt)));
}

}  // namespace
}  // namespace griya::test
