// The co-op scene built from its document, joined as a client of a host on localhost: the
// player this peer owns drives the scene's rig (W walks it), the host sees that player as a
// puppet (doll shown, no rig) that follows the walk and plays the walking animation, and the
// camera button of the scene switches the rig's view.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/core/Instance.h"
#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "network/layer/NetworkLayer.h"
#include "network/layer/NetworkObject.h"
#include "network/player/PlayerNetwork.h"
#include "network/rooms/GameNetworkManager.h"
#include "network/rooms/NetworkJoinUI.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/hud/Billboard.h"
#include "tests/state/StateFixture.h"
#include "world/player/PlayerController.h"
#include "world/skins/PlayerDoll.h"

namespace griya::test {
namespace {

// Two peers run in one process and one runtime: the scene's own layer is the client, and a second
// layer added beside it is the host. Both advance together whenever the harness steps a frame.
// SetUp returns only once the client owns a player and the host holds its copy, so the tests may
// use Own() and Puppet() without a null check. The pointer members are borrowed from components
// and free nothing.
class CoopScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        f.Boot();
        f.h.Step(1);
        Instance::Get<Solvane::Data::OtherData>()->FirstOpen = false;
        std::string error;
        ASSERT_TRUE(engine::content::BuildScene("Coop", error)) << error;
        f.h.Step(3);
        // If several managers are found the last one wins; if there is none, scene stays null and
        // the next assert ends the setup. A fatal failure in SetUp also keeps the test body from
        // running.
        for (auto* m : engine::Runtime::Current().FindObjectsOfType<GameNetworkManager>(true)) scene = m;
        ASSERT_NE(scene, nullptr);
        client = scene->Layer.get();
        ASSERT_NE(client, nullptr);
        rig = PlayerController::Main();
        ASSERT_NE(rig, nullptr);
        // The host: a layer of its own beside the scene, with a room keeper that has no rig.
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Host");
        host = &go->AddComponent<net::NetworkLayer>();
        // Both peers must agree on the player prefab, so the host takes the name from the scene's
        // layer instead of repeating it.
        host->PlayerPrefab = client->PlayerPrefab;
        auto& keeper = go->AddComponent<GameNetworkManager>();
        keeper.Layer = host;
        keeper.MainCamera = scene->MainCamera;
        rt.EndBatch();
        // Port 0 lets the system pick a free port, so the host has to be listening before its
        // Port() is copied into the scene below.
        ASSERT_EQ(host->StartHost("127.0.0.1", 0), net::StartResult::Started);
        NetworkJoinUI* join = nullptr;
        for (auto* j : rt.FindObjectsOfType<NetworkJoinUI>(true)) join = j;
        ASSERT_NE(join, nullptr);
        scene->Address = "127.0.0.1";
        scene->Port = host->Port();
        join->RoomCodeInput->SetText("LOCAL");  // a plain room: any code reaches the address
        join->JoinRoom();
        // The two halves arrive at different moments: the client gets its own player, and the host
        // gets its copy of client 1. The extra 30 frames leave time for the state that follows the
        // spawn.
        ASSERT_TRUE(Pump([&] { return Own() && Puppet(); }));
        Settle(30);
    }

    // The condition is tested before each step and once more after the last one, so a result that
    // arrives in the final frame still counts. With 3000 frames the sleeps alone allow at least
    // 0.6 seconds before it gives up and returns false.
    bool Pump(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Settle(1);
        }
        return condition();
    }
    // Stepped frames take almost no real time, while sockets need some; without the short sleep
    // the frames could run out before a packet arrives.
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            f.h.Step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // The host has client id 0 and the first client to join gets 1, so id 1 is this peer's player.
    // Null until that player has spawned here.
    PlayerNetwork* Own() const {
        auto* o = client->PlayerObject(1);
        return o ? o->GetComponent<PlayerNetwork>() : nullptr;
    }
    // Takes the first object of client 1 that is not its player object to be the car. Null until
    // the car has spawned on the client.
    engine::GameObject* OwnCar() const {
        for (auto* o : client->SpawnedObjects())
            if (o->OwnerClientId == 1 && !o->IsPlayerObject) return &o->gameObject();
        return nullptr;
    }
    // The same player as Own(), looked up in the host's layer, so it is a separate object with its
    // own components.
    PlayerNetwork* Puppet() const {
        auto* o = host->PlayerObject(1);
        return o ? o->GetComponent<PlayerNetwork>() : nullptr;
    }

    StateFixture f;
    GameNetworkManager* scene = nullptr;
    net::NetworkLayer* client = nullptr;
    net::NetworkLayer* host = nullptr;
    PlayerController* rig = nullptr;
};

TEST_F(CoopScene, TheOwnPlayerDrivesTheSceneRigAndOthersAreDolls) {
    PlayerNetwork* own = Own();
    EXPECT_EQ(own->Player.get(), rig) << "the owned player takes the scene's rig";
    EXPECT_TRUE(rig->Rig()->activeInHierarchy());
    EXPECT_FALSE(own->ClientObject->activeSelf()) << "no doll of one's own";
    // Player 0 belongs to the host itself, so the rule that an owner's doll is hidden applies
    // there too.
    EXPECT_FALSE(host->PlayerObject(0)->GetComponent<PlayerNetwork>()->ClientObject->activeSelf()) << "nor on the host";
    EXPECT_FALSE(scene->SinglePlayerCar) << "the networked car replaces the single-player one";
    // SetUp waits for the players only; the car is a spawn of its own and may come later.
    ASSERT_TRUE(Pump([&] { return OwnCar(); }));
    engine::Vec3 gap = OwnCar()->transform().position() - rig->ActiveBody()->position();
    // Height is dropped so that only the distance along the ground counts: a gap of (3, 1, 0)
    // measures 3 and passes.
    gap.y = 0.0f;
    EXPECT_GT(glm::length(gap), 2.5f) << "the car stands beside the player, not around it";
    // Covers both directions: the client's player as the host sees it, and the host's player as
    // the client sees it.
    for (PlayerNetwork* other : {Puppet(), client->PlayerObject(0)->GetComponent<PlayerNetwork>()}) {
        EXPECT_FALSE(other->Player) << "a puppet has no rig";
        EXPECT_TRUE(other->ClientObject->activeInHierarchy());
        ASSERT_TRUE(other->ClientAnim);
        EXPECT_TRUE(other->ClientAnim->HasParameter("Speed"));
        ASSERT_TRUE(other->ClientDoll);
        EXPECT_TRUE(other->ClientDoll->currentSkin) << "dressed in the owner's skin";
        auto* face = other->PlayerUICanvas->gameObject().GetComponent<Billboard>();
        ASSERT_NE(face, nullptr);
        // Holds for the host's copy as well, because its room keeper was given the scene's camera
        // in SetUp.
        EXPECT_EQ(face->Cam.get(), scene->MainCamera.get());
    }
    EXPECT_EQ(Puppet()->NameTag->text, Instance::Get<Solvane::Data::UserData>()->PlayerName);
}

TEST_F(CoopScene, ANameTagIsHeldOverItsPlayerOnTheScreen) {
    PlayerNetwork* hostPlayer = client->PlayerObject(0)->GetComponent<PlayerNetwork>();
    auto* canvas = hostPlayer->PlayerUICanvas->gameObject().GetComponent<engine::ui::Canvas>();
    // The tag's position on screen is carried by the anchors of its parent, so the parent is what
    // gets measured.
    auto* holder = hostPlayer->NameTag->transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(canvas && holder);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Turn the rig to face the host's player, then away from it.
    const engine::Vec3 there = hostPlayer->transform().position();
    // The rig stands 6 units back along z in both passes and only its facing changes. With the
    // player at z = 2 it stands at z = -4: facing +1 looks towards the player, facing -1 looks
    // away.
    for (float facing : {1.0f, -1.0f}) {
        const engine::Vec3 from = there + engine::Vec3(0, 0, -6.0f);
        rig->Snap(from, engine::math::LookRotation(engine::Vec3(0, 0, facing)));
        Settle(5);
        const engine::Vec2 size = canvas->size();
        // The expected point is worked out here from the camera and the canvas's aspect ratio,
        // then compared with the anchors. Viewport coordinates run from 0 to 1 across the screen,
        // so x = 0.5 is the middle.
        const engine::Vec3 at = cam->WorldToViewportPoint(hostPlayer->UIParent->position(), size.x / size.y);
        if (facing > 0) {
            ASSERT_TRUE(canvas->enabled()) << "in view: drawn";
            EXPECT_NEAR(holder->anchorMin.x, at.x, 1e-4f);
            EXPECT_NEAR(holder->anchorMin.y, at.y, 1e-4f);
            EXPECT_NEAR(at.x, 0.5f, 0.1f) << "straight ahead";
        } else {
            EXPECT_FALSE(canvas->enabled()) << "behind the camera: not drawn";
        }
    }
}

TEST_F(CoopScene, WalkingWithWMovesThePuppetTheHostSees) {
    PlayerNetwork* puppet = Puppet();
    const engine::Vec3 start = rig->ActiveBody()->position();
    const engine::Vec3 seenStart = puppet->transform().position();
    // The start positions must already agree, otherwise the comparison at the end could not show
    // that the puppet followed the walk.
    EXPECT_LT(engine::math::Distance(start, seenStart), 0.5f) << "the host sees the player where it stands";
    EXPECT_LT(puppet->ClientAnim->GetFloat("Speed"), 0.1f);
    auto& input = engine::Input::Current();
    // The key counts as held until its release is queued, so the rig walks through all 60 frames.
    // Speed has to be read before the release, as it falls back afterwards.
    input.QueueKey(engine::Key::W, true);
    Settle(60);
    EXPECT_GT(puppet->ClientAnim->GetFloat("Speed"), 3.0f) << "the puppet walks";
    input.QueueKey(engine::Key::W, false);
    // Gives the rig time to come to rest and its last position time to reach the host before the
    // two are compared.
    Settle(60);
    const engine::Vec3 end = rig->ActiveBody()->position();
    EXPECT_GT(engine::math::Distance(start, end), 1.5f) << "the rig walked";
    EXPECT_LT(engine::math::Distance(end, puppet->transform().position()), 0.3f) << "and the host saw it go";
    EXPECT_LT(puppet->ClientAnim->GetFloat("Speed"), 0.1f) << "and stop";
}

TEST_F(CoopScene, TheCameraButtonSwitchesTheRigsView) {
    ASSERT_TRUE(scene->ChangePlayerCamBtn);
    EXPECT_TRUE(scene->ChangePlayerCamBtn->gameObject().activeSelf());
    ASSERT_TRUE(rig->IsFirstPerson);
    // Invokes the click handler directly, with no pointer input. The view changes within the call,
    // so no frame is stepped before the check.
    scene->ChangePlayerCamBtn->onClick.Invoke();
    EXPECT_FALSE(rig->IsFirstPerson);
}

}  // namespace
}  // namespace griya::test
