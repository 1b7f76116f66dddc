// The player vehicle's feel: the speed bands of the trails and blur, the nitro push and
// its pulses, the smooth approach that freezes with the car, the flames, the gauge and the
// shake, the camera the effects need, and the real player car in the gameplay scene.

#include "missions/PlayerVehicleStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/GamePlaySession.h"
#include "tests/support/Harness.h"
#include "ui/UiManager.h"
#include "world/CustomCamShake.h"

namespace {

using game::CustomCamShake;
using game::PlayerVehicleStatus;
using platform::GameObject;
using platform::Vec3;
using testing_support::Harness;

constexpr float kMass = 1000.0f;

enum class Lens { WithBlur, WithoutBlur, None };

// A car without wheels, floating (no gravity, no drag), so its speed is what the test
// gives it and every change of it is the status' push; the main camera as the gameplay
// scene builds it, with the chase camera and the shake; the nitro gauge.
struct Car : ::testing::Test {
  explicit Car(float fixedStep = 0.02f, Lens lens = Lens::WithBlur)
      : h(platform::RuntimeSettings{.fixedDeltaTime = fixedStep}) {
    h.frameSeconds = fixedStep;
    h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
    GameObject& camera = h.Create("Main Camera");
    camera.AddComponent<platform::Camera>();
    if (lens == Lens::WithBlur) {
      blur = &camera.AddComponent<platform::BlurEffect>();
      blur->blurSize = 0.2f;
      blur->SetEnabled(false);
    }
    chase = &camera.AddComponent<platform::VehicleCamera>();
    shake = &camera.AddComponent<CustomCamShake>();
    shake->cam = &camera;
    if (lens != Lens::None) game::GameManager::instance()->activeMainCam = &camera;

    auto& ui = h.Create("Overlay").AddComponent<game::UiManager>();
    gauge = &h.Create("NitroFill").AddComponent<platform::Image>();
    gauge->SetFillAmount(0.37f);
    ui.nosImageFill = gauge;

    GameObject& root = h.Create("Car");
    body = &root.AddComponent<platform::Rigidbody>();
    body->mass = kMass;
    body->useGravity = false;
    h.Create("Chassis", &root.transform()).AddComponent<platform::BoxCollider>().size =
        Vec3(2.0f, 1.0f, 4.0f);
    controller = &root.AddComponent<platform::VehicleController>();
    controller->maximumSpeed = 320.0f;
    status = &root.AddComponent<PlayerVehicleStatus>();
    flames = &h.Create("Flames", &root.transform());
    trails = &h.Create("Trails", &root.transform());
    flames->SetActive(false);
    trails->SetActive(false);
    status->nosFlamParticles = flames;
    status->trails = trails;
  }

  float Speed() const { return controller->speed(); }  // km/h
  // Holds the car at `kmh` along its heading for each frame.
  void Drive(float kmh, float boost, int frames = 1) {
    controller->boostInput = boost;
    for (int i = 0; i < frames; ++i) {
      body->SetVelocity(body->gameObject().transform().forward() * (kmh / 3.6f));
      h.RunFrames(1);
    }
  }
  // Lets the car run free for a frame; the change of speed, m/s, is the push of the
  // frame before.
  float Coast() {
    const float before = platform::Magnitude(body->velocity());
    h.RunFrames(1);
    return platform::Magnitude(body->velocity()) - before;
  }
  // The speed change a push of `perKmh` newtons per km/h at `kmh` gives in one step.
  float PushOf(float kmh, float perKmh) const {
    return kmh * perKmh / kMass * h.runtime.clock().fixedDeltaTime;
  }

  Harness h;
  platform::BlurEffect* blur = nullptr;
  platform::VehicleCamera* chase = nullptr;
  CustomCamShake* shake = nullptr;
  platform::Image* gauge = nullptr;
  platform::Rigidbody* body = nullptr;
  platform::VehicleController* controller = nullptr;
  PlayerVehicleStatus* status = nullptr;
  GameObject* flames = nullptr;
  GameObject* trails = nullptr;
};

TEST_F(Car, TrailsComeOnAbove150GoOffAt80AndKeepTheirStateBetween) {
  Drive(0.0f, 0.0f);  // the start-up finds the camera at the end of the first frame
  struct Step {
    float kmh;
    bool trails;
  };
  for (const Step& step : std::vector<Step>{{149.0f, false},
                                            {150.0f, false},
                                            {150.1f, true},
                                            {149.0f, true},
                                            {80.1f, true},
                                            {80.0f, false},
                                            {120.0f, false},
                                            {200.0f, true},
                                            {20.0f, false}}) {
    Drive(step.kmh, 0.0f);
    EXPECT_EQ(step.trails, trails->activeSelf()) << step.kmh << " km/h";
  }
}

TEST_F(Car, AboveTopSpeedBandTheBlurGrowsTowardsTwoWithoutSwitchingOn) {
  Drive(0.0f, 0.0f);
  Drive(200.0f, 0.0f);
  EXPECT_FLOAT_EQ(0.2f + 0.02f * (2.0f - 0.2f), blur->blurSize);
  Drive(200.0f, 0.0f, 400);
  EXPECT_NEAR(2.0f, blur->blurSize, 1e-3f);
  EXPECT_FALSE(blur->enabled()) << "only the nitro switches it on";
  EXPECT_EQ(6.0f, chase->followDistance);
}

TEST_F(Car, BoostAt140GivesTheHighSpeedEffectsAndAPushOf40PerKmh) {
  Drive(0.0f, 0.0f);
  Drive(140.0f, 1.0f);
  EXPECT_TRUE(blur->enabled());
  EXPECT_FLOAT_EQ(0.2f + 0.02f * (4.0f - 0.2f), blur->blurSize);
  EXPECT_FLOAT_EQ(6.0f + 0.02f * (8.0f - 6.0f), chase->followDistance);
  EXPECT_TRUE(flames->activeSelf());
  EXPECT_FALSE(trails->activeSelf()) << "140 km/h is inside the band that keeps the trails";
  EXPECT_EQ(0.01f, shake->shakingMagnitude);
  EXPECT_FALSE(shake->onCompleteShaking);

  const float kmh = Speed();
  EXPECT_NEAR(PushOf(kmh, 40.0f), Coast(), PushOf(kmh, 40.0f) * 1e-3f);
  const float faster = Speed();
  EXPECT_GT(faster, kmh);
  EXPECT_NEAR(PushOf(faster, 40.0f), Coast(), PushOf(faster, 40.0f) * 1e-3f) << "per km/h now";

  Drive(140.0f, 1.0f, 600);
  EXPECT_NEAR(4.0f, blur->blurSize, 1e-3f);
  EXPECT_NEAR(8.0f, chase->followDistance, 1e-3f);
}

// Boost below half the top speed (160 of 320) only shakes, unless the car is in first
// gear or neutral: then it pushes with twice `force` per km/h, and not at a standstill.
TEST_F(Car, BoostFromLowSpeedShakesAndPushesOnlyInTheLowestGears) {
  Drive(0.0f, 0.0f);
  struct Case {
    int gear;
    float kmh;
    bool pushes;
  };
  for (const Case& c : std::vector<Case>{{2, 100.0f, false},
                                         {3, 100.0f, false},
                                         {1, 100.0f, true},
                                         {0, 100.0f, true},
                                         {1, 0.0f, false}}) {
    SCOPED_TRACE("gear " + std::to_string(c.gear) + " at " + std::to_string(c.kmh));
    controller->currentGear = c.gear;
    shake->shakingMagnitude = 0.0f;
    Drive(c.kmh, 0.8f);
    EXPECT_EQ(0.015f, shake->shakingMagnitude);
    EXPECT_FALSE(blur->enabled());
    EXPECT_FALSE(flames->activeSelf());
    const float kmh = Speed();
    const float push = Coast();
    if (c.pushes) {
      EXPECT_NEAR(PushOf(kmh, 2000.0f), push, PushOf(kmh, 2000.0f) * 1e-3f);
    } else {
      EXPECT_NEAR(0.0f, push, 1e-5f);
    }
    Drive(c.kmh, 0.0f, 2);  // let go
  }
}

// The start countdown holds the car: a boost button held through it pushes nothing.
TEST_F(Car, ACarHeldByTheCountdownIgnoresAHeldBoost) {
  Drive(0.0f, 0.0f);
  controller->acceptsInput = false;
  controller->currentGear = 1;
  shake->shakingMagnitude = 0.0f;
  for (float kmh : {0.5f, 100.0f, 140.0f}) {
    Drive(kmh, 1.0f);
    EXPECT_NEAR(0.0f, Coast(), 1e-5f) << kmh << " km/h";
    EXPECT_FALSE(flames->activeSelf());
  }
  EXPECT_EQ(0.0f, shake->shakingMagnitude);
  controller->acceptsInput = true;
  Drive(140.0f, 1.0f);
  EXPECT_TRUE(flames->activeSelf()) << "released, the boost works again";
}

TEST_F(Car, TheFlamesGoOutOnlyOnceTheBoostIsLetGo) {
  Drive(0.0f, 0.0f);
  Drive(140.0f, 1.0f);
  ASSERT_TRUE(flames->activeSelf());
  Drive(140.0f, 0.3f, 5);
  EXPECT_TRUE(flames->activeSelf()) << "half pressed keeps them";
  Drive(140.0f, 0.1f);
  EXPECT_FALSE(flames->activeSelf());
}

// The push needs a tank more than half as full as it was when the car started.
TEST_F(Car, NoPushWithTheNitroAtHalfTheStartingAmountOrBelow) {
  controller->nitro = 80.0f;
  Drive(0.0f, 0.0f);
  for (float nitro : {40.0f, 39.0f, 0.0f, 40.01f}) {
    SCOPED_TRACE(nitro);
    controller->nitro = nitro;
    Drive(140.0f, 1.0f);
    const float push = Coast();
    if (nitro > 40.0f) {
      EXPECT_GT(push, 0.1f);
    } else {
      EXPECT_EQ(0.0f, push);
      EXPECT_TRUE(flames->activeSelf()) << "the effects show all the same";
    }
  }
}

TEST_F(Car, TheGaugeShowsTheNitroEveryFrame) {
  Drive(0.0f, 0.0f);
  for (float nitro : {42.0f, 100.0f, 0.0f}) {
    controller->nitro = nitro;
    Drive(60.0f, 0.0f);
    EXPECT_FLOAT_EQ(nitro / 100.0f, gauge->fillAmount());
  }
}

// The effects wind down at calm speeds by the frame time while the car moves, at any
// speed; a car that stands still keeps them as they are.
TEST_F(Car, TheEffectsWindDownWhileTheCarMovesAndFreezeWhenItStands) {
  Drive(0.0f, 0.0f);
  Drive(140.0f, 1.0f, 200);
  Drive(140.0f, 0.0f);  // the last push lands; 140 km/h changes no effect
  const float size = blur->blurSize;
  const float distance = chase->followDistance;
  ASSERT_GT(size, 3.0f);

  Drive(0.0f, 0.0f, 50);
  EXPECT_EQ(size, blur->blurSize);
  EXPECT_EQ(distance, chase->followDistance);
  EXPECT_TRUE(blur->enabled());

  Drive(1.0f, 0.0f);  // a crawl moves them by the whole frame time
  EXPECT_FLOAT_EQ(size + 0.02f * (0.2f - size), blur->blurSize);
  EXPECT_FLOAT_EQ(distance + 0.02f * (6.0f - distance), chase->followDistance);

  int frames = 0;
  while (blur->enabled() && frames < 1000) {
    Drive(50.0f, 0.0f);
    ++frames;
  }
  EXPECT_FALSE(blur->enabled());
  EXPECT_LE(blur->blurSize, 0.3f);
  EXPECT_GT(blur->blurSize, 0.29f) << "off as soon as it reaches 0.3";
  EXPECT_NEAR(6.0f, chase->followDistance, 0.1f);
}

struct CarWithoutEffects : Car, ::testing::WithParamInterface<Lens> {
  CarWithoutEffects() : Car(0.02f, GetParam()) {}
};

// Without a blur on the camera, or without a camera, nothing of the loop runs.
TEST_P(CarWithoutEffects, NothingOfTheLoopRuns) {
  Drive(0.0f, 0.0f);
  Drive(200.0f, 1.0f);
  const float kmh = Speed();
  EXPECT_EQ(0.0f, Coast()) << kmh;
  Drive(200.0f, 1.0f, 5);
  EXPECT_FALSE(trails->activeSelf());
  EXPECT_FALSE(flames->activeSelf());
  EXPECT_EQ(6.0f, chase->followDistance);
  EXPECT_FLOAT_EQ(0.37f, gauge->fillAmount()) << "the gauge keeps its last value";
  EXPECT_EQ(0.0f, shake->shakingDuration);
}
INSTANTIATE_TEST_SUITE_P(Lenses, CarWithoutEffects,
                         ::testing::Values(Lens::WithoutBlur, Lens::None));

// The push lasts while its counter, one fixed step a frame, is at most 0.25 s; one frame
// without push follows, then the next pulse.
struct PushPulses : Car, ::testing::WithParamInterface<std::pair<float, int>> {
  PushPulses() : Car(GetParam().first) {}
};

TEST_P(PushPulses, RunForAQuarterSecondThenPauseOneFrame) {
  const int perPulse = GetParam().second;
  Drive(0.0f, 0.0f);
  Drive(140.0f, 1.0f);  // the first push
  std::string pattern;
  for (int frame = 0; frame < 3 * (perPulse + 1); ++frame) {
    pattern += Coast() > 1e-4f ? 'x' : '.';
  }
  const std::string pulse = std::string(static_cast<size_t>(perPulse), 'x') + ".";
  EXPECT_EQ(pulse + pulse + pulse, pattern);
}
INSTANTIATE_TEST_SUITE_P(FixedSteps, PushPulses,
                         ::testing::Values(std::make_pair(0.02f, 13), std::make_pair(0.04f, 7)));

// The real player car in free driving: its effects are wired and find the scene's camera.
struct PlayerCarInTheGamePlayScene : testing_support::GamePlaySession {};

TEST_F(PlayerCarInTheGamePlayScene, ShowsItsNitroAndHasItsFlamesAndTrails) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return game::UiManager::instance() != nullptr; }, 10));
  platform::Image& fill = *game::UiManager::instance()->nosImageFill;
  EXPECT_EQ(0.0f, fill.fillAmount());
  ASSERT_TRUE(h.RunUntil([&] { return fill.fillAmount() == 1.0f; }, 30))
      << "a full tank shows once the car is there";
  ASSERT_NE(Player(), nullptr);
  GameObject& car = *Player();
  auto* status = car.GetComponent<PlayerVehicleStatus>();
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->nosFlamParticles);
  ASSERT_TRUE(status->trails);
  EXPECT_TRUE(status->nosFlamParticles->transform().IsChildOf(car.transform()));
  EXPECT_FALSE(status->nosFlamParticles->activeSelf());
  EXPECT_FALSE(status->trails->activeSelf());
  EXPECT_LT(status->nosFlamParticles->transform().localPosition().z, -1.5f) << "at the back";
  EXPECT_EQ(2, status->trails->transform().childCount()) << "one behind each rear tyre";
}

}  // namespace
