#include "tests/support/HandlingFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/GameTags.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/GameLayers.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "scenes/vehicles/PoliceVehicles.h"
#include "scenes/vehicles/RacerVehicles.h"

namespace testing_support {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Vec3;
using platform::VehicleController;

constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr int kSettleFrames = 50;
constexpr int kMostFrames = 1500;  // 30 s for any one manoeuvre
constexpr float kStoppedKmh = 0.5f;
// The full-lock turn: the speed is held for kTurnFrames, the figures are
// averaged over the last kTurnWindow of them.
constexpr int kTurnFrames = 200;
constexpr int kTurnWindow = 100;
constexpr float kHoldGain = 0.2f;  // throttle per km/h short of the test speed

template <GameObject& (*Build)(Runtime&, const game::VehicleMaterials&)>
CatalogueCar Car(const game::CarSpec& spec) {
  return {spec.name,
          [materials = game::MakeVehicleMaterials(spec)](Runtime& runtime) -> GameObject& {
            return Build(runtime, materials);
          }};
}

// A world with the vehicle package's modules and one car; the test drives it by hand.
class ProvingGround {
 public:
  explicit ProvingGround(const VehicleBuild& build) {
    runtime_.AddModule<platform::PhysicsWorld>(runtime_);
    runtime_.AddModule<platform::NavMesh>();
    runtime_.AddModule<platform::Input>(runtime_);
    runtime_.AddModule<platform::VehicleSettings>();
    runtime_.AddModule<platform::VehicleSceneManager>();
    game::RegisterGameTags(runtime_);
    game::RegisterGameLayers(runtime_);
    platform::Runtime::BuildScope scope(runtime_);
    root_ = &build(runtime_);
    car_ = root_->GetComponent<VehicleController>();
    // The computer's drivers stand down: the test has the wheel.
    if (auto* ai = root_->GetComponent<platform::VehicleAIController>()) ai->SetEnabled(false);
    car_->externalControl = true;
    car_->acceptsInput = true;
  }

  // A flat pad with room for every manoeuvre (Bullet's rays lose precision
  // on far larger boxes); the car stands near its south end, facing north.
  void AddPad() {
    AddSurface(Vec3(0.0f), platform::kQuatIdentity, Vec3(600.0f, 1.0f, 600.0f));
    root_->transform().SetPosition(Vec3(0.0f, 0.0f, -250.0f));
  }
  // A ramp through the origin rising towards -Z; the car stands on it at the origin.
  // Returns the ramp's up.
  Vec3 AddRamp(float grade, bool facingDownhill) {
    const platform::Quat tilt = platform::Euler(std::atan(grade) * kDegrees, 0.0f, 0.0f);
    AddSurface(Vec3(0.0f), tilt, Vec3(40.0f, 1.0f, 400.0f));
    const float yaw = facingDownhill ? 0.0f : 180.0f;
    root_->transform().SetPositionAndRotation(Vec3(0.0f), tilt * platform::Euler(0.0f, yaw, 0.0f));
    return platform::Rotate(tilt, platform::kVec3Up);
  }

  VehicleController& car() { return *car_; }
  Vec3 position() const { return root_->transform().position(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime_.Frame(kStep);
  }
  // Runs until `done` after a frame; the frames it took, or -1.
  template <class Done>
  int RunUntil(Done done) {
    for (int frame = 1; frame <= kMostFrames; ++frame) {
      runtime_.Frame(kStep);
      if (done()) return frame;
    }
    return -1;
  }
  void Pedals(float throttle, float brake, float steer = 0.0f) {
    car_->throttleInput = throttle;
    car_->brakeInput = brake;
    car_->steerInput = steer;
  }

 private:
  void AddSurface(const Vec3& top, const platform::Quat& tilt, const Vec3& size) {
    platform::Runtime::BuildScope scope(runtime_);
    GameObject& surface = runtime_.CreateObject("Surface");
    surface.SetLayer(game::layers::kRoad);
    surface.transform().SetPositionAndRotation(top - platform::Rotate(tilt, Vec3(0, 0.5f, 0)),
                                               tilt);
    surface.AddComponent<platform::BoxCollider>().size = size;
  }

  Runtime runtime_;
  GameObject* root_ = nullptr;
  VehicleController* car_ = nullptr;
};

constexpr float kNever = std::numeric_limits<float>::infinity();

// Full throttle from rest to 100 km/h, then full brake to a stop.
void Straight(ProvingGround& g, HandlingFigures& f) {
  g.Pedals(0.0f, 1.0f);
  g.Run(kSettleFrames);
  const Vec3 start = g.position();
  g.Pedals(1.0f, 0.0f);
  VehicleController& car = g.car();
  float strayed = 0.0f;
  const int frames = g.RunUntil([&] {
    strayed = std::max(strayed, std::abs(g.position().x - start.x));
    return car.speed() >= 100.0f;
  });
  f.strayed = strayed;
  if (frames < 0) {
    f.zeroToHundred = f.hundredToZero = kNever;
    return;
  }
  f.zeroToHundred = static_cast<float>(frames) * kStep;
  // From a hair over 100: the distance scales with the square of the speed.
  const float from = car.speed();
  const Vec3 braking = g.position();
  g.Pedals(0.0f, 1.0f);
  if (g.RunUntil([&] { return car.speed() < kStoppedKmh; }) < 0) {
    f.hundredToZero = kNever;
    return;
  }
  const float scale = 100.0f / from;
  f.hundredToZero = platform::Distance(braking, g.position()) * scale * scale;
}

float Heading(const Vec3& v) {
  return std::atan2(v.x, v.z);
}

// Up to the test speed, then full lock to the right with the throttle holding it.
void Turn(ProvingGround& g, HandlingFigures& f) {
  VehicleController& car = g.car();
  g.Pedals(0.0f, 1.0f);
  g.Run(kSettleFrames);
  g.Pedals(1.0f, 0.0f);
  if (g.RunUntil([&] { return car.speed() >= kGripTestSpeed; }) < 0) return;
  float turned = 0.0f;
  float speed = 0.0f;
  float roll = 0.0f;
  float previous = Heading(car.rigidbody->velocity());
  for (int frame = 0; frame < kTurnFrames; ++frame) {
    g.Pedals(platform::Clamp01((kGripTestSpeed - car.speed()) * kHoldGain), 0.0f, 1.0f);
    g.Run(1);
    const float heading = Heading(car.rigidbody->velocity());
    if (frame < kTurnFrames - kTurnWindow) {
      previous = heading;
      continue;
    }
    // Unwrapped: the velocity turns by a few degrees a step.
    float step = heading - previous;
    if (step > std::numbers::pi_v<float>) step -= 2.0f * std::numbers::pi_v<float>;
    if (step < -std::numbers::pi_v<float>) step += 2.0f * std::numbers::pi_v<float>;
    previous = heading;
    turned += step;
    speed += car.speed() / 3.6f;
    roll += std::asin(platform::Clamp(car.transform().right().y, -1.0f, 1.0f)) * kDegrees;
  }
  const float window = static_cast<float>(kTurnWindow);
  // Centripetal: the speed times the rate the velocity turns at.
  f.lateralGrip = std::abs(turned) / (window * kStep) * (speed / window) / kGravity;
  f.bodyRoll = std::abs(roll / window);
}

}  // namespace

const std::vector<CatalogueCar>& CatalogueCars() {
  static const std::vector<CatalogueCar> cars = {
      Car<game::BuildHatchback>(game::kHatchback),
      Car<game::BuildSportsCoupe>(game::kSportsCoupe),
      Car<game::BuildMuscleCar>(game::kMuscleCar),
      Car<game::BuildPickup>(game::kPickup),
      Car<game::BuildStreetRacer>(game::kStreetRacer),
      Car<game::BuildRallyRacer>(game::kRallyRacer),
      Car<game::BuildTunerRacer>(game::kTunerRacer),
      Car<game::BuildPoliceCruiser>(game::kPoliceCruiser),
      Car<game::BuildPoliceInterceptor>(game::kPoliceInterceptor)};
  return cars;
}

HandlingFigures MeasureHandling(const VehicleBuild& build) {
  HandlingFigures f;
  {
    ProvingGround straight(build);
    straight.AddPad();
    Straight(straight, f);
  }
  ProvingGround turn(build);
  turn.AddPad();
  Turn(turn, f);
  return f;
}

float RampTravel(const VehicleBuild& build, float grade, Parking parking, bool facingDownhill,
                 float seconds) {
  ProvingGround g(build);
  const Vec3 up = g.AddRamp(grade, facingDownhill);
  VehicleController& car = g.car();
  // A released car settles on the foot brake, then lets it go.
  car.handbrakeInput = parking == Parking::Released ? 0.0f : 1.0f;
  g.Pedals(0.0f, parking == Parking::Handbrake ? 0.0f : 1.0f);
  g.Run(kSettleFrames);
  if (parking == Parking::Released) g.Pedals(0.0f, 0.0f);
  const Vec3 parked = g.position();
  g.Run(static_cast<int>(std::lround(seconds / kStep)));
  // Along the ramp: a car at rest still bobs a little on its springs.
  return platform::Magnitude(platform::ProjectOnPlane(g.position() - parked, up));
}

}  // namespace testing_support
