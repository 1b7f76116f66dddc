// The game's vehicles on the town map: how they are put together, how the
// player cars accelerate and hold their top speed, and that the racers lap
// and the police catch up.

#include <gtest/gtest.h>

#include "core/GameTags.h"
#include "missions/NPC_Status.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/WheelCollider.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "scenes/vehicles/PoliceVehicles.h"
#include "scenes/vehicles/RacerVehicles.h"
#include "tests/platform/vehicle/TownDrive.h"

namespace {

using platform::GameObject;
using platform::Key;
using platform::Vec3;
using platform::VehicleAIController;
using platform::VehicleController;
using testing_support::TownDrive;

using Builder = GameObject& (*)(platform::Runtime&, const game::VehicleMaterials&);

struct Model {
  std::string name;
  Builder build = nullptr;
  const game::CarSpec* spec = nullptr;
};

const std::vector<Model>& PlayerModels() {
  static const std::vector<Model> models = {
      {"Hatchback", game::BuildHatchback, &game::kHatchback},
      {"SportsCoupe", game::BuildSportsCoupe, &game::kSportsCoupe},
      {"MuscleCar", game::BuildMuscleCar, &game::kMuscleCar},
      {"Pickup", game::BuildPickup, &game::kPickup}};
  return models;
}
const std::vector<Model>& RacerModels() {
  static const std::vector<Model> models = {
      {"StreetRacer", game::BuildStreetRacer, &game::kStreetRacer},
      {"RallyRacer", game::BuildRallyRacer, &game::kRallyRacer},
      {"TunerRacer", game::BuildTunerRacer, &game::kTunerRacer}};
  return models;
}
const std::vector<Model>& PoliceModels() {
  static const std::vector<Model> models = {
      {"PoliceCruiser", game::BuildPoliceCruiser, &game::kPoliceCruiser},
      {"PoliceInterceptor", game::BuildPoliceInterceptor, &game::kPoliceInterceptor}};
  return models;
}

struct CaseName {
  std::string operator()(const ::testing::TestParamInfo<Model>& info) const {
    return info.param.name;
  }
};

// Builds the model with a fresh set of its materials, standing at `position`.
VehicleController& Spawn(TownDrive& town, const Model& model, const Vec3& position, float yaw,
                         game::VehicleMaterials* materialsOut = nullptr) {
  const game::VehicleMaterials materials = game::MakeVehicleMaterials(*model.spec);
  if (materialsOut != nullptr) *materialsOut = materials;
  platform::Runtime::BuildScope build(town.h.runtime);
  GameObject& root = model.build(town.h.runtime, materials);
  TownDrive::Place(root, position, yaw);
  return *root.GetComponent<VehicleController>();
}

bool AllOnLayer(const platform::Transform& t, int layer) {
  if (t.gameObject().layer() != layer) return false;
  for (const platform::Transform* child : t.children()) {
    if (!AllOnLayer(*child, layer)) return false;
  }
  return true;
}

// --- every prefab -------------------------------------------------------------------

struct Prefab : ::testing::TestWithParam<Model> {};

TEST_P(Prefab, IsOneCarOnTheVehicleLayerStandingOnItsWheelsWithItsOwnMaterials) {
  TownDrive town;
  game::VehicleMaterials materials;
  VehicleController& car = Spawn(town, GetParam(), TownDrive::StraightStart(), 0, &materials);
  town.h.RunSeconds(1.0f);
  const game::CarSpec& spec = *GetParam().spec;

  EXPECT_TRUE(AllOnLayer(car.transform(), game::layers::kVehicle));
  ASSERT_TRUE(car.rigidbody);
  EXPECT_EQ(car.rigidbody->mass, spec.mass);
  ASSERT_TRUE(car.centerOfMass);
  EXPECT_TRUE(car.centerOfMass->transform().IsChildOf(car.transform()));
  for (const auto& wheel :
       {car.frontLeftWheel, car.frontRightWheel, car.rearLeftWheel, car.rearRightWheel}) {
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->isGrounded()) << wheel->name();
    const auto* rim =
        wheel->transform().GetChild(0)->gameObject().GetComponent<platform::MeshRenderer>();
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->material(), materials.rimMaterials.front());
  }
  EXPECT_NEAR(car.transform().position().y, 0.0f, 0.03f)
      << "resting on its springs at their target";
  EXPECT_LT(car.speed(), 0.5f);

  const auto* body =
      car.transform().Find("Body")->gameObject().GetComponent<platform::MeshRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->materials, (std::vector{materials.bodyColorMaterials.front(),
                                          materials.bodyTextureMaterials.front()}))
      << "shared, so the garage's recolouring shows";
  EXPECT_TRUE(town.h.log->ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Players, Prefab, ::testing::ValuesIn(PlayerModels()), CaseName());
INSTANTIATE_TEST_SUITE_P(Racers, Prefab, ::testing::ValuesIn(RacerModels()), CaseName());
INSTANTIATE_TEST_SUITE_P(Police, Prefab, ::testing::ValuesIn(PoliceModels()), CaseName());

TEST(Prefabs, EachRoleCarriesItsTagAndDriver) {
  TownDrive town;
  float z = -140.0f;
  auto spawn = [&](const Model& m) -> VehicleController& {
    z += 12.0f;
    return Spawn(town, m, Vec3(0, 0, z), 0);
  };
  for (const Model& m : PlayerModels()) {
    VehicleController& car = spawn(m);
    EXPECT_TRUE(car.gameObject().CompareTag(game::tags::kPlayer)) << m.name;
    for (auto* collider : car.gameObject().GetComponentsInChildren<platform::Collider>(true)) {
      EXPECT_TRUE(collider->gameObject().CompareTag(game::tags::kPlayer))
          << m.name << ": triggers see the collider's tag";
    }
    EXPECT_EQ(car.GetComponent<VehicleAIController>(), nullptr) << m.name;
    EXPECT_FALSE(car.externalControl) << m.name;
  }
  for (const Model& m : RacerModels()) {
    VehicleController& car = spawn(m);
    const auto* ai = car.GetComponent<VehicleAIController>();
    ASSERT_NE(ai, nullptr) << m.name;
    EXPECT_EQ(ai->mode, VehicleAIController::Mode::FollowWaypoints);
    EXPECT_TRUE(car.externalControl);
    EXPECT_NE(car.GetComponent<game::NPC_Status>(), nullptr) << m.name;
    EXPECT_FALSE(car.acceptsInput) << m.name << " should wait for the start countdown";
  }
  for (const Model& m : PoliceModels()) {
    VehicleController& car = spawn(m);
    EXPECT_TRUE(car.gameObject().CompareTag(game::tags::kCop)) << m.name;
    const auto* ai = car.GetComponent<VehicleAIController>();
    ASSERT_NE(ai, nullptr) << m.name;
    EXPECT_EQ(ai->mode, VehicleAIController::Mode::ChaseTarget);
    EXPECT_NE(car.GetComponent<game::NPC_Status>(), nullptr) << m.name;
    EXPECT_FALSE(car.acceptsInput) << m.name << " should wait for the start countdown";
  }
}

// --- the player's cars -------------------------------------------------------------

struct PlayerCar : ::testing::TestWithParam<Model> {};

TEST_P(PlayerCar, ReachesAHundredInFourToEightSecondsOnTheStraight) {
  TownDrive town;
  VehicleController& car = Spawn(town, GetParam(), TownDrive::StraightStart(), 0);
  town.h.RunFrames(10);
  town.input.SetVirtualAxis("Vertical", 1.0f);
  int frames = 0;
  ASSERT_TRUE(town.h.RunUntil(
      [&] {
        ++frames;
        return car.speed() >= 100.0f;
      },
      500));
  const float seconds = static_cast<float>(frames - 1) * 0.02f;
  EXPECT_GE(seconds, 4.0f);
  EXPECT_LE(seconds, 8.0f);
  EXPECT_NEAR(car.transform().position().x, TownDrive::StraightStart().x, 0.3f) << "straight";
}

TEST_P(PlayerCar, NeverExceedsItsMaximumSpeedAndHoldsItFlatOut) {
  TownDrive town;
  VehicleController& car = Spawn(town, GetParam(), TownDrive::StraightStart(), 0);
  car.maximumSpeed = 90.0f;  // reachable on the 290 m straight
  car.InitGears();
  town.input.SetVirtualAxis("Vertical", 1.0f);
  town.input.SetKey(Key::LeftShift, true);
  float fastest = 0.0f;
  float slowestLate = 1000.0f;
  int frame = 0;
  while (car.transform().position().z < game::town::kHalfExtent - 15.0f && frame < 1500) {
    town.h.RunFrames(1);
    ++frame;
    fastest = std::max(fastest, car.speed());
    if (frame > 600) slowestLate = std::min(slowestLate, car.speed());
  }
  EXPECT_LE(fastest, 90.0f);
  EXPECT_GE(slowestLate, 86.0f) << "it holds its top speed";
}

TEST_P(PlayerCar, TurnsHardAtSeventyWithoutSpinning) {
  TownDrive town;
  VehicleController& car = Spawn(town, GetParam(), town.AddSkidPad(), 0);
  town.input.SetVirtualAxis("Vertical", 1.0f);
  ASSERT_TRUE(town.h.RunUntil([&] { return car.speed() >= 70.0f; }, 600));
  const float heading = car.transform().eulerAngles().y;
  float worstSlide = 0.0f;
  float slowest = 1000.0f;
  for (int frame = 0; frame < 100; ++frame) {
    // Full lock, the throttle holding about 70 km/h: the turn scrubs some off.
    town.input.SetVirtualAxis("Horizontal", 1.0f);
    town.input.SetVirtualAxis("Vertical", car.speed() < 70.0f ? 1.0f : 0.0f);
    town.h.RunFrames(1);
    const Vec3 v = car.rigidbody->velocity();
    const Vec3 f = car.transform().forward();
    worstSlide = std::max(
        worstSlide,
        std::abs(platform::SignedAngle(Vec3(f.x, 0, f.z), Vec3(v.x, 0, v.z), platform::kVec3Up)));
    slowest = std::min(slowest, car.speed());
  }
  EXPECT_LT(worstSlide, 15.0f);
  EXPECT_GT(slowest, 45.0f) << "still cornering hard";
  EXPECT_GT(platform::DeltaAngle(heading, car.transform().eulerAngles().y), 45.0f)
      << "it turned right";
}

INSTANTIATE_TEST_SUITE_P(Players, PlayerCar, ::testing::ValuesIn(PlayerModels()), CaseName());

// --- the computer's cars ------------------------------------------------------------

struct RacerCar : ::testing::TestWithParam<Model> {};

TEST_P(RacerCar, LapsTheBlocksOnTheRoad) {
  TownDrive town;
  const std::vector<Vec3> corners = game::town::LoopAround(1, 1, 2, 2);
  GameObject& route = town.AddLoopRoute(corners);
  VehicleController& car = Spawn(town, GetParam(), corners[0], 0);
  VehicleAIController& ai = *car.GetComponent<VehicleAIController>();
  ai.waypointContainer = &route;
  ai.currentWaypoint = 1;
  car.acceptsInput = true;  // as the start countdown leaves it
  int previous = ai.currentWaypoint;
  const bool lapped = town.h.RunUntil(
      [&] {
        EXPECT_FALSE(TownDrive::OnBlock(car.transform().position()));
        const bool round = previous == 0 && ai.currentWaypoint == 1;
        previous = ai.currentWaypoint;
        return round;
      },
      3000);
  EXPECT_TRUE(lapped) << "within 60 s";
}

INSTANTIATE_TEST_SUITE_P(Racers, RacerCar, ::testing::ValuesIn(RacerModels()), CaseName());

struct PoliceCar : ::testing::TestWithParam<Model> {};

TEST_P(PoliceCar, CatchesUpWithAPlayerCarStandingBlocksAway) {
  using game::town::RoadCentre;
  TownDrive town;
  VehicleController& player =
      Spawn(town, PlayerModels().front(), Vec3(RoadCentre(3) + 3.5f, 0, RoadCentre(2) + 20), 0);
  VehicleController& cop =
      Spawn(town, GetParam(), Vec3(RoadCentre(0) + 3.5f, 0, RoadCentre(0) + 20), 0);
  // No chase target set: police chase the vehicle the player drives.
  town.h.runtime.GetModule<platform::VehicleSceneManager>()->RegisterPlayerVehicle(player);
  cop.acceptsInput = true;  // as the chase countdown leaves it
  auto gap = [&] {
    return platform::Distance(cop.transform().position(), player.transform().position());
  };
  EXPECT_TRUE(town.h.RunUntil([&] { return gap() < 10.0f; }, 3000))
      << gap() << " m left after 60 s";
}

INSTANTIATE_TEST_SUITE_P(Police, PoliceCar, ::testing::ValuesIn(PoliceModels()), CaseName());

}  // namespace
