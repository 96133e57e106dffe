// The vehicle's helpers on small bodies built in code: the anti-roll pushes a tilted body
// back (and only where its wheels find ground that is not its own), the animator's start-up
// wait and easing, the animation-event sounds heard only while ridden, and the sphere car.
#include <gtest/gtest.h>

#include <cmath>

#include "core/audio/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioService.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Harness.h"
#include "world/player/MoviraInputs.h"
#include "world/vehicle/CarAnimator.h"
#include "world/vehicle/CarProfile.h"
#include "world/vehicle/CarStabilizer.h"
#include "world/vehicle/SimpleCarController.h"
#include "world/vehicle/SingleSoundPlayer.h"

namespace griya::test {
namespace {

using engine::Vec3;

engine::GameObject& Ground() {
    auto* go = engine::NewGameObject("Ground");
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0 and heights in the tests
    // are heights above the ground.
    go->transform().SetPosition({0, -0.5f, 0});
    go->AddComponent<engine::BoxCollider>().size = {200, 1, 200};
    return *go;
}

// A car body on springs alone (the raycast vehicle's own anti-roll and upright torque off),
// rolled by `roll` degrees about its length, with or without the stabiliser.
struct SpringCar {
    SpringCar(Vec3 at, float roll, bool stabilised) {
        body = engine::NewGameObject("Car");
        body->transform().SetPosition(at);
        body->transform().SetRotation(engine::math::Euler(0.0f, 0.0f, roll));
        body->AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.0f};
        rb = &body->AddComponent<engine::Rigidbody>();
        rb->mass = 1000.0f;
        auto& kit = body->AddComponent<engine::RaycastVehicle>();
        kit.frontLeft = {-0.8f, -0.2f, 1.4f};
        kit.frontRight = {0.8f, -0.2f, 1.4f};
        kit.rearLeft = {-0.8f, -0.2f, -1.4f};
        kit.rearRight = {0.8f, -0.2f, -1.4f};
        // The raycast vehicle brings its own help against rolling. With both parts at zero, the
        // CarStabilizer is the only difference between two cars built here.
        kit.antiRoll = 0.0f;
        kit.uprightTorque = 0.0f;
        // Keeps the car from rolling away while its lean is measured.
        kit.handbrake = true;
        // A plain car ends here, which leaves `stabilizer` null; only tests that asked for one may
        // use it.
        if (!stabilised) return;
        auto& s = body->AddComponent<CarStabilizer>();
        // The wheel objects sit exactly at the vehicle's own mounts. Both arrays run front left,
        // front right, rear left, rear right, and must keep the same order or the pushes would go
        // to the wrong wheels.
        const Vec3 mounts[4] = {kit.frontLeft, kit.frontRight, kit.rearLeft, kit.rearRight};
        engine::Ref<engine::Transform>* slots[4] = {&s.frontLeftWheel, &s.frontRightWheel, &s.rearLeftWheel,
                                                    &s.rearRightWheel};
        for (int i = 0; i < 4; ++i) {
            auto* w = engine::NewGameObject("Wheel", &body->transform());
            w->transform().SetLocalPosition(mounts[i]);
            *slots[i] = &w->transform();
        }
        stabilizer = &s;
    }
    // The body's lean from upright, in degrees.
    float Lean() const {
        // The y part of the body's up vector is the cosine of its lean: about 0.990 for 8 degrees.
        // Rounding can carry it slightly past 1, where acos gives NaN, hence the clamp.
        return std::acos(std::clamp(body->transform().up().y, -1.0f, 1.0f)) * engine::math::Rad2Deg;
    }
    engine::GameObject* body = nullptr;
    engine::Rigidbody* rb = nullptr;
    CarStabilizer* stabilizer = nullptr;
};

TEST(CarStabilizer, ATiltedBodyIsPushedBackUprightFasterThanOnSpringsAlone) {
    Harness h;
    Ground();
    // Same height and same roll for both, 40 m apart so that they cannot touch, yet both well
    // within the 200 m ground.
    SpringCar plain({-20, 0.74f, 0}, 8.0f, false);
    SpringCar held({20, 0.74f, 0}, 8.0f, true);
    // The comparison below depends on the default strength and ray length, so a change to either
    // shows here first.
    EXPECT_EQ(held.stabilizer->antiRoll, 5000.0f);
    EXPECT_EQ(held.stabilizer->raycastDistance, 1.2f);
    // Released rolled, each body swings back past upright; the stabilised one swings less
    // and settles sooner. Compare the mean lean over the first second.
    float plainSum = 0.0f, heldSum = 0.0f;
    // Sixty frames of 1/60 s make the one second that is compared.
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        h.Step(1);
        plainSum += plain.Lean();
        heldSum += held.Lean();
    }
    // Both sums cover the same frames, so their ratio is that of the means: the stabilised car
    // must lean at least 30 percent less on average.
    EXPECT_LT(heldSum, 0.7f * plainSum) << "mean lean " << heldSum / frames << " vs " << plainSum / frames;
    // Pure roll: the pair of pushes adds no net lift, so both bodies settle at the same height.
    h.RunSeconds(3.0f);
    EXPECT_LT(held.Lean(), 1.0f);
    EXPECT_NEAR(held.body->transform().position().y, plain.body->transform().position().y, 0.05f);
}

TEST(CarStabilizer, PushesNothingWithoutGroundUnderTheWheels) {
    Harness h;
    // High in the air and falling: no wheel's ray reaches anything but the body itself.
    SpringCar held({0, 30.0f, 0}, 8.0f, true);
    SpringCar plain({10, 30.0f, 0}, 8.0f, false);
    // In five frames the bodies fall only a few centimetres, so with a ray of 1.2 m the wheels are
    // still far from any ground.
    h.Step(5);
    // The wheels sit inside the body's own box. If that box counted as ground, the tilted car
    // would be pushed and begin to turn.
    EXPECT_NEAR(glm::length(held.rb->angularVelocity()), 0.0f, 1e-3f) << "its own colliders are no ground";
    EXPECT_NEAR(held.Lean(), plain.Lean(), 0.01f);
}

// A vehicle model built in code: a floating body (no gravity, no ground) so that its
// forward speed stays as set, an animator with the motorbike's controller, and the rider's
// input.
struct FloatingModel {
    // The raycast vehicle is added but profile->Car is left unset on purpose. Each test hands it
    // over when it wants the animator to begin, and so controls the waiting.
    FloatingModel() {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        root = engine::NewGameObject("Model");
        profile = &root->AddComponent<CarProfile>();
        body = engine::NewGameObject("Body", &root->transform());
        body->AddComponent<engine::BoxCollider>();
        rb = &body->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        kit = &body->AddComponent<engine::RaycastVehicle>();
        anim = &body->AddComponent<engine::Animator>();
        anim->controller = "KendaraanMotor";
        input = &engine::NewGameObject("Inputs")->AddComponent<MoviraInputs>();
        profile->Input = input;
        rt.EndBatch();
    }
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    CarProfile* profile = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::RaycastVehicle* kit = nullptr;
    engine::Animator* anim = nullptr;
    MoviraInputs* input = nullptr;
};

TEST(CarAnimator, WaitsForTheVehicleThenEasesSpeedAndSteer) {
    for (bool normalized : {true, false}) {
        SCOPED_TRACE(normalized ? "normalised" : "in m/s");
        Harness h;
        FloatingModel m;
        // The component is added outside a batch, and its fields are filled in before the first
        // frame is stepped.
        auto& ca = m.root->AddComponent<CarAnimator>();
        ca.Anim = m.anim;
        ca.Car = m.profile;
        ca.NormalizedSpeed = normalized;
        // Forward is +z and neither gravity nor ground acts on the body, so the speed stays at 10
        // without further help.
        m.rb->SetVelocity({0, 0, 10});
        h.Step(3);
        EXPECT_FALSE(ca.Initialized) << "the vehicle has no raycast vehicle yet";
        m.profile->Car = m.kit;
        h.Step(1);
        ASSERT_TRUE(ca.Initialized);
        // Both forms begin with the plain 10 m/s here, even the normalised one.
        EXPECT_NEAR(m.anim->GetFloat("Speed"), 10.0f, 0.1f) << "starts at the forward speed";
        EXPECT_FLOAT_EQ(m.anim->GetFloat("X"), 0.0f);

        // Parked: the target is 0 and Speed eases there by 15 x frame time of the gap.
        h.Step(1);
        EXPECT_FLOAT_EQ(ca.TargetSpeed, 0.0f);
        EXPECT_NEAR(ca.CurrentSpeed, 0.0f, 1e-4f);
        m.profile->Active = true;
        m.input->move = {1.0f, 0.0f};
        // Riding takes two frames to show in Speed. This frame sets the target to 10, and only the
        // next one eases toward it.
        h.Step(1);  // the target follows the forward speed from now on
        EXPECT_NEAR(ca.TargetSpeed, 10.0f, 0.1f);
        const float x1 = m.anim->GetFloat("X");
        // The gap to full steer is 1, so the first frame moves X by 2 / 60, about 0.033.
        EXPECT_NEAR(x1, 2.0f * Harness::kDelta, 1e-4f) << "X eases toward the steer by 2 x frame time";
        h.Step(1);
        // Easing covers 15 / 60, a quarter, of the gap in a frame: from 0 toward 10 gives 2.5. The
        // normalised form reads 1 at this same moment.
        const float eased = 10.0f * 15.0f * Harness::kDelta;  // 2.5
        EXPECT_NEAR(m.anim->GetFloat("Speed"), normalized ? 1.0f : eased, 0.05f);
        h.Step(60);
        EXPECT_NEAR(m.anim->GetFloat("Speed"), normalized ? 1.0f : 10.0f, 0.1f);
        // X has now had 62 frames of steering, each closing a thirtieth of the gap left, which
        // comes to about 0.88. It nears 1 slowly, so the limit is set below that.
        EXPECT_GT(m.anim->GetFloat("X"), 0.8f);
        if (normalized) {
            EXPECT_EQ(m.anim->GetCurrentAnimatorStateInfo(0).name, "Duduk Jalan") << "riding pose";
        }

        // The body keeps its 10 m/s, so the fall to 0 can only come from the vehicle no longer
        // being ridden.
        m.profile->Active = false;
        h.Step(60);
        EXPECT_NEAR(m.anim->GetFloat("Speed"), 0.0f, 0.05f) << "parked again: back to 0 whatever the body does";
    }
}

TEST(CarAnimator, StandsStillWhileItsAnimatorIsOff) {
    Harness h;
    FloatingModel m;
    // Set before the CarAnimator exists, so it has its vehicle during the two frames that follow
    // and the later standstill is not the start-up wait.
    m.profile->Car = m.kit;
    auto& ca = m.root->AddComponent<CarAnimator>();
    ca.Anim = m.anim;
    ca.Car = m.profile;
    h.Step(2);
    m.anim->SetEnabled(false);
    // Riding and full steer would move both values, as the test above shows, so zeros here mean
    // the update is skipped while the animator is off.
    m.profile->Active = true;
    m.input->move = {1.0f, 0.0f};
    h.Step(10);
    EXPECT_FLOAT_EQ(m.anim->GetFloat("X"), 0.0f);
    EXPECT_FLOAT_EQ(ca.TargetSpeed, 0.0f);
}

struct SoundFixture {
    SoundFixture() {
        engine::audio::AudioClip c;
        c.key = "gas";
        c.length = 0.2f;
        engine::audio::AudioClips::Current().Add(c);
        auto& sound = engine::NewGameObject("Sound")->AddComponent<AudioManager>();
        // Ties the sound name used by the animation events to the clip "gas". The list has to be
        // filled before Init is called, and CountPlays below asks for the clip, not the sound
        // name.
        sound.Clips = {{"Motor_Gas", "gas", 0.0f}};
        sound.Init();
        car = &engine::NewGameObject("Model")->AddComponent<CarProfile>();
        auto* body = engine::NewGameObject("Body", &car->transform());
        // Placed on a child of the model because the player looks upward for its vehicle.
        player = &body->AddComponent<SingleSoundPlayer>();
        h.Step(1);
    }
    int Plays() const { return engine::audio::AudioService::Current().CountPlays("gas"); }
    // Members are built before the constructor's body runs, so the harness is already up when the
    // clip and the objects are made.
    Harness h;
    CarProfile* car = nullptr;
    SingleSoundPlayer* player = nullptr;
};

TEST(SingleSoundPlayer, PlaysOnlyWhileRiddenAndAsEachFormSays) {
    // For an even chance, 400 calls give 200 plays on average with a standard deviation of 10. The
    // band from 150 to 250 is five deviations wide on each side, so a chance failure is very
    // unlikely.
    constexpr int kCalls = 400;
    struct Case {
        const char* what;
        const char* function;
        bool ridden;
        float weight;
        // The weights in the table mark the limit for the "ByAnim" forms: 0.5 is silent and 0.6
        // plays, so a layer weight of exactly half does not count as in front. The plain and
        // random forms are tried at full weight only.
        int least, most;  // plays out of kCalls
    } cases[] = {
        {"plain, parked", "Play", false, 1.0f, 0, 0},
        {"plain, ridden", "Play", true, 1.0f, kCalls, kCalls},
        {"by animation, ridden, state in front", "PlayByAnim", true, 0.6f, kCalls, kCalls},
        {"by animation, ridden, half the layer is not enough", "PlayByAnim", true, 0.5f, 0, 0},
        {"by animation, parked", "PlayByAnim", false, 1.0f, 0, 0},
        {"random, ridden: about half", "PlayRandom", true, 1.0f, 150, 250},
        {"random, parked", "PlayRandom", false, 1.0f, 0, 0},
        {"random by animation, ridden, in front: about half", "PlayRandomByAnim", true, 0.9f, 150, 250},
        {"random by animation, ridden, behind", "PlayRandomByAnim", true, 0.3f, 0, 0},
        {"another function is not a sound", "Footstep", true, 1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the plays of one case out of the next count.
        SoundFixture f;
        EXPECT_EQ(f.player->car.get(), f.car) << "finds its vehicle above it";
        f.car->Active = c.ridden;
        engine::AnimationEvent e;
        e.functionName = c.function;
        e.stringParameter = "Motor_Gas";
        e.weight = c.weight;
        // The events are handed over directly, so the function name, the ridden flag and the
        // weight alone decide what is heard, with no animation running.
        for (int i = 0; i < kCalls; ++i) f.player->OnAnimationEvent(e);
        f.h.Step(1);
        EXPECT_GE(f.Plays(), c.least) << c.what;
        EXPECT_LE(f.Plays(), c.most) << c.what;
    }
}

TEST(SimpleCarController, PushesItsFreedSphereAndFollowsItsPositionAndHeading) {
    Harness h;
    Ground();
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* car = engine::NewGameObject("SphereCar");
    car->transform().SetPosition({0, 0.1f, 0});
    auto* ball = engine::NewGameObject("Sphere", &car->transform());
    // The sphere's centre ends up at 0.1 + 0.4 = 0.5, which equals its radius, so it starts just
    // touching the ground at y = 0.
    ball->transform().SetLocalPosition({0, 0.4f, 0});
    ball->AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& rb = ball->AddComponent<engine::Rigidbody>();
    rb.mass = 100.0f;
    rb.angularDrag = 2.0f;
    auto& ctl = car->AddComponent<SimpleCarController>();
    ctl.Sphere = &rb;
    rt.EndBatch();
    h.Step(2);
    // A sphere still parented to the car would be moved a second time whenever the car moved to
    // follow it.
    EXPECT_EQ(ball->transform().parent(), nullptr) << "the sphere moves on its own";

    engine::Input::Current().QueueKey(engine::Key::W, true);
    h.RunSeconds(1.5f);
    const Vec3 ahead = car->transform().position();
    EXPECT_GT(ahead.z, 1.0f) << "pushed forward by the vertical axis";
    EXPECT_NEAR(ahead.x, 0.0f, 0.2f);
    // The car is placed at the sphere's position plus Offset, so the two may differ by no more
    // than a millimetre.
    EXPECT_NEAR(glm::length(ahead - (ball->transform().position() + ctl.Offset)), 0.0f, 1e-3f) << "follows";

    // W was not released, so the car is still being driven forward while it turns.
    engine::Input::Current().QueueKey(engine::Key::D, true);
    h.RunSeconds(1.0f);
    EXPECT_GT(ctl.Yaw, 10.0f) << "the horizontal axis turns it while it rolls";
    // Yaw is the controller's own heading; the rotation actually given to the car has to agree
    // with it to half a degree.
    EXPECT_NEAR(engine::math::EulerAngles(car->transform().rotation()).y, ctl.Yaw, 0.5f);
    // A positive yaw turns forward from +z toward +x, so x can grow like this only if the push
    // turns along with the heading.
    EXPECT_GT(car->transform().position().x, ahead.x + 0.1f) << "and the push follows the heading";
    // The rolling sphere tumbles freely. An up value above 0.999 keeps the car within about 2.6
    // degrees of upright, so none of that tumbling may reach it.
    EXPECT_GT(car->transform().up().y, 0.999f) << "the body keeps only the sphere's yaw";
}

}  // namespace
}  // namespace griya::test
