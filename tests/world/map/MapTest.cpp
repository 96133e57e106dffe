// The maps: markers projected from world poses (height dropped, heading clockwise), the
// marker kinds' visibility from their events, the minimap following the first active
// tracked marker, the full map opening at zoom 1 and easing, and the travel arrival point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "business/warung/PenjagaWarung.h"
#include "core/core/Instance.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/data/OtherData.h"
#include "state/session/Session.h"
#include "story/npc/QuestNPC.h"
#include "tests/state/StateFixture.h"
#include "tests/support/UiDriver.h"
#include "world/clock/DayNightSystem.h"
#include "world/map/MapMarker.h"
#include "world/map/MapMenu.h"
#include "world/map/MiniMap.h"
#include "world/map/PlayerSpawnPosition.h"
#include "world/player/PlayerController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarProfile.h"

namespace griya::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::ClickPath;
using engine::ui::IsShownPath;

// A map of the given scale and offset with one marker of kind T, built in one batch.
template <class T>
struct BareMap {
    // The map keeps its default scale and offset. The references are set inside the batch, so the
    // marker has its target, root and arrow, and the map its marker, before the next frame runs.
    BareMap() {
        f.Boot();
        f.h.Step(1);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* mapObject = engine::NewGameObject("Map");
        markerObject = engine::NewGameObject("Marker", &mapObject->transform());
        markerObject->AddComponent<engine::ui::RectTransform>();
        root = engine::NewGameObject("Root", &markerObject->transform());
        // The arrow is a separate object from Root because it alone is turned with the heading.
        arrow = engine::NewGameObject("Arrow", &markerObject->transform());
        target = engine::NewGameObject("Target");
        marker = &markerObject->AddComponent<T>();
        marker->Target = &target->transform();
        marker->Root = root;
        marker->RotationRoot = &arrow->transform();
        map = &mapObject->AddComponent<MapMenu>();
        map->Markers.emplace_back(marker);
        rt.EndBatch();
        f.h.Step(1);
    }
    StateFixture f;
    engine::GameObject* markerObject = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* target = nullptr;
    T* marker = nullptr;
    MapMenu* map = nullptr;
};

TEST(MapMarker, ProjectsTheGroundPositionAndTurnsClockwiseWithTheHeading) {
    BareMap<MapMarker> m;
    struct Case {
        const char* what;
        Vec3 position;
        float yaw;
        Vec2 drawn;
        Vec2 arrowPoints;  // where the arrow's tip (its up) points on the map
    } cases[] = {
        {"the world origin", {0, 3, 0}, 0, {5000, 5000}, {0, 1}},
        {"the far corner is the map origin", {-50, -2, -50}, 0, {0, 0}, {0, 1}},
        {"facing east (+x) points right", {1, 0, 2}, 90, {5100, 5200}, {1, 0}},
        {"facing south points down", {0, 0, 0}, 180, {5000, 5000}, {0, -1}},
        {"facing west points left", {0, 0, 0}, 270, {5000, 5000}, {-1, 0}},
    };
    // The expected points are (world + 50) x 100 on each axis: x 1 gives 5100, z 2 gives 5200, and
    // -50 gives 0. The heights 3 and -2 must leave no trace.
    for (const auto& c : cases) {
        m.target->transform().SetPosition(c.position);
        m.target->transform().SetRotation(engine::math::Euler(0.0f, c.yaw, 0.0f));
        m.f.h.Step(1);
        EXPECT_NEAR(m.marker->MapPosition().x, c.drawn.x, 1e-2f) << c.what;
        EXPECT_NEAR(m.marker->MapPosition().y, c.drawn.y, 1e-2f) << c.what;
        // Heading grows clockwise seen from above, while a positive turn about z is
        // counter-clockwise on the map, so a yaw of 90 has to become a turn of -90, which takes up
        // (0, 1) to right (1, 0).
        const Vec3 tip = m.arrow->transform().localRotation() * Vec3(0, 1, 0);
        EXPECT_NEAR(tip.x, c.arrowPoints.x, 1e-3f) << c.what;
        EXPECT_NEAR(tip.y, c.arrowPoints.y, 1e-3f) << c.what;
    }
    m.marker->ToggleActive(false);
    EXPECT_FALSE(m.root->activeSelf());
    EXPECT_FALSE(m.arrow->activeSelf());
    m.target->transform().SetPosition({10, 0, 10});
    m.f.h.Step(1);
    // The target moved to 10, which would be drawn at 6000; the marker keeps the 5000 of the last
    // case.
    EXPECT_NEAR(m.marker->MapPosition().x, 5000.0f, 1e-2f) << "an inactive marker stays";
}

TEST(MapMarker, AStoryCharacterShowsWhileActiveWithAQuestOrForcedOpen) {
    BareMap<NPCMarker> m;
    auto* npc = &m.target->AddComponent<QuestNPC>();
    // The marker was first enabled without a character, so setting this field alone connects
    // nothing; switching the object off and on does.
    m.marker->NPC = npc;
    m.markerObject->SetActive(false);
    m.markerObject->SetActive(true);  // enabling takes the subscriptions afresh
    EXPECT_FALSE(m.marker->Active) << "no quest";
    npc->ToggleHasQuest(true);
    EXPECT_TRUE(m.marker->Active);
    EXPECT_TRUE(m.root->activeSelf());
    m.target->SetActive(false);
    EXPECT_FALSE(m.marker->Active) << "the character's object is off";
    m.target->SetActive(true);
    EXPECT_TRUE(m.marker->Active);
    npc->ToggleHasQuest(false);
    EXPECT_FALSE(m.marker->Active);
    // Setting the flag raises no event, so the marker reads it when it is enabled again.
    m.marker->ForceOpenWhenNoQuest = true;
    m.markerObject->SetActive(false);
    m.markerObject->SetActive(true);
    EXPECT_TRUE(m.marker->Active) << "forced open without a quest";
    // One subscription per event, however often it was enabled.
    int updates = 0;
    npc->OnQuestStateChanged.Add([&](bool) { ++updates; });
    m.marker->ForceOpenWhenNoQuest = false;
    // The quest state is already false, yet the call still raises the event, and that is what
    // makes the marker notice the cleared flag.
    npc->ToggleHasQuest(false);
    EXPECT_FALSE(m.marker->Active);
    EXPECT_EQ(updates, 1);
}

// A stall keeper whose contract depends on two plain numbers, so a test can move the day without
// running the clock.
class Keeper : public PenjagaWarungNpc {
public:
    int today = 0;
    // The last contract day still counts: with an end of 3 he is under contract on day 3 and free
    // on day 4. An end of -1 means no contract from day 0 on.
    bool HasContract() const override { return EndContractDay >= today; }
    bool IsSelling() const override { return false; }
    void ChangeStateToStateJalan2() override {}
    int RemainingContractDays() const override { return std::max(0, EndContractDay - today); }
};

// The gameplay scene as a returning player sees it.
struct MapScene {
    // before is passed on to the boot, which lets a test prepare objects ahead of the scene's own.
    explicit MapScene(const std::function<void()>& before = nullptr) {
        f.BootIntoGameScene(true, before);
        mini = engine::GameObject::Find("MiniMap")->GetComponent<MiniMap>();
        menu = MapMenu::Main();
    }
    StateFixture f;
    MiniMap* mini = nullptr;
    MapMenu* menu = nullptr;
};

TEST(MapMarker, TheStallKeepersMarkerFollowsHisContractAndTheDays) {
    MapScene s;
    auto* keeperObject = engine::NewGameObject("Penjaga");
    auto* keeper = &keeperObject->AddComponent<Keeper>();
    // Set before the marker is enabled, so its first look at the keeper finds no contract.
    keeper->EndContractDay = -1;
    auto* markerObject = engine::NewGameObject("KeeperMarker");
    auto* marker = &markerObject->AddComponent<PenjagaWarungMarker>();
    marker->PenjagaWarung = keeper;
    // The keeper was assigned after the marker came to life, so it is enabled afresh to subscribe
    // to him.
    markerObject->SetActive(false);
    markerObject->SetActive(true);
    s.f.h.Step(1);
    EXPECT_TRUE(marker->Active) << "no contract: \"hire me\"";
    keeper->EndContractDay = 3;
    // Writing EndContractDay tells nobody, so the event is raised by hand, after the field holds
    // the new value.
    keeper->OnContractUpdated.Invoke(3);
    EXPECT_FALSE(marker->Active) << "hired";
    keeper->today = 4;  // the contract ran out overnight
    // The keeper's day is moved on first, because the marker asks him about his contract while
    // handling this event.
    DayNightSystem::Main()->OnDayChanged.Invoke(4);
    EXPECT_TRUE(marker->Active) << "a day that ends the contract shows him again";
}

TEST(MiniMap, CentresOnThePlayerAndOnTheVehicleWhileHeRides) {
    MapScene s;
    ASSERT_TRUE(s.mini && s.menu);
    // The order of the list is its priority: the player's marker is first, so the vehicle's is
    // followed just while the player's is inactive.
    auto* playerMarker = s.mini->TrackedMarkers[0].get();
    auto* carMarker = s.mini->TrackedMarkers[1].get();
    auto image = [&] { return s.mini->MapImage->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition; };
    s.f.h.Step(1);
    EXPECT_TRUE(playerMarker->Active);
    // The picture is shifted by the negative of the marker's position, which brings that point to
    // the centre: a marker at (5100, 5200) needs the image at (-5100, -5200).
    EXPECT_NEAR(image().x, -playerMarker->MapPosition().x, 1e-3f);
    EXPECT_NEAR(image().y, -playerMarker->MapPosition().y, 1e-3f);

    auto* manager = CarControlManager::Main();
    manager->Ride();
    s.f.h.Step(2);
    EXPECT_FALSE(playerMarker->Active) << "hidden while driving";
    EXPECT_EQ(carMarker->Target.get(), &manager->CurrentCar->Body());
    EXPECT_NEAR(image().x, -carMarker->MapPosition().x, 1e-3f) << "centred on the vehicle";
    manager->ChangeSkin(*manager->Find("Mobil_Kijang"));
    s.f.h.Step(1);
    // Body() is asked again here, after the change, so a marker still holding the earlier skin's
    // body would fail if the two differ.
    EXPECT_EQ(carMarker->Target.get(), &manager->CurrentCar->Body()) << "re-taken on a skin change";

    manager->Leave();
    s.f.h.Step(2);
    EXPECT_TRUE(playerMarker->Active);
}

// Where a new player has to go is on both maps: the counter, the bed in the landlord's
// house and the two trip arches each have a marker at their place; and no place name is
// drawn under a tile drawn after it.
TEST(MapMenu, TheCounterTheBedAndTheArchesAreMarkedAndNoNameIsUnderATile) {
    MapScene s;
    s.f.h.Step(2);
    struct Case {
        const char* what;
        const char* marker;
        const char* target;  // the world object it stands for
    };
    const Case cases[] = {
        {"the counter", "LoketMarker", "Loket"},
        {"the bed", "KasurMarker", "Bed"},
        {"the arch to the city", "GapuraKotaMarker", "GapuraKota"},
        {"the arch to the village", "GapuraKampungMarker", "GapuraKampung"},
    };
    s.menu->Show();  // its markers move while it is open
    s.f.h.Step(2);
    // Both maps are checked by the same code through their base Map, each against its own scale
    // and offset.
    for (Map* map : {static_cast<Map*>(s.mini), static_cast<Map*>(s.menu)}) {
        // Both branches are vectors of the same type, so this binds to the map's own list and
        // copies nothing.
        const std::vector<engine::Ref<MapMarker>>& markers =
            map == static_cast<Map*>(s.mini) ? s.mini->Markers : s.menu->Markers;
        for (const Case& c : cases) {
            MapMarker* found = nullptr;
            for (const auto& m : markers)
                if (m && m->gameObject().name == c.marker) found = m.get();
            ASSERT_NE(found, nullptr) << c.what;
            ASSERT_TRUE(found->Target) << c.what;
            // The position check below uses the marker's own target, so it could not notice a
            // marker tied to the wrong object; the name does.
            EXPECT_EQ(found->Target->gameObject().name, c.target) << c.what;
            EXPECT_TRUE(found->Active && found->gameObject().activeInHierarchy()) << c.what;
            // World x becomes map x and world z becomes map y. The offset is added before scaling:
            // with offset 50 and scale 100, z 2 lands at 5200.
            const Vec3 w = found->Target->position();
            const Vec2 expected((w.x + map->WorldOffset().x) * map->WorldScale().x,
                                (w.z + map->WorldOffset().y) * map->WorldScale().y);
            EXPECT_NEAR(found->MapPosition().x, expected.x, 1e-3f) << c.what;
            EXPECT_NEAR(found->MapPosition().y, expected.y, 1e-3f) << c.what;
        }
    }

    // Draw order is the tree's order: a text is covered by a tile (an image that is no
    // marker) drawn after it whose box overlaps the text's box.
    auto boxOf = [](engine::GameObject& go) { return engine::ui::RectTransform::WorldRectOf(go); };
    // Touching edges do not cover anything.
    auto overlap = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    ASSERT_TRUE(s.mini->MapImage && s.menu->ZoomPivot);
    engine::Transform* menuArt = s.menu->ZoomPivot->Find("Art");
    ASSERT_NE(menuArt, nullptr);
    for (engine::GameObject* art : {&s.mini->MapImage->gameObject(), &menuArt->gameObject()}) {
        // Both pictures are reported as Art, so the parent's name tells which map a failure is on.
        const std::string artPath = art->transform().parent()->gameObject().name + "/Art";
        std::vector<engine::GameObject*> order;
        // Collects each object before its children and siblings in child order, which is the order
        // they are drawn in. It is a std::function because it calls itself.
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& go) {
            order.push_back(&go);
            for (int i = 0; i < go.transform().childCount(); ++i) walk(go.transform().GetChild(i)->gameObject());
        };
        walk(*art);
        for (size_t i = 0; i < order.size(); ++i) {
            auto* text = order[i]->GetComponent<engine::ui::Text>();
            // An empty text draws nothing, so nothing can cover it.
            if (!text || text->text.empty()) continue;
            const engine::ui::Rect t = boxOf(*order[i]);
            // Starting after the text skips the tiles drawn before it, which lie underneath and
            // may overlap it freely.
            for (size_t j = i + 1; j < order.size(); ++j) {
                // Skips objects without an image, and images that belong to a marker or sit
                // anywhere below one, since markers are meant to lie on top of the map.
                if (!order[j]->GetComponent<engine::ui::Image>() || order[j]->GetComponentInParent<MapMarker>())
                    continue;
                EXPECT_FALSE(overlap(t, boxOf(*order[j])))
                    << artPath << ": \"" << text->text << "\" is under " << order[j]->name;
            }
        }
    }
}

TEST(MapMenu, OpensFromTheMinimapAtZoomOneAndEasesToTheSlider) {
    MapScene s;
    ASSERT_TRUE(ClickPath("Canvas/MapUI/MiniMap"));
    EXPECT_TRUE(IsShownPath("Canvas/MapUI/MapMenu/Panel"));
    ASSERT_TRUE(s.menu->ZoomSlider);
    s.menu->ZoomSlider->SetValue(2.0f);
    // The wanted zoom changes with the slider at once; the visible scale of ZoomPivot follows over
    // the next frames.
    EXPECT_FLOAT_EQ(s.menu->CurrentZoom, 2.0f);
    s.f.h.Step(1);
    const float dt = engine::Time::deltaTime;
    const float first = s.menu->ZoomPivot->localScale().x;
    // One frame covers 5 x dt of the way from 1 to 2: a dt of 0.02 gives 1.1. The clamp keeps a
    // long frame from overshooting the wanted zoom.
    EXPECT_NEAR(first, 1.0f + (2.0f - 1.0f) * std::clamp(dt * 5.0f, 0.0f, 1.0f), 1e-4f);
    s.f.h.RunSeconds(2.0f);
    EXPECT_NEAR(s.menu->ZoomPivot->localScale().x, 2.0f, 0.01f);
    ASSERT_TRUE(ClickPath("Canvas/MapUI/MapMenu/Panel/Close"));
    EXPECT_FALSE(IsShownPath("Canvas/MapUI/MapMenu/Panel"));
    // The menu was closed with the slider at 2, so both the zoom and the slider have to be reset
    // on opening.
    s.menu->Show();
    EXPECT_FLOAT_EQ(s.menu->CurrentZoom, 1.0f) << "always opens at zoom 1";
    EXPECT_FLOAT_EQ(s.menu->ZoomSlider->value(), 1.0f);
}

TEST(TravelSpawn, ArrivesAtTheNamedPointOnEveryLoadUntilTheMessageChanges) {
    struct Case {
        const char* what;
        int message;  // -1 none, 0 village, 1 city
        const char* point;
    } cases[] = {
        {"no trip: where the scene puts him", -1, nullptr},
        {"from the city", 1, "TravelSpawn/Kota"},
        {"from the village", 0, "TravelSpawn/Kampung"},
    };
    for (const auto& c : cases) {
        // This runs as the scene's before step, so the message is already on the board when the
        // player's arrival is worked out.
        MapScene s([&] {
            // The board that start-up keeps across scene loads.
            engine::NewGameObject("Session")->AddComponent<Session>();
            // The message is a bool, true for the city and false for the village. With -1 nothing
            // is sent, which is a different case from sending false.
            if (c.message >= 0) Instance::Get<Session>()->Send(PlayerSpawnPosition::kMessage, c.message == 1);
        });
        auto* player = PlayerController::Main();
        auto pos = [&] { return player->FirstPersonBody->position(); };
        const Vec3 before = pos();
        s.f.h.Step(3);
        // With no trip there is no named point to compare with, so the player just has to stay
        // where he was after loading, give or take 0.3.
        if (!c.point) {
            EXPECT_NEAR(glm::length(pos() - before), 0.0f, 0.3f) << c.what;
            continue;
        }
        // The first 12 characters are "TravelSpawn/", so this leaves "Kota" or "Kampung", looked
        // up as a child of TravelSpawn.
        const Vec3 at = engine::GameObject::Find("TravelSpawn")->transform().Find(std::string(c.point).substr(12))->position();
        // Height is left out of the comparison, so the body may settle on the ground after
        // arriving.
        EXPECT_NEAR(pos().x, at.x, 0.3f) << c.what;
        EXPECT_NEAR(pos().z, at.z, 0.3f) << c.what;
        // Arriving must not use the message up, or the next load of the scene would put the player
        // back at the default place.
        EXPECT_TRUE(Instance::Get<Session>()->HasMessage(PlayerSpawnPosition::kMessage)) << c.what << ": it stays";
    }
}

}  // namespace
}  // namespace griya::test
