// The game's vehicles: how they are put together, their road-test figures
// against real cars of their kind, parking on a slope, how the player cars
// hold their top speed on the town map, and that the racers lap and the
// police catch up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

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
#include "tests/support/HandlingFigures.h"

namespace {

using platform::GameObject;
using platform::Key;
using platform::Vec3;
using platform::VehicleAIController;
using platform::VehicleController;
using testing_support::TownDrive;

using Builder = GameObject& (*)(platform::Runtime&, const game::VehicleMaterials&);

// Spawns the game's player, racer and police cars in a test town and checks their build, then
// drives them by virtual input or by their own AI. The model tables feed the tests that need a
// single car, through Spawn, and each test makes a town of its own so that no car disturbs another
// test. The road and parking tests instead take their cars from the shared catalogue and measure
// them with the handling helpers. A table of real-car figures gives the limits, and one test makes
// sure that no catalogue car is left out of it.
struct Model {
  std::string name;
  Builder build = nullptr;
  const game::CarSpec* spec = nullptr;
};

// The list is built on the first call and lasts for the whole run, so references to it stay valid.
// Order matters: the police test takes the front entry as the car to be chased.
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

// Names each test after its model, as in Players/Prefab.../Hatchback. GoogleTest accepts only
// letters, digits and underscores here, so model names must have no spaces and be unique within a
// suite.
struct CaseName {
  std::string operator()(const ::testing::TestParamInfo<Model>& info) const {
    return info.param.name;
  }
};

// Builds the model with a fresh set of its materials, standing at `position`.
VehicleController& Spawn(TownDrive& town, const Model& model, const Vec3& position, float yaw,
                         game::VehicleMaterials* materialsOut = nullptr) {
  const game::VehicleMaterials materials = game::MakeVehicleMaterials(*model.spec);
  // Hands the caller the same materials the car is built with, so that a test can compare them
  // with those on the renderers.
  if (materialsOut != nullptr) *materialsOut = materials;
  // Stays open until the function returns, so the car is already in its place when the scope
  // closes.
  platform::Runtime::BuildScope build(town.h.runtime);
  GameObject& root = model.build(town.h.runtime, materials);
  TownDrive::Place(root, position, yaw);
  return *root.GetComponent<VehicleController>();
}

// Walks the whole tree below `t` and stops at the first object on another layer, so a single
// misplaced part fails the car.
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
  // Gives the springs time to settle before the wheels' contact, the height and the speed are
  // read.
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
    // The wheel's first child must be its visible model: the tyre's renderer sits on that child
    // and the rim on a child of it.
    const platform::Transform& model = *wheel->transform().GetChild(0);
    const auto* tyre = model.gameObject().GetComponent<platform::MeshRenderer>();
    ASSERT_NE(tyre, nullptr);
    const platform::Transform* disc = model.Find("Rim");
    ASSERT_NE(disc, nullptr) << wheel->name() << ": the rim turns with the tyre";
    const auto* rim = disc->gameObject().GetComponent<platform::MeshRenderer>();
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->material(), materials.rimMaterials.front()) << "rims recolour alone";
    EXPECT_NE(tyre->material(), materials.rimMaterials.front());
    ASSERT_TRUE(tyre->mesh);
    // The largest distance across wins, and taking the absolute value serves both sides. For a
    // wheel at x = -0.8 with tyre vertices from -0.12 to 0.12, the outer face gives 0.92; a body
    // 1.8 wide needs more than 0.91, so it passes.
    float outer = 0.0f;  // m from the car's middle, across
    for (const Vec3& v : tyre->mesh->vertices) {
      outer = std::max(outer, std::abs(wheel->transform().localPosition().x + v.x));
    }
    EXPECT_GT(outer, spec.bodySize.x * 0.5f + 0.01f)
        << wheel->name() << ": its tyre shows beside the body, not inside it";
  }
  // The car's origin lies at ground level, so a height near zero means the springs neither sag nor
  // hold it up.
  EXPECT_NEAR(car.transform().position().y, 0.0f, 0.03f)
      << "resting on its springs at their target";
  EXPECT_LT(car.speed(), 0.5f);

  const auto* body =
      car.transform().Find("Body")->gameObject().GetComponent<platform::MeshRenderer>();
  ASSERT_NE(body, nullptr);
  // Fatal because the slots are indexed below; their order is fixed as paint, livery, then glass.
  ASSERT_EQ(body->materials.size(), 3u) << "paint, livery and glass";
  EXPECT_EQ(body->materials[0], materials.bodyColorMaterials.front())
      << "shared, so the garage's recolouring shows";
  EXPECT_EQ(body->materials[1], materials.bodyTextureMaterials.front());
  ASSERT_TRUE(body->mesh);
  EXPECT_EQ(body->mesh->subMeshCount(), 3) << "each material on a sub-mesh of its own";
  EXPECT_TRUE(town.h.log->ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Players, Prefab, ::testing::ValuesIn(PlayerModels()), CaseName());
INSTANTIATE_TEST_SUITE_P(Racers, Prefab, ::testing::ValuesIn(RacerModels()), CaseName());
INSTANTIATE_TEST_SUITE_P(Police, Prefab, ::testing::ValuesIn(PoliceModels()), CaseName());

TEST(Prefabs, EachRoleCarriesItsTagAndDriver) {
  TownDrive town;
  // Each spawn first moves 12 m on, so the nine cars stand in a row from z = -128 to z = -32
  // without touching. No frame is run: the checks see the cars just as they were built.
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

// --- against real cars ---------------------------------------------------------------

using testing_support::CatalogueCar;
using testing_support::HandlingFigures;
using testing_support::Parking;

// Both ends count as inside.
struct Range {
  float least;
  float most;
};

// What road tests of real cars of the kind show: 0-100 km/h, 100-0 km/h,
// lateral grip on a skid pad and body roll at its limit.
struct RealCars {
  // Must match the catalogue's name exactly, spaces included, unlike the names in the model tables
  // above.
  const char* car;  // the catalogue's name
  const char* kind;
  Range zeroToHundred;  // s
  Range hundredToZero;  // m
  Range lateralGrip;    // g
  Range bodyRoll;       // degrees
};

constexpr Range kBraking{34.0f, 40.0f};
constexpr Range kRoadGrip{0.8f, 0.95f};
constexpr Range kRacerGrip{0.85f, 1.0f};  // semi-slicks on a racer
constexpr Range kRoll{3.0f, 6.0f};

// Needs one row for each catalogue car: a row without a car fails its own test, and a car without
// a row fails EveryCatalogueCarIsCompared.
const RealCars kRealCars[] = {
    {"Hatchback", "hot hatch", {6.0f, 8.5f}, kBraking, kRoadGrip, kRoll},
    {"Sports Coupe", "sports coupe", {4.0f, 6.5f}, kBraking, kRoadGrip, kRoll},
    {"Muscle Car", "muscle car", {5.0f, 7.0f}, kBraking, kRoadGrip, kRoll},
    {"Pickup", "full-size pickup", {8.0f, 11.0f}, kBraking, kRoadGrip, kRoll},
    {"Street Racer", "rear-driven racer", {4.0f, 6.5f}, kBraking, kRacerGrip, kRoll},
    {"Rally Racer", "four-wheel-drive racer", {4.0f, 6.5f}, kBraking, kRacerGrip, kRoll},
    {"Tuner Racer", "front-driven racer", {5.5f, 7.5f}, kBraking, kRacerGrip, kRoll},
    {"Police Cruiser", "police saloon", {6.5f, 9.0f}, kBraking, kRoadGrip, kRoll},
    {"Police Interceptor", "police interceptor", {5.5f, 8.0f}, kBraking, kRoadGrip, kRoll},
};

// Turns a display name into one GoogleTest accepts: "Sports Coupe" becomes "SportsCoupe". The name
// is taken by value, so the caller's string is left alone.
std::string Identifier(std::string name) {
  std::erase(name, ' ');
  return name;
}

// Gives null for an unknown name, which the road test reports as a fatal failure.
const CatalogueCar* FindCatalogueCar(const std::string& name) {
  for (const CatalogueCar& car : testing_support::CatalogueCars()) {
    if (car.name == name) return &car;
  }
  return nullptr;
}

// The two bounds are checked apart and without stopping the test, so the message shows which side
// was missed and the remaining figures are still compared.
void ExpectWithin(float value, Range range, const char* figure, const RealCars& real) {
  EXPECT_GE(value, range.least) << figure << " of the " << real.car << ", a " << real.kind;
  EXPECT_LE(value, range.most) << figure << " of the " << real.car << ", a " << real.kind;
}

struct RoadTest : ::testing::TestWithParam<RealCars> {};

TEST_P(RoadTest, ItsFiguresAreThoseOfARealCarOfItsKind) {
  const RealCars& real = GetParam();
  const CatalogueCar* car = FindCatalogueCar(real.car);
  ASSERT_NE(car, nullptr) << real.car << " is not in the catalogue";
  // One measuring run supplies all the figures checked below.
  const HandlingFigures f = testing_support::MeasureHandling(car->build);
  ExpectWithin(f.zeroToHundred, real.zeroToHundred, "0-100 km/h (s)", real);
  ExpectWithin(f.hundredToZero, real.hundredToZero, "100-0 km/h (m)", real);
  ExpectWithin(f.lateralGrip, real.lateralGrip, "lateral grip (g)", real);
  ExpectWithin(f.bodyRoll, real.bodyRoll, "body roll at the limit (degrees)", real);
  EXPECT_LT(f.strayed, 0.3f) << "it runs straight under full throttle";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, RoadTest, ::testing::ValuesIn(kRealCars),
                         [](const ::testing::TestParamInfo<RealCars>& row) {
                           return Identifier(row.param.car);
                         });

// Looks the other way from the road test: it starts from the catalogue, so a newly added car
// without real figures is noticed.
TEST(RoadTest, EveryCatalogueCarIsCompared) {
  for (const CatalogueCar& car : testing_support::CatalogueCars()) {
    EXPECT_TRUE(std::any_of(std::begin(kRealCars), std::end(kRealCars), [&](const RealCars& real) {
      return car.name == real.car;
    })) << car.name;
  }
}

// --- parked on a ramp ---------------------------------------------------------------

struct Parked : ::testing::TestWithParam<CatalogueCar> {};

// The slope is given as a ratio: 0.2 climbs 1 m in 5, about 11.3 degrees. Both brake settings are
// tried facing each way, as the load on the axles shifts with the direction.
TEST_P(Parked, StaysPutOnATwentyPercentSlopeWithItsBrakesOnAndRollsWhenReleased) {
  const testing_support::VehicleBuild& build = GetParam().build;
  for (const Parking parking : {Parking::Handbrake, Parking::FootAndHandbrake}) {
    for (const bool downhill : {true, false}) {
      EXPECT_LT(testing_support::RampTravel(build, 0.2f, parking, downhill, 10.0f), 0.02f)
          << (parking == Parking::Handbrake ? "handbrake, " : "both brakes, ")
          << (downhill ? "facing downhill" : "facing uphill");
    }
  }
  // The counterpart to the checks above: it shows that the ramp does move a free car, so standing
  // still there is the work of the brakes.
  EXPECT_GT(testing_support::RampTravel(build, 0.1f, Parking::Released, true, 5.0f), 5.0f)
      << "released on a 10 % slope";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Parked, ::testing::ValuesIn(testing_support::CatalogueCars()),
                         [](const ::testing::TestParamInfo<CatalogueCar>& row) {
                           return Identifier(row.param.name);
                         });

// --- the player's cars -------------------------------------------------------------

struct PlayerCar : ::testing::TestWithParam<Model> {};

TEST_P(PlayerCar, NeverExceedsItsMaximumSpeedAndHoldsItFlatOut) {
  TownDrive town;
  VehicleController& car = Spawn(town, GetParam(), TownDrive::StraightStart(), 0);
  // Lowered before InitGears, so the gears are set up with the new limit in place.
  car.maximumSpeed = 90.0f;  // reachable on the 290 m straight
  car.InitGears();
  town.input.SetVirtualAxis("Vertical", 1.0f);
  town.input.SetKey(Key::LeftShift, true);
  float fastest = 0.0f;
  // Starts above any speed the car can reach, so the first late reading replaces it.
  float slowestLate = 1000.0f;
  int frame = 0;
  // Stops 15 m short of the town's edge, or after 1500 frames, which is 30 s at the 50 frames a
  // second these tests run at.
  while (car.transform().position().z < game::town::kHalfExtent - 15.0f && frame < 1500) {
    town.h.RunFrames(1);
    ++frame;
    fastest = std::max(fastest, car.speed());
    // The first 600 frames, 12 s, are left out as the run-up; after them a dip in speed counts
    // against the car.
    if (frame > 600) slowestLate = std::min(slowestLate, car.speed());
  }
  EXPECT_LE(fastest, 90.0f);
  EXPECT_GE(slowestLate, 86.0f) << "it holds its top speed";
}

TEST_P(PlayerCar, TurnsHardAtSeventyWithoutSpinning) {
  TownDrive town;
  VehicleController& car = Spawn(town, GetParam(), town.AddSkidPad(), 0);
  town.input.SetVirtualAxis("Vertical", 1.0f);
  // Fatal: the steering below means little unless the car has reached 70 km/h within 12 s.
  ASSERT_TRUE(town.h.RunUntil([&] { return car.speed() >= 70.0f; }, 600));
  // Taken before any steering, as the base for the turn measured at the end.
  const float heading = car.transform().eulerAngles().y;
  float worstSlide = 0.0f;
  float slowest = 1000.0f;
  // A hundred frames are 2 s. At 70 km/h (19.4 m/s) and 0.9 g a car turns about 26 degrees a
  // second, so some 52 degrees in all, just over the 45 asked for.
  for (int frame = 0; frame < 100; ++frame) {
    // Full lock, the throttle holding about 70 km/h: the turn scrubs some off.
    town.input.SetVirtualAxis("Horizontal", 1.0f);
    town.input.SetVirtualAxis("Vertical", car.speed() < 70.0f ? 1.0f : 0.0f);
    town.h.RunFrames(1);
    const Vec3 v = car.rigidbody->velocity();
    const Vec3 f = car.transform().forward();
    // The slide is the angle between where the car points and where it travels. Heights are zeroed
    // so that pitch does not count: pointing along (0, 0, 1) while moving along (0.17, 0, 0.98) is
    // a slide of about 10 degrees.
    worstSlide = std::max(
        worstSlide,
        std::abs(platform::SignedAngle(Vec3(f.x, 0, f.z), Vec3(v.x, 0, v.z), platform::kVec3Up)));
    slowest = std::min(slowest, car.speed());
  }
  EXPECT_LT(worstSlide, 15.0f);
  EXPECT_GT(slowest, 45.0f) << "still cornering hard";
  // DeltaAngle takes the short way round, so a heading that passes 360 still counts properly: from
  // 350 to 40 is a turn of 50.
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
  // The car stands on corner 0, so it starts by heading for the next one.
  ai.currentWaypoint = 1;
  car.acceptsInput = true;  // as the start countdown leaves it
  int previous = ai.currentWaypoint;
  const bool lapped = town.h.RunUntil(
      [&] {
        // Checked each time the condition is evaluated, so cutting a corner fails the test even if
        // the lap is completed.
        EXPECT_FALSE(TownDrive::OnBlock(car.transform().position()));
        // The target runs 1, 2, 3, 0, 1, so only the step from 0 to 1 closes a lap; starting at 1
        // does not count. `previous` must be updated after this comparison.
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
  // Three roads across and two along from the police car; both stand 3.5 m beside the road's
  // centre and 20 m past a junction.
  VehicleController& player =
      Spawn(town, PlayerModels().front(), Vec3(RoadCentre(3) + 3.5f, 0, RoadCentre(2) + 20), 0);
  VehicleController& cop =
      Spawn(town, GetParam(), Vec3(RoadCentre(0) + 3.5f, 0, RoadCentre(0) + 20), 0);
  // No chase target set: police chase the vehicle the player drives.
  town.h.runtime.GetModule<platform::VehicleSceneManager>()->RegisterPlayerVehicle(player);
  cop.acceptsInput = true;  // as the chase countdown leaves it
  // Measured in a straight line between the two cars' origins, not along the streets.
  auto gap = [&] {
    return platform::Distance(cop.transform().position(), player.transform().position());
  };
  EXPECT_TRUE(town.h.RunUntil([&] { return gap() < 10.0f; }, 3000))
      << gap() << " m left after 60 s";
}

INSTANTIATE_TEST_SUITE_P(Police, PoliceCar, ::testing::ValuesIn(PoliceModels()), CaseName());

}  // namespace
