// What a new player meets in the first minutes of the gameplay scene: the cursor is free
// under every menu and captured only in play (O switches it), the counter is offered from
// its front with a tenant queued, one position for both views with the map marker on the
// body in use, the third-person camera kept in front of walls, and a world with edges
// where a vehicle left anywhere stays.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/MenuController.h"
#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenu.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "state/interaction/InteractionManager.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/npc/Tenant.h"
#include "tests/state/storage/StorageFixture.h"
#include "world/map/MapMarker.h"
#include "world/player/FirstPersonController.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"
#include "world/player/ThirdPersonController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarProfile.h"

namespace griya::test {
namespace {

using Solvane::UI::MenuController;
using Solvane::UI::MenuManager;

// The menu protocol's entry points, reached from a test as a menu's own entry points reach
// them.
struct MenuProtocol : MenuController {
    static void Show(MenuController& m) { (m.*(&MenuProtocol::ShowMenu))(nullptr, nullptr); }
    static void Hide(MenuController& m) { (m.*(&MenuProtocol::HideMenu))(nullptr, nullptr); }
};

bool CursorFree() {
    auto& in = engine::Input::Current();
    return !in.cursorLocked() && in.cursorVisible();
}

std::string PathOf(const engine::Transform& t) {
    return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name : t.gameObject().name;
}

void Tap(StateFixture& f, engine::Key key) {
    engine::Input::Current().QueueKey(key, true);
    engine::Input::Current().QueueKey(key, false);
    f.h.Step(2);
}

TEST(FirstMinutes, TheCursorIsFreeUnderEveryMenuAndCapturedOnlyInPlay) {
    GameScene g;  // a first game: the language choice is the first thing shown
    g.f.h.Step(2);
    auto* mm = MenuManager::Main();
    auto* player = PlayerController::Main();
    ASSERT_TRUE(mm && player);
    ASSERT_TRUE(mm->HasMenuShowed()) << "the language choice is up";
    EXPECT_TRUE(CursorFree()) << "its buttons can be clicked";
    auto& rt = engine::Runtime::Current();
    for (auto* m : rt.FindObjectsOfType<MenuController>())
        if (m->Active) MenuProtocol::Hide(*m);
    ASSERT_FALSE(mm->HasMenuShowed());
    EXPECT_FALSE(CursorFree()) << "in play the cursor looks around";
    EXPECT_TRUE(player->FPController->CanMove);

    // Every menu of the scene, listed or not, frees the cursor and stops the player.
    int menus = 0;
    for (auto* m : rt.FindObjectsOfType<MenuController>(true)) {
        const std::string what = PathOf(m->transform());
        MenuProtocol::Show(*m);
        EXPECT_TRUE(CursorFree()) << what;
        EXPECT_FALSE(player->FPController->CanMove) << what;
        MenuProtocol::Hide(*m);
        EXPECT_FALSE(CursorFree()) << what << " closed";
        EXPECT_TRUE(player->FPController->CanMove) << what << " closed";
        ++menus;
    }
    EXPECT_GE(menus, 20);

    // A popup over play frees it too, and closing it captures it again.
    PopupMenu* popup = MenuManager::Popup(Solvane::UI::PopupMenuType::Text, "Judul", "Isi");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(CursorFree());
    popup->Close(true);
    EXPECT_FALSE(CursorFree());

    // O switches between clicking the HUD and looking around; under a menu it does nothing.
    Tap(g.f, engine::Key::O);
    EXPECT_TRUE(CursorFree());
    Tap(g.f, engine::Key::O);
    EXPECT_FALSE(CursorFree());
    auto* any = rt.FindObjectOfType<MenuController>(true);
    MenuProtocol::Show(*any);
    Tap(g.f, engine::Key::O);
    EXPECT_TRUE(CursorFree()) << "a menu keeps the cursor free";
    MenuProtocol::Hide(*any);
    EXPECT_FALSE(CursorFree());
}

TEST(FirstMinutes, WalkingFromTheGateToTheCounterWithATenantQueuedOffersLoket) {
    GameScene g(false);
    g.f.h.Step(1);
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* player = PlayerController::Main();
    ASSERT_TRUE(loket && player);
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return loket->tenant; }, 120.0f, 0.05f)) << "a tenant queues";
    auto* im = Wiskara::Interaction::InteractionManager::Main();
    ASSERT_NE(im, nullptr);

    // Outside the gate, on the counter's line, looking at its window; then walk up to it.
    const engine::Vec3 counter = loket->transform().position();
    const engine::Vec3 start = counter + engine::Vec3(0.0f, 0.1f, -5.0f);
    player->Snap(start, engine::math::LookRotation(engine::Vec3(0, 0, 1)));
    player->FPController->NormalizeRotation(10.0f);
    g.f.h.RunSeconds(0.3f);
    // Walk until the counter is offered: that must happen in front of the queue, not in it.
    bool offered = false;
    float offeredAt = 0.0f;
    auto& input = engine::Input::Current();
    input.QueueKey(engine::Key::W, true);
    for (int i = 0; i < 80 && !offered; ++i) {
        g.f.h.RunSeconds(0.05f);
        offered = im->lastInteractObject.get() == static_cast<Wiskara::Interaction::IInteractable*>(loket);
        offeredAt = player->transform().position().z - counter.z;
    }
    input.QueueKey(engine::Key::W, false);
    g.f.h.RunSeconds(0.5f);
    ASSERT_TRUE(offered) << "offered at the end "
                         << (im->lastInteractObject ? im->lastInteractObject->InteractLabel() : std::string("nothing"));
    EXPECT_LT(offeredAt, -0.8f) << "offered before the player reaches the queue's place";
    EXPECT_TRUE(loket->tenant) << "the tenant still waits at the window";
    EXPECT_EQ(im->lastInteractObject.get(), static_cast<Wiskara::Interaction::IInteractable*>(loket))
        << "standing in front of the window, the counter stays offered";
    im->OnInteract();
    g.f.h.RunSeconds(0.2f);
    auto* menu = rt.FindObjectOfType<LoketMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Active) << "the interact button opens the counter menu";
    EXPECT_TRUE(CursorFree()) << "and its buttons can be clicked";
    menu->Close();
    EXPECT_EQ(loket->InteractLabel(), "Loket");
}

TEST(FirstMinutes, BothViewsShareOnePositionAndTheMapMarkerFollowsTheBodyInUse) {
    GameScene g(false);
    g.f.h.Step(1);
    auto* player = PlayerController::Main();
    ASSERT_NE(player, nullptr);
    auto& input = engine::Input::Current();
    auto walk = [&](float seconds) {
        input.QueueKey(engine::Key::W, true);
        g.f.h.RunSeconds(seconds);
        input.QueueKey(engine::Key::W, false);
        g.f.h.RunSeconds(0.3f);
    };
    auto flat = [](engine::Vec3 v) { return engine::Vec2(v.x, v.z); };
    const engine::Vec3 spawn = player->ActiveBody()->position();
    walk(1.5f);
    const engine::Vec3 walked = player->ActiveBody()->position();
    ASSERT_GT(glm::length(flat(walked - spawn)), 2.0f) << "the first-person body walked";

    Tap(g.f, engine::Key::V);
    ASSERT_FALSE(player->IsFirstPerson);
    EXPECT_LT(glm::length(flat(player->ActiveBody()->position() - walked)), 0.2f)
        << "third person starts where first person was";
    walk(1.5f);
    const engine::Vec3 walkedThird = player->ActiveBody()->position();
    ASSERT_GT(glm::length(flat(walkedThird - walked)), 2.0f) << "the third-person body walked";
    EXPECT_LT(glm::length(flat(player->FirstPersonBody->position() - walkedThird)), 0.2f)
        << "the hidden body went along";

    // The map markers put the player where the third-person body is, not at the spawn.
    auto& rt = engine::Runtime::Current();
    int markers = 0;
    for (auto* m : rt.FindObjectsOfType<PlayerMarker>()) {  // the minimap's (the map menu is closed)
        if (!m->GetMap()) continue;
        ++markers;
        EXPECT_EQ(m->Target.get(), player->ActiveBody());
        const engine::Vec3 at = player->ActiveBody()->position();
        const engine::Vec2 expected((at.x + m->GetMap()->WorldOffset().x) * m->GetMap()->WorldScale().x,
                                    (at.z + m->GetMap()->WorldOffset().y) * m->GetMap()->WorldScale().y);
        EXPECT_LT(glm::length(m->MapPosition() - expected), 1.0f) << "on the map where the player is";
    }
    EXPECT_GE(markers, 1);

    Tap(g.f, engine::Key::V);
    Tap(g.f, engine::Key::V);  // the far camera, then first person again
    ASSERT_TRUE(player->IsFirstPerson);
    g.f.h.RunSeconds(0.3f);
    EXPECT_LT(glm::length(flat(player->ActiveBody()->position() - walkedThird)), 0.3f)
        << "back in first person where the third-person body stood";
}

TEST(FirstMinutes, TheThirdPersonCameraStaysInFrontOfTheWallBehindThePlayer) {
    GameScene g(false);
    g.f.h.Step(1);
    auto* player = PlayerController::Main();
    ASSERT_TRUE(player && player->TPController);
    // In the middle of the landlord's house, facing the door: the near camera's place, 4.4 m
    // behind, is past the back wall.
    engine::GameObject* house = engine::GameObject::Find("RumahPakKos");
    ASSERT_NE(house, nullptr);
    const engine::Vec3 centre = house->transform().position();
    player->Snap(centre + engine::Vec3(0, 0.1f, 0), engine::math::LookRotation(engine::Vec3(0, 0, 1)));
    player->SwitchPOV(false);
    g.f.h.RunSeconds(0.5f);
    engine::GameObject* cam = player->TPController->Cameras.at(static_cast<size_t>(player->CamIdx)).get();
    ASSERT_TRUE(cam && cam->activeInHierarchy());
    const engine::Vec3 at = cam->transform().position();
    EXPECT_GT(at.z, centre.z - 2.9f) << "in front of the back wall's inner face";
    EXPECT_LT(at.y, centre.y + 3.0f) << "under the roof";

    // Out in the open the camera goes back to its place.
    player->Snap(engine::Vec3(0, 0.2f, 40.0f), engine::math::LookRotation(engine::Vec3(0, 0, 1)));
    g.f.h.RunSeconds(0.5f);
    const engine::Vec3 target = player->TPController->CameraTarget->position();
    EXPECT_GT(glm::length(cam->transform().position() - target), 4.0f) << "the full distance behind the player";
}

TEST(FirstMinutes, TheWorldHasEdgesAndAVehicleLeftAnywhereStays) {
    GameScene g(false);
    g.f.h.Step(1);
    auto* player = PlayerController::Main();
    auto* cars = CarControlManager::Main();
    ASSERT_TRUE(player && cars && cars->CurrentCar);
    auto& input = engine::Input::Current();

    // Walking at the grass's edge: the player stays on the ground.
    player->Snap(engine::Vec3(200.0f, 0.2f, 40.0f), engine::math::LookRotation(engine::Vec3(1, 0, 0)));
    g.f.h.RunSeconds(0.3f);
    input.QueueKey(engine::Key::W, true);
    g.f.h.RunSeconds(6.0f);
    input.QueueKey(engine::Key::W, false);
    g.f.h.RunSeconds(0.5f);
    EXPECT_LT(player->transform().position().x, 210.0f);
    EXPECT_GT(player->transform().position().y, -0.5f) << "still on the ground";
    EXPECT_TRUE(player->FPController->Grounded);

    // Riding toward the edge: the vehicle is stopped there, and where it is left it stays.
    CarProfile& car = *cars->CurrentCar;
    player->Snap(engine::Vec3(-190.0f, 0.2f, -20.0f), engine::math::LookRotation(engine::Vec3(-1, 0, 0)));
    car.Body().SetPositionAndRotation(engine::Vec3(-190.0f, 0.3f, -20.0f),
                                      engine::math::LookRotation(engine::Vec3(-1, 0, 0)));
    engine::Physics::SyncTransforms();
    g.f.h.RunSeconds(0.5f);
    cars->Ride();
    ASSERT_TRUE(player->Riding);
    car.Input->move = {0.0f, 1.0f};
    g.f.h.RunSeconds(12.0f);
    car.Input->move = {0.0f, 0.0f};
    g.f.h.RunSeconds(3.0f);
    const engine::Vec3 stopped = car.Body().position();
    EXPECT_GT(stopped.x, -210.0f) << "the edge stops the vehicle";
    EXPECT_GT(stopped.y, -0.5f) << "on the ground";
    EXPECT_LT(stopped.x, -195.0f) << "it drove toward the edge";
    cars->Leave();
    ASSERT_FALSE(player->Riding);
    g.f.h.RunSeconds(1.0f);
    const engine::Vec3 left = car.Body().position();
    EXPECT_LT(glm::length(left - stopped), 1.0f) << "getting off leaves it where it stood";
    g.f.h.RunSeconds(5.0f);
    EXPECT_LT(glm::length(car.Body().position() - left), 0.3f) << "the vehicle stays where it was left";
    EXPECT_TRUE(car.Body().gameObject().activeInHierarchy());
    EXPECT_LT(glm::length(player->ActiveBody()->position() - left), 4.0f) << "the player got off beside it";
}

TEST(FirstMinutes, SomeoneWalkingThroughWherePlayerStandsGoesAroundThem) {
    GameScene g(false);
    g.f.h.Step(1);
    auto* player = PlayerController::Main();
    ASSERT_NE(player, nullptr);
    // Out in the open, the player stands on the line between a walker and where it goes.
    const engine::Vec3 stand(0.0f, 0.2f, 40.0f);
    player->Snap(stand, engine::math::LookRotation(engine::Vec3(1, 0, 0)));
    g.f.h.RunSeconds(0.3f);
    const engine::Vec3 body = player->ActiveBody()->position();
    engine::NavMeshHit from, to;
    ASSERT_TRUE(engine::NavMesh::SamplePosition(body + engine::Vec3(0, 0, -7), from, 1.0f));
    ASSERT_TRUE(engine::NavMesh::SamplePosition(body + engine::Vec3(0, 0, 7), to, 1.0f));

    // A walker as the tenants are made: the crowd's own avoidance is what keeps it clear.
    auto& walker = *engine::NewGameObject("Pejalan");
    walker.transform().SetPosition(from.position);
    auto& agent = walker.AddComponent<engine::NavMeshAgent>();
    agent.speed = 2.0f;
    agent.radius = 0.3f;
    agent.stoppingDistance = 0.2f;
    g.f.h.Step(1);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(to.position));
    float closest = 100.0f;
    const bool arrived = g.f.h.RunUntilGameTime(
        [&] {
            engine::Vec3 d = walker.transform().position() - player->ActiveBody()->position();
            d.y = 0;
            closest = std::min(closest, glm::length(d));
            return agent.hasPath() && !agent.pathPending() && agent.remainingDistance() < 0.3f;
        },
        20.0f, 0.05f);
    EXPECT_TRUE(arrived) << "the walker gets past";
    EXPECT_GT(closest, 0.3f + 0.3f - 0.15f) << "and never walks into the player's body";
}

TEST(FirstMinutes, TheCounterBoothIsSolidToThePlayerAndToWalkers) {
    GameScene g(false);
    g.f.h.Step(1);
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* player = PlayerController::Main();
    ASSERT_TRUE(loket && player);
    const engine::Transform& at = loket->transform();
    auto local = [&](engine::Vec3 world) { return at.InverseTransformPoint(world); };

    // The booth's solid body comes with its look (every counter skin carries one). Walking at
    // the window from the front stops at the booth's face.
    player->Snap(at.TransformPoint(engine::Vec3(0.8f, 0.1f, -1.0f)), engine::math::LookRotation(at.forward()));
    player->FPController->NormalizeRotation(10.0f);
    g.f.h.RunSeconds(0.3f);
    auto& input = engine::Input::Current();
    input.QueueKey(engine::Key::W, true);
    g.f.h.RunSeconds(3.0f);
    input.QueueKey(engine::Key::W, false);
    g.f.h.RunSeconds(0.3f);
    EXPECT_LT(local(player->transform().position()).z, 1.3f) << "the player stays outside the booth";

    // Someone going from one side of the booth to the other walks around it.
    engine::NavMeshHit from, to;
    ASSERT_TRUE(engine::NavMesh::SamplePosition(at.TransformPoint(engine::Vec3(-3.0f, 0, 2.45f)), from, 1.0f));
    ASSERT_TRUE(engine::NavMesh::SamplePosition(at.TransformPoint(engine::Vec3(3.0f, 0, 2.45f)), to, 1.0f));
    player->Snap(engine::Vec3(0.0f, 0.2f, 40.0f), engine::math::LookRotation(engine::Vec3(1, 0, 0)));
    auto& walker = *engine::NewGameObject("Pejalan");
    walker.transform().SetPosition(from.position);
    auto& agent = walker.AddComponent<engine::NavMeshAgent>();
    agent.speed = 2.0f;
    agent.radius = 0.3f;
    g.f.h.Step(1);
    ASSERT_TRUE(agent.SetDestination(to.position));
    bool inside = false;
    const bool arrived = g.f.h.RunUntilGameTime(
        [&] {
            const engine::Vec3 p = local(walker.transform().position());
            inside = inside || (std::abs(p.x) < 1.4f && p.z > 1.5f && p.z < 3.2f);
            return p.x > 2.2f;  // beyond the booth's far side (someone may stand at the goal itself)
        },
        20.0f, 0.05f);
    EXPECT_TRUE(arrived) << "it got past the booth";
    EXPECT_FALSE(inside) << "nobody walks through the booth";
}

}  // namespace
}  // namespace griya::test
