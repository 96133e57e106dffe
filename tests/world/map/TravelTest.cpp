// Trips between the maps: a portal's zone offers the trip to the player on foot or riding,
// taking it leaves the arrival side and the riding state on the board and changes scene; the
// small maps build from the content and lead back, the player arriving riding at the side of
// the gameplay scene that the trip came from.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Text.h"
#include "state/interaction/InteractionManager.h"
#include "state/session/Session.h"
#include "state/session/TransitionUI.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/map/MapMarker.h"
#include "world/map/MapMenu.h"
#include "world/map/MiniMap.h"
#include "world/map/PlayerSpawnPosition.h"
#include "world/player/PlayerController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarInteractor.h"
#include "world/vehicle/CarPortal.h"
#include "world/vehicle/CarProfile.h"

namespace griya::test {
namespace {

using engine::Vec3;
using Wiskara::Interaction::InteractionManager;

// Takes the first live portal whose MapName equals the wanted scene name, or null when the loaded
// scene has none. The pointer belongs to that scene, so look the portal up again after a trip
// instead of keeping it.
CarPortal* PortalTo(const std::string& map) {
    for (auto* p : engine::Runtime::Current().FindObjectsOfType<CarPortal>())
        if (p->MapName == map) return p;
    return nullptr;
}

// Asks for the active body at the time of the call, so the answer follows a change of body. It
// needs a loaded scene with a player, since nothing here handles a null one.
Vec3 PlayerAt() {
    auto* player = PlayerController::Main();
    return player->ActiveBody()->position();
}

// Puts the player (or the vehicle he rides) at a point, as driving there would.
void MoveTo(Vec3 at) {
    auto* player = PlayerController::Main();
    // While he rides, the vehicle's body is what has to move, and it is set half a unit above the
    // point. On foot the respawn also resets his rotation to a fixed one.
    if (player->Riding) CarControlManager::Main()->CurrentCar->Body().SetPosition(at + Vec3(0, 0.5f, 0));
    else player->Respawn(at, engine::Quat(1, 0, 0, 0));
}

// Calls the interactor of the current car directly, so no offer has to be standing first. Callers
// run three frames before they rely on Riding.
void Ride() {
    auto* cars = CarControlManager::Main();
    cars->CurrentCar->Interactor->Interact();  // "Naik"
}

// The whole game from scene 0, through the splash into the gameplay scene.
struct Trip {
    // The content root is set before the scene loader is installed and Boot is loaded. EXPECT is
    // used because a fatal gtest assertion cannot return from a constructor; after a failure the
    // rest of the body still runs.
    Trip() {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        EXPECT_TRUE(engine::content::InstallSceneLoader(g.h.runtime()));
        EXPECT_TRUE(g.h.runtime().Scenes().LoadSceneNow("Boot"));
        // 3600 frames, six times the default limit, because the splash has to run out before the
        // gameplay scene appears.
        EXPECT_TRUE(ArriveIn("Game", 60 * 60));
    }
    // Arrival needs two things at once: the named scene is active and the transition is no longer
    // loading a map. The name alone could match while the transition is still at work.
    bool ArriveIn(const std::string& scene, int frames = 600) {
        auto& rt = g.h.runtime();
        bool ok = g.h.RunUntil(
            [&] {
                // Looked up again on each poll, since the scene changes during the wait. A missing
                // transition counts as finished.
                auto* fade = Instance::Find<TransitionUI>();
                return rt.Scenes().GetActiveScene().name == scene && (!fade || !fade->LoadingMap);
            },
            frames);
        // These frames run after a timeout as well; the result reports just whether the wait
        // succeeded.
        g.h.Step(6);  // arrival: the spawn point two frames in, the ride four
        return ok;
    }
    // Rides or walks under the portal's arch and takes the trip with the interact button.
    bool TakeTrip(CarPortal* portal, const std::string& to) {
        // A null portal fails the trip, so callers can pass the result of PortalTo without
        // checking it.
        if (!portal) return false;
        // The target is 1.3 below the portal's origin. For a rider MoveTo adds 0.5, which puts the
        // vehicle's body 0.8 below it.
        MoveTo(portal->transform().position() + Vec3(0.0f, -1.3f, 0.0f));
        g.h.Step(3);
        // OnInteract names no portal, so the offer is checked first; otherwise the button might
        // serve something else and the trip would fail for an unclear reason.
        if (!InteractionManager::Main()->IsOffered(portal)) return false;
        InteractionManager::Main()->OnInteract();
        return ArriveIn(to);
    }
    Session& Board() { return *Instance::Get<Session>(); }
    // Declared last but still built before the constructor's body runs, which is why that body can
    // already use it.
    StateFixture g;
};

TEST(Travel, ThePortalZoneOffersTheTripAndTakingItLeavesTheArrivalOnTheBoard) {
    struct Case {
        const char* what;
        bool riding;
        const char* arrival;
        int side;  // -1 no message, 0 village, 1 city
    } cases[] = {
        {"on foot, no arrival side", false, "", -1},
        {"riding, to the city side", true, "Kota", 1},
        {"on foot, to the village side", false, "Kampung", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A whole new game for each case, so the riding state of one case does not carry into the
        // next.
        Trip t;
        auto* portal = PortalTo("Kota");
        ASSERT_NE(portal, nullptr) << "the gameplay scene has the trip to the city";
        EXPECT_EQ(portal->InteractLabel(), "Kota");
        // Replaces the arrival side set by the content, so the case alone decides which message
        // the trip leaves.
        portal->Arrival = c.arrival;
        // Clears an arrival message left from earlier; without this the case with no side could
        // find one that its own trip did not send.
        t.Board().TryRemove(PlayerSpawnPosition::kMessage);
        if (c.riding) {
            Ride();
            t.g.h.Step(3);
            ASSERT_TRUE(PlayerController::Main()->Riding);
        }
        auto* im = InteractionManager::Main();
        EXPECT_FALSE(im->IsOffered(portal)) << "away from the arch";
        // Off centre by 2 and 3 units, to show that the zone has an extent and is not just the
        // point under the arch.
        MoveTo(portal->transform().position() + Vec3(2.0f, -1.3f, 3.0f));
        t.g.h.Step(3);
        EXPECT_TRUE(im->IsOffered(portal)) << "inside the zone";
        MoveTo(portal->transform().position() + Vec3(-20.0f, -1.3f, 0.0f));
        t.g.h.Step(3);
        EXPECT_FALSE(im->IsOffered(portal)) << "withdrawn on leaving the zone";

        MoveTo(portal->transform().position() + Vec3(0.0f, -1.3f, 0.0f));
        t.g.h.Step(3);
        int loads = 0;
        // The counter catches a trip that is started twice by a single press.
        portal->OnLoadMap.Add([&] { ++loads; });
        im->OnInteract();  // the interact button
        ASSERT_TRUE(t.ArriveIn("Kota"));
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(t.Board().HasMessage(PlayerSpawnPosition::kMessage), c.side >= 0);
        if (c.side >= 0) {
            // The fallback is the opposite of the expected value, so a message without a readable
            // bool fails. For side 1 the fallback is false against an expected true; for side 0 it
            // is true against false.
            EXPECT_EQ(t.Board().GetMessageAs<bool>(PlayerSpawnPosition::kMessage).value_or(c.side != 1), c.side == 1);
        }
        // The ride message is taken by the city's vehicle as it arrives.
        EXPECT_FALSE(t.Board().HasMessage(CarControlManager::kRideMessage));
        EXPECT_EQ(PlayerController::Main()->Riding, c.riding);
    }
}

TEST(Travel, ToTheCityAndBackRidingArrivesAtTheCityEndOfTheMainRoad) {
    Trip t;
    Ride();
    t.g.h.Step(3);
    ASSERT_TRUE(t.TakeTrip(PortalTo("Kota"), "Kota"));

    // In the city: riding, the vehicle under the player, the trip home behind him.
    auto* cars = CarControlManager::Main();
    // Fetched after the scene change, because the manager seen before the trip belonged to the
    // gameplay scene.
    ASSERT_TRUE(cars && cars->Active && PlayerController::Main()->Riding);
    EXPECT_TRUE(PlayerController::Main()->VehicleInputs() != nullptr);
    auto* home = PortalTo("Game");
    ASSERT_NE(home, nullptr) << "the city leads back";
    EXPECT_EQ(home->InteractLabel(), "Pulang ke Kost");
    EXPECT_FALSE(InteractionManager::Main()->IsOffered(home)) << "he arrives outside the zone";

    ASSERT_TRUE(t.TakeTrip(home, "Game"));

    auto* player = PlayerController::Main();
    ASSERT_TRUE(player && player->Riding) << "he comes back riding";
    // The expected arrival point is the child of TravelSpawn named after the scene he came from,
    // here Kota.
    const Vec3 city = engine::GameObject::Find("TravelSpawn")->transform().Find("Kota")->position();
    // A copy, not a reference: it keeps the arrival place for the distance check after he gets
    // off. Height is left out of the two comparisons below.
    const Vec3 bike = CarControlManager::Main()->CurrentCar->Body().position();
    EXPECT_NEAR(bike.x, city.x, 1.5f);
    EXPECT_NEAR(bike.z, city.z, 1.5f);
    EXPECT_FALSE(InteractionManager::Main()->IsOffered(PortalTo("Kota"))) << "not dropped back into the zone";

    // Getting off in the gameplay scene works as before the trip.
    InteractionManager::Main()->OnInteract();  // "Turun"
    t.g.h.Step(4);
    EXPECT_FALSE(player->Riding);
    // Measured from where the vehicle stood on arrival, so he must be put down near it and not at
    // some spawn point.
    EXPECT_LT(glm::length(PlayerAt() - bike), 4.0f);
}

TEST(Travel, TheVillageIsATripOfItsOwnBackToTheKost) {
    Trip t;
    ASSERT_TRUE(t.TakeTrip(PortalTo("Kampung"), "Kampung"));
    EXPECT_FALSE(PlayerController::Main()->Riding) << "he walked in";
    ASSERT_TRUE(CarControlManager::Main() && CarControlManager::Main()->CurrentCar) << "his vehicle waits beside him";

    // This searches the village's own portals, since the village is the loaded scene by now.
    ASSERT_TRUE(t.TakeTrip(PortalTo("Game"), "Game"));
    const Vec3 kost = engine::GameObject::Find("TravelSpawn")->transform().Find("Kampung")->position();
    // Tighter than the 1.5 units allowed for a rider, as he is placed on foot here.
    EXPECT_NEAR(PlayerAt().x, kost.x, 0.5f);
    EXPECT_NEAR(PlayerAt().z, kost.z, 0.5f);
}

TEST(Travel, TheCityAndTheVillageHaveAMapOfTheirOwnMarkingThePlayerTheVehicleAndTheWayHome) {
    struct Case {
        const char* scene;
        const char* title;
    } cases[] = {{"Kota", "Peta Kota"}, {"Kampung", "Peta Kampung"}};
    // One game serves both cases, so each pass has to end in the gameplay scene, where the next
    // pass looks for its portal.
    Trip t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(t.TakeTrip(PortalTo(c.scene), c.scene));
        auto* miniObject = engine::GameObject::Find("MiniMap");
        ASSERT_NE(miniObject, nullptr);
        MiniMap* mini = miniObject->GetComponent<MiniMap>();
        MapMenu* menu = MapMenu::Main();
        ASSERT_TRUE(mini && menu);
        ASSERT_TRUE(engine::ui::ClickPath("Canvas/MapUI/MiniMap"));
        EXPECT_TRUE(engine::ui::IsShownPath("Canvas/MapUI/MapMenu/Panel")) << "the minimap opens the full map";
        t.g.h.Step(2);
        engine::Transform* title = menu->Menu ? menu->Menu->transform().Find("Title") : nullptr;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->gameObject().GetComponent<engine::ui::Text>()->text, c.title);
        const engine::Transform* car = &CarControlManager::Main()->CurrentCar->Body();
        // The casts give both maps one element type for the list, so the same checks run on the
        // minimap and the full map.
        for (Map* map : {static_cast<Map*>(mini), static_cast<Map*>(menu)}) {
            const auto& markers = map == static_cast<Map*>(mini) ? mini->Markers : menu->Markers;
            std::vector<std::string> names;
            // An empty entry gets a placeholder name, so a gap shows in the comparison instead of
            // being dereferenced. The order matters too, because the checks below use the indices
            // 0, 1 and 2.
            for (const auto& m : markers) names.push_back(m ? m->gameObject().name : "(none)");
            EXPECT_EQ(names, (std::vector<std::string>{"PlayerMarker", "CarMarker", "GapuraPulangMarker"}));
            for (const auto& m : markers) {
                ASSERT_TRUE(m && m->Target) << m->gameObject().name;
                EXPECT_TRUE(m->Active && m->gameObject().activeInHierarchy()) << m->gameObject().name;
                const engine::Vec3 w = m->Target->position();
                // World x goes to map x and world z to map y, with the offset added before
                // scaling. With an offset of 10 and a scale of 2, a world x of 5 lands at 30.
                EXPECT_NEAR(m->MapPosition().x, (w.x + map->WorldOffset().x) * map->WorldScale().x, 1e-3f);
                EXPECT_NEAR(m->MapPosition().y, (w.z + map->WorldOffset().y) * map->WorldScale().y, 1e-3f);
            }
            EXPECT_EQ(markers[0]->Target->gameObject().name, "FirstPerson");
            // Compares addresses, so a different vehicle with the same name would not pass.
            EXPECT_EQ(markers[1]->Target.get(), car) << "the vehicle waiting beside him";
            EXPECT_EQ(markers[2]->Target->gameObject().name, "GapuraPulang");
            EXPECT_LT(glm::distance(markers[2]->Target->position(), PortalTo("Game")->transform().position()), 2.0f)
                << "the arch whose zone leads home";
        }
        ASSERT_TRUE(engine::ui::ClickPath("Canvas/MapUI/MapMenu/Panel/Close"));
        EXPECT_FALSE(engine::ui::IsShownPath("Canvas/MapUI/MapMenu/Panel"));
        // Leads back to the gameplay scene for the next case, which starts from a portal there.
        ASSERT_TRUE(t.TakeTrip(PortalTo("Game"), "Game"));
    }
}

}  // namespace
}  // namespace griya::test
