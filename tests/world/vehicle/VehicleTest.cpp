// The player's vehicle in the gameplay scene: getting on and off (with blocked spawn points),
// the drive and its speed sign, the engine sound, the camera pull, skin changes while riding
// and saved skin keys that name no skin.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/core/Instance.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "state/data/UserData.h"
#include "state/interaction/InteractionManager.h"
#include "tests/state/StateFixture.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarInteractor.h"
#include "world/vehicle/CarProfile.h"
#include "world/controls/UIVirtualSteer.h"
#include "engine/anim/Animator.h"
#include "engine/render/CharacterModel.h"
#include "engine/audio/AudioService.h"
#include "engine/ui/RectTransform.h"

namespace griya::test {
namespace {

using Solvane::Data::UserData;
using Wiskara::Interaction::InteractionManager;

// The gameplay scene; `before` edits the loaded user record before the scene is built.
struct VehicleScene {
    // The edit runs inside the boot, on the loaded record and before the scene is built, so a test
    // can plant saved keys. Manager and player are looked up after the boot, because they belong
    // to the scene.
    explicit VehicleScene(const std::function<void(UserData&)>& before = nullptr) {
        f.BootIntoGameScene(true, [&] {  // a returning game: no language choice over the scene
            user = Instance::Get<UserData>();
            if (before) before(*user);
            writesBefore = Writes("UserData");
        });
        manager = CarControlManager::Main();
        player = PlayerController::Main();
    }
    // Counts the write log entries that contain the key anywhere in them, so a longer key that
    // includes the text counts too.
    size_t Writes(const std::string& key) const {
        size_t n = 0;
        for (auto& k : f.store->WriteLog()) n += k.find(key) != std::string::npos;
        return n;
    }
    CarProfile& Car() const { return *manager->CurrentCar; }
    engine::Vec3 PlayerPos() const {
        auto* body = player->ActiveBody();
        return body->position();
    }
    // Builds a box obstacle centred on the given spot, with size as its full extent. Callers step
    // the scene once afterwards, before they rely on the obstacle.
    engine::GameObject& Wall(engine::Vec3 at, engine::Vec3 size, const char* layer = "Default") {
        auto* go = engine::NewGameObject("Wall");
        go->layer = engine::LayerMask::NameToLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>().size = size;
        return *go;
    }

    StateFixture f;
    UserData* user = nullptr;
    size_t writesBefore = 0;
    CarControlManager* manager = nullptr;
    PlayerController* player = nullptr;
};

TEST(Vehicle, RideOffersTurunAndLeaveSetsThePlayerDownAtTheFirstFreePoint) {
    VehicleScene s;
    ASSERT_TRUE(s.manager && s.player);
    ASSERT_TRUE(s.manager->CurrentCar);
    auto& car = s.Car();
    auto* im = InteractionManager::Main();
    EXPECT_EQ(car.Interactor->InteractLabel(), "Naik");
    int rides = 0, leaves = 0;
    s.manager->OnRide.Add([&] { ++rides; });
    s.manager->OnLeave.Add([&] { ++leaves; });

    car.Interactor->Interact();  // "Naik"
    s.f.h.Step(2);
    EXPECT_TRUE(s.manager->Active);
    EXPECT_TRUE(car.Active);
    EXPECT_TRUE(s.player->Riding);
    EXPECT_TRUE(im->IsOffered(car.Interactor.get())) << "\"Turun\" is offered";
    // The interactor is still offered, but for getting off; its check for getting on must be false
    // at the same time.
    EXPECT_FALSE(car.Interactor->Interactable()) << "no \"Naik\" for the rider";
    EXPECT_TRUE(car.Doll->activeSelf());
    EXPECT_EQ(rides, 1);

    // The first point is walled in: the player gets off at the second.
    s.Wall(car.SpawnPoints[0]->position() + engine::Vec3(0, 0.5f, 0), engine::Vec3(0.6f));
    // The cube of 0.6 is centred 0.5 above the point, so it fills the heights from 0.2 to 0.8 over
    // it.
    s.f.h.Step(1);
    s.manager->Leave();
    s.f.h.Step(2);
    EXPECT_FALSE(s.manager->Active);
    EXPECT_FALSE(s.player->Riding);
    EXPECT_FALSE(car.Doll->activeSelf());
    EXPECT_EQ(leaves, 1);
    const engine::Vec3 second = car.SpawnPoints[1]->position();
    EXPECT_NEAR(s.PlayerPos().x, second.x, 0.3f);
    EXPECT_NEAR(s.PlayerPos().z, second.z, 0.3f);
    // Fails only if the interactor is offered while getting on is not possible, which would be the
    // rider's offer left over. Not being offered at all passes, and so does an offer to get on
    // again.
    EXPECT_FALSE(im->IsOffered(car.Interactor.get()) && !car.Interactor->Interactable());
}

TEST(Vehicle, SpawnPointTestsEveryLayerButTheCarsOwn) {
    struct Case {
        const char* what;
        const char* layer;
        bool onThePoint;  // in the capsule; else between the point and the body
        bool free;
    } cases[] = {
        {"wall in the capsule", "Default", true, false},
        {"obstacle between point and body", "Default", false, false},
        {"obstacle of another layer between", "Water", false, false},
        {"a vehicle's own layer between is ignored", "Car", false, true},
    };
    // Every case boots a fresh scene, so an obstacle from one case cannot block the point in the
    // next.
    for (const auto& c : cases) {
        VehicleScene s;
        auto& car = s.Car();
        const engine::Transform& point = *car.SpawnPoints[0];
        const engine::Vec3 body = car.Body().position() + engine::Vec3(0, 0.5f, 0);
        // The second kind of obstacle stands halfway between the point and the raised body
        // position: a point at (2, 0, 0) and a raised body at (0, 0.5, 0) give (1, 0.25, 0). With
        // a height of 2 it reaches 1 above and below that spot.
        const engine::Vec3 at = c.onThePoint ? point.position() + engine::Vec3(0, 0.5f, 0)
                                             : point.position() + (body - point.position()) * 0.5f;
        // Shows that the point was free to begin with, so that a later refusal can be put down to
        // the obstacle.
        EXPECT_TRUE(s.manager->SpawnPointFree(point)) << c.what << ": free before";
        s.Wall(at, engine::Vec3(0.15f, 2.0f, 0.15f), c.layer);
        s.f.h.Step(1);
        EXPECT_EQ(s.manager->SpawnPointFree(point), c.free) << c.what;
    }
}

TEST(Vehicle, EveryPointBlockedKeepsThePlayerOnAndOffersTurunAgain) {
    VehicleScene s;
    auto& car = s.Car();
    s.manager->Ride();
    s.f.h.Step(2);
    for (auto& p : car.SpawnPoints) s.Wall(p->position() + engine::Vec3(0, 0.5f, 0), engine::Vec3(0.6f));
    s.f.h.Step(1);
    // With nowhere to set the player down, the ride has to go on: manager and player both stay in
    // the riding state, and the offer returns so that the player can try again.
    s.manager->Leave();
    s.f.h.Step(1);
    EXPECT_TRUE(s.manager->Active);
    EXPECT_TRUE(s.player->Riding);
    EXPECT_TRUE(InteractionManager::Main()->IsOffered(car.Interactor.get()));
}

TEST(Vehicle, DrivesForwardAndBackWithTheSignOfTheSpeedAndFadesTheEngine) {
    VehicleScene s;
    auto& car = s.Car();
    s.f.h.RunSeconds(1.0f);
    EXPECT_NEAR(car.GetForwardVelocity(), 0.0f, 0.2f) << "parked: handbrake on ";
    EXPECT_FLOAT_EQ(car.EngineSound->volume, 0.0f);
    s.manager->Ride();
    s.f.h.RunSeconds(1.0f);
    // An exponential approach with a time constant of one second gives 1 - exp(-1) = 0.632 here,
    // so 0.582 to 0.682 passes. Two seconds later it gives 1 - exp(-3) = 0.950, which is why the
    // next check can ask for more than 0.9.
    EXPECT_NEAR(car.EngineSound->volume, 1.0f - std::exp(-1.0f), 0.05f) << "fades in over about a second";
    s.f.h.RunSeconds(2.0f);
    EXPECT_GT(car.EngineSound->volume, 0.9f);

    car.Input->move = {0.0f, 1.0f};
    s.f.h.RunSeconds(2.0f);
    EXPECT_GT(car.GetForwardVelocity(), 3.0f);
    car.Input->move = {0.0f, -1.0f};
    // Reversing gets twice the time of the forward run, because the vehicle first has to lose its
    // forward speed before the sign can change.
    s.f.h.RunSeconds(4.0f);
    EXPECT_LT(car.GetForwardVelocity(), -0.5f) << "reversing reads negative";
    car.Input->move = {0.0f, 0.0f};

    s.manager->Leave();
    s.f.h.RunSeconds(1.0f);
    // After nine seconds of riding the volume is practically 1, so one second of fading leaves
    // exp(-1) = 0.368; 0.288 to 0.448 passes.
    EXPECT_NEAR(car.EngineSound->volume, std::exp(-1.0f), 0.08f) << "fades out after getting off";
}

TEST(Vehicle, CameraTargetIsPulledTowardTheHeadingOnlyAboveTheThreshold) {
    // The same drive is judged against both settings. Its speed must pass 2.5, which is above the
    // first threshold and is taken to stay well below 100.
    for (float threshold : {2.0f, 100.0f}) {
        VehicleScene s;
        auto& car = s.Car();
        s.manager->Ride();
        car.CameraRecenteringVelocityThreshold = threshold;
        car.CameraRecenteringSpeed = 10.0f;
        car.Input->move = {0.0f, 1.0f};
        s.f.h.RunSeconds(3.0f);
        ASSERT_GT(car.GetForwardVelocity(), 2.5f);
        // Look a quarter turn to the side of the heading.
        const float heading = engine::math::EulerAngles(car.Body().rotation()).y;
        // The view is set just before a single step, so the next angle shows one frame of pull. It
        // starts at about 90 degrees: under 85 counts as pulled and over 88 as left alone, with a
        // little room for the body's own motion.
        car.Yaw = WrapAngle(heading + 90.0f);
        car.Pitch = 0.0f;
        s.f.h.Step(1);
        const float toBody = engine::math::Angle(car.CameraTarget->rotation(), car.Body().rotation());
        if (threshold < 10.0f) EXPECT_LT(toBody, 85.0f) << "pulled toward the heading";
        else EXPECT_GT(toBody, 88.0f) << "no pull below the threshold";
        EXPECT_NEAR(car.Yaw, WrapAngle(heading + 90.0f), 0.01f) << "the stored yaw stays";
    }
}

TEST(Vehicle, SkinChangeWhileRidingKeepsRidingOnTheNewModel) {
    VehicleScene s;
    s.manager->Ride();
    s.f.h.Step(2);
    const CarSkin* car = s.manager->Find("Mobil_Kijang");
    ASSERT_NE(car, nullptr);
    int changed = 0;
    s.manager->OnSkinChanged.Add([&](const CarSkin& k) { changed += k.Key == "Mobil_Kijang"; });
    s.manager->ChangeSkin(*car);
    s.f.h.Step(2);
    EXPECT_EQ(changed, 1);
    // Car() has to be read again here, because CurrentCar now leads to the new model and a
    // reference taken before the change would mean the old one.
    auto& model = s.Car();
    // rfind with position 0 tests for a prefix, so a name with something added after the key still
    // matches.
    EXPECT_EQ(model.gameObject().name.rfind("Mobil_Kijang", 0), 0u);
    EXPECT_TRUE(model.Active);
    EXPECT_TRUE(s.player->Riding);
    EXPECT_TRUE(model.Doll->activeSelf());
    EXPECT_TRUE(InteractionManager::Main()->IsOffered(model.Interactor.get()));
    EXPECT_EQ(s.manager->transform().Find("Vehicle")->childCount(), 1) << "the old model is gone";
}

TEST(Vehicle, UnknownSavedKeysAreSkippedWithoutRewritingTheSave) {
    VehicleScene s([](UserData& u) {
        u.OwnedCars = {"Default", "Mobil_Hilang", "Mobil_Kijang"};
        u.CurrentCar = "Mobil_Hilang";
    });
    ASSERT_TRUE(s.manager);
    // Three keys were saved and the middle one names no skin: the two known ones remain, in their
    // saved order.
    ASSERT_EQ(s.manager->OwnedSkins.size(), 2u);
    EXPECT_EQ(s.manager->OwnedSkins[0]->Key, "Default");
    EXPECT_EQ(s.manager->OwnedSkins[1]->Key, "Mobil_Kijang");
    ASSERT_NE(s.manager->CurrentSkin, nullptr);
    EXPECT_EQ(s.manager->CurrentSkin->Key, "Default") << "an unknown current vehicle falls back to Default";
    EXPECT_TRUE(s.manager->CurrentCar);
    EXPECT_EQ(s.user->CurrentCar, "Mobil_Hilang") << "the save keeps its keys";
    EXPECT_EQ(s.user->OwnedCars.size(), 3u);
}

TEST(Vehicle, TheDrivingButtonsDriveTheVehicleThroughTheForwarderWhileRiding) {
    VehicleScene s;
    auto& car = s.Car();
    ASSERT_TRUE(s.manager->CarControlUI);
    engine::Transform& drive = s.manager->CarControlUI->transform();
    // The on-screen controls show on touch screens only; show them as a phone would.
    drive.parent()->parent()->gameObject().SetActive(true);
    s.manager->Ride();
    s.f.h.Step(2);
    ASSERT_TRUE(drive.gameObject().activeInHierarchy()) << "the driving panel is up";
    std::map<std::string, UIVirtualSteerButton*> buttons;
    for (const char* name : {"Left", "Right", "Accelerate", "Brake"}) {
        engine::Transform* t = drive.Find(name);
        ASSERT_NE(t, nullptr) << name;
        buttons[name] = t->gameObject().GetComponent<UIVirtualSteerButton>();
        ASSERT_NE(buttons[name], nullptr) << name;
    }
    // Presses the middle of the button's rectangle and leaves it held; each press lasts until the
    // test calls OnPointerUp on that button.
    auto press = [&](const char* name) {
        auto* b = buttons[name];
        b->OnPointerDown(engine::ui::RectTransform::WorldRectOf(b->gameObject()).center());
    };
    press("Accelerate");
    s.f.h.RunSeconds(1.5f);
    EXPECT_GT(car.Input->move.y, 0.9f) << "the vehicle's input, fed by the forwarder";
    EXPECT_GT(car.GetForwardVelocity(), 2.0f) << "Gas drives";
    // The angle about the vertical in degrees, 0 along +z and 90 along +x, so a turn to the left
    // makes it smaller.
    auto heading = [&] {
        const engine::Vec3 f = car.Body().forward();
        return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
    };
    const float before = heading();
    buttons["Accelerate"]->OnPointerUp();
    press("Left");
    s.f.h.RunSeconds(1.0f);
    EXPECT_LT(car.Input->move.x, -0.5f);
    // The remainder brings the difference into -180 to 180, so crossing the seam does no harm:
    // from -175 to 170 is 345, which becomes -15, a left turn.
    EXPECT_LT(std::remainder(heading() - before, 360.0f), -5.0f) << "Kiri turns it to the left";
    buttons["Left"]->OnPointerUp();
    press("Brake");
    s.f.h.RunSeconds(1.0f);
    EXPECT_LT(car.GetForwardVelocity(), 1.0f) << "Rem slows it down";
    buttons["Brake"]->OnPointerUp();
    s.f.h.RunSeconds(1.0f);

    // Walking again, the buttons are gone and the vehicle's input is at rest.
    press("Accelerate");
    s.f.h.Step(5);
    // Accelerate is still held when the player gets off and receives no OnPointerUp from the test,
    // so a zero input afterwards shows that leaving itself puts it to rest.
    s.manager->Leave();
    s.f.h.Step(2);
    EXPECT_FALSE(drive.gameObject().activeInHierarchy());
    EXPECT_EQ(car.Input->move, engine::Vec2(0.0f));
}

TEST(Vehicle, TheRiderSitsAndTheAnimationSoundsAreHeardOnlyWhileRiding) {
    VehicleScene s;
    auto& car = s.Car();
    auto* anim = car.Body().gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    auto& audio = engine::audio::AudioService::Current();
    s.f.h.RunSeconds(3.5f);  // a pass of the parked state's sputter
    EXPECT_EQ(audio.CountPlays("Motor_Brebet") + audio.CountPlays("Motor_Gas"), 0) << "parked: silent";
    s.manager->Ride();
    car.Input->move = {0.0f, 1.0f};
    s.f.h.RunSeconds(2.0f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Duduk Jalan");
    EXPECT_GE(audio.CountPlays("Motor_Gas"), 1) << "revs while riding";
    EXPECT_NEAR(anim->GetFloat("Speed"), 1.0f, 0.01f);
    auto* rider = car.Doll->GetComponentInChildren<engine::CharacterModel>();
    ASSERT_NE(rider, nullptr) << "the doll wears the player's skin";
    EXPECT_EQ(rider->Pose, engine::CharacterPose::Sit) << "the rider sits on the vehicle";
}

}  // namespace
}  // namespace griya::test
