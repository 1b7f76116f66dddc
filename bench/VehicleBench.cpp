// One fixed step of 30 cars driving down the town's streets: through the
// vehicle package (a whole frame of one fixed step: the controllers'
// physics ticks, the world's step, the wheel models) and as bare Bullet
// raycast vehicles on the same chassis, with the same ground mesh and boxes.
// Both hold about 50 km/h; every few seconds, outside the timing, the cars
// are put back at their starting places at speed, so they never reach the
// walls. Also one ray onto a road of that town, each way; and, once, the
// road-test figures of every catalogue car.

#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/RawGround.h"
#include "core/GameTags.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/Maps.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "tests/support/HandlingFigures.h"

namespace {

TC_RATIO_GOAL({"BM_PhysicsStep/30", "BM_RawBulletStep/30", 1.25, false});
TC_RATIO_GOAL({"BM_Raycast", "BM_RawBulletRaycast", 1.25, false});

using platform::Vec3;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 150;
constexpr int kStepsBetweenResets = 250;  // 5 s, about 70 m at 50 km/h
constexpr float kCruiseKmh = 50.0f;
const game::CarSpec& kCar = game::kHatchback;

// Three cars a lane on both lanes of the five north-south roads, heading north.
Vec3 StartOf(int i) {
  const int lane = i % 10;
  const float x =
      game::town::RoadCentre(lane / 2) + (lane % 2 == 0 ? -1.0f : 1.0f) * game::town::kLaneOffset;
  return Vec3(x, 0.0f, -140.0f + 40.0f * static_cast<float>(i / 10));
}

void AddTownModules(platform::Runtime& runtime) {
  runtime.AddModule<platform::PhysicsWorld>(runtime);
  runtime.AddModule<platform::NavMesh>();
  runtime.AddModule<platform::Input>(runtime);
  runtime.AddModule<platform::VehicleSettings>();
  runtime.AddModule<platform::VehicleSceneManager>();
  game::RegisterGameTags(runtime);
  game::RegisterGameLayers(runtime);
}

// --- through the package ----------------------------------------------------------------

struct PackageTown {
  explicit PackageTown(int cars) {
    AddTownModules(runtime);
    platform::Runtime::BuildScope scope(runtime);
    game::BuildTownMap(runtime, game::MakeMapMaterials());
    const game::VehicleMaterials materials = game::MakeVehicleMaterials(kCar);
    for (int i = 0; i < cars; ++i) {
      platform::GameObject& root = game::BuildHatchback(runtime, materials);
      root.transform().SetPosition(StartOf(i));
      auto* car = root.GetComponent<platform::VehicleController>();
      car->externalControl = true;
      car->throttleInput = 1.0f;
      car->maximumSpeed = kCruiseKmh;  // the controller holds it
      car->InitGears();
      vehicles.push_back(car);
    }
  }

  void Step() { runtime.Frame(kStep); }
  // Back at the start, heading north at the speed it had.
  void Reset() {
    for (size_t i = 0; i < vehicles.size(); ++i) {
      platform::VehicleController& car = *vehicles[i];
      const float speed = car.speed() / 3.6f;
      car.transform().SetPositionAndRotation(StartOf(static_cast<int>(i)), platform::kQuatIdentity);
      car.rigidbody->SetVelocity(Vec3(0.0f, 0.0f, speed));
      car.rigidbody->SetAngularVelocity(Vec3(0.0f));
    }
  }

  platform::Runtime runtime;
  std::vector<platform::VehicleController*> vehicles;
};

// --- bare Bullet ---------------------------------------------------------------------------

using bench::Bt;

// Bullet's default caster, but blind to the vehicle's own chassis, which the
// wheel mounts sit inside.
class ChassisBlindRaycaster : public btVehicleRaycaster {
 public:
  ChassisBlindRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct NotChassis : btCollisionWorld::ClosestRayResultCallback {
      NotChassis(const btVector3& a, const btVector3& b, const btCollisionObject& c)
          : ClosestRayResultCallback(a, b), chassis(c) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != &chassis && ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject& chassis;
    };
    NotChassis hit(from, to, chassis_);
    world_.rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    result.m_distFraction = hit.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

// The town's static colliders, read from the map the game builds.
struct TownGeometry {
  struct Box {
    Vec3 centre;
    Vec3 size;
  };
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<Box> boxes;

  TownGeometry() {
    platform::Runtime runtime;
    AddTownModules(runtime);
    {
      platform::Runtime::BuildScope scope(runtime);
      game::BuildTownMap(runtime, game::MakeMapMaterials());
    }
    for (const auto* mesh : runtime.FindObjectsOfType<platform::MeshCollider>()) {
      const auto base = static_cast<uint32_t>(vertices.size());
      for (const Vec3& v : mesh->vertices) vertices.push_back(mesh->transform().TransformPoint(v));
      for (uint32_t index : mesh->indices) indices.push_back(base + index);
    }
    for (const auto* box : runtime.FindObjectsOfType<platform::BoxCollider>()) {
      boxes.push_back({box->transform().TransformPoint(box->center), box->size});
    }
  }
};

// Bullet's default friction for objects that set none.
constexpr float kDefaultFriction = 0.5f;

struct RawTown {
  explicit RawTown(int cars)
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        ground(world, town.vertices, town.indices, kDefaultFriction),
        chassisShape(Bt(kCar.bodySize * 0.5f)),
        cabinShape(Bt(kCar.cabinSize * 0.5f)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const TownGeometry::Box& box : town.boxes) ground.AddBox(box.size, box.centre);

    // The prefab's chassis and cabin boxes around its centre of mass.
    const Vec3 centre(0.0f, kCar.centreOfMassHeight, kCar.centreOfMassOffset);
    const Vec3 lower(0.0f, kCar.groundClearance + kCar.bodySize.y * 0.5f, 0.0f);
    const Vec3 cabin(0.0f, kCar.groundClearance + kCar.bodySize.y + kCar.cabinSize.y * 0.5f,
                     kCar.cabinOffset);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), Bt(lower - centre)),
                           &chassisShape);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), Bt(cabin - centre)),
                           &cabinShape);
    btVector3 inertia;
    compound.calculateLocalInertia(kCar.mass, inertia);
    for (int i = 0; i < cars; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(kCar.mass, nullptr, &compound, inertia);
      info.m_startWorldTransform = Start(i);
      auto& body = *bodies.emplace_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(&body);
      body.forceActivationState(DISABLE_DEACTIVATION);
      auto& raycaster =
          *raycasters.emplace_back(std::make_unique<ChassisBlindRaycaster>(world, body));
      auto& vehicle = *vehicles.emplace_back(std::make_unique<btRaycastVehicle>(
          btRaycastVehicle::btVehicleTuning(), &body, &raycaster));
      vehicle.setCoordinateSystem(0, 1, 2);
      AddWheels(vehicle, centre);
      world.addAction(&vehicle);
    }
  }
  ~RawTown() {
    for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  RawTown(const RawTown&) = delete;
  RawTown& operator=(const RawTown&) = delete;

  static btTransform Start(int i) {
    const Vec3 centre(0.0f, kCar.centreOfMassHeight, kCar.centreOfMassOffset);
    return btTransform(btQuaternion::getIdentity(), Bt(StartOf(i) + centre));
  }

  // The prefab's wheels, springs at the same rates, its front wheels driven.
  static void AddWheels(btRaycastVehicle& vehicle, const Vec3& centre) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = kCar.spring / kCar.mass;
    tuning.m_suspensionCompression = kCar.damper / kCar.mass;
    tuning.m_suspensionDamping = kCar.damper / kCar.mass;
    tuning.m_frictionSlip = 1.0f;
    tuning.m_maxSuspensionForce = 8.0f * kCar.mass * 9.81f;
    const float travel = kCar.suspensionDistance * 0.5f;
    const float rest = travel + kCar.mass * 9.81f / 4.0f / kCar.spring;
    tuning.m_maxSuspensionTravelCm = rest * 100.0f;
    for (int w = 0; w < 4; ++w) {
      const bool front = w < 2;
      const Vec3 mount((w % 2 == 0 ? -0.5f : 0.5f) * kCar.track, kCar.wheelRadius + travel,
                       (front ? 0.5f : -0.5f) * kCar.wheelbase);
      btWheelInfo& wheel =
          vehicle.addWheel(Bt(mount - centre), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                           kCar.wheelRadius, tuning, front);
      wheel.m_rollInfluence = 0.5f;
    }
  }

  void Step() {
    for (auto& vehicle : vehicles) {
      const float force = vehicle->getCurrentSpeedKmHour() < kCruiseKmh ? 2500.0f : 0.0f;
      vehicle->applyEngineForce(force, 0);
      vehicle->applyEngineForce(force, 1);
    }
    world.stepSimulation(kStep, 0, kStep);
  }
  void Reset() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody& body = *bodies[i];
      const float speed = static_cast<float>(body.getLinearVelocity().length());
      body.setWorldTransform(Start(static_cast<int>(i)));
      body.setLinearVelocity(btVector3(0, 0, speed));
      body.setAngularVelocity(btVector3(0, 0, 0));
      world.updateSingleAabb(&body);
    }
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  const TownGeometry town;
  bench::RawGround ground;  // Bullet's default friction, as the layer's statics
  btBoxShape chassisShape;
  btBoxShape cabinShape;
  btCompoundShape compound{false};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<ChassisBlindRaycaster>> raycasters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
};

// Warms up, then times single steps, putting the cars back now and then.
template <class Town>
void Drive(benchmark::State& state, Town& town) {
  for (int i = 0; i < kWarmUpSteps; ++i) town.Step();
  town.Reset();
  int steps = 0;
  for (auto _ : state) {
    town.Step();
    if (++steps == kStepsBetweenResets) {
      state.PauseTiming();
      town.Reset();
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PhysicsStep(benchmark::State& state) {
  PackageTown town(static_cast<int>(state.range(0)));
  Drive(state, town);
  float slowest = 1000.0f;
  float drift = 0.0f;
  for (size_t i = 0; i < town.vehicles.size(); ++i) {
    slowest = std::min(slowest, town.vehicles[i]->speed());
    drift = std::max(drift, std::abs(town.vehicles[i]->transform().position().x -
                                     StartOf(static_cast<int>(i)).x));
  }
  state.counters["slowest_kmh"] = slowest;
  state.counters["drift_m"] = drift;
}
BENCHMARK(BM_PhysicsStep)->Arg(30);

void BM_RawBulletStep(benchmark::State& state) {
  RawTown town(static_cast<int>(state.range(0)));
  Drive(state, town);
  float slowest = 1000.0f;
  for (const auto& vehicle : town.vehicles)
    slowest = std::min(slowest, vehicle->getCurrentSpeedKmHour());
  state.counters["slowest_kmh"] = slowest;
}
BENCHMARK(BM_RawBulletStep)->Arg(30);

// One ray straight down onto a road of the town, the 30 cars driving
// elsewhere, through the layer and in the bare world. A good part of a ray's
// cost is its walk through the broadphase trees, and Bullet keeps sleeping
// statics in a tree of their own: the bare world's statics sleep as the
// layer's do, or the one ray would compare two trees of different shapes
// instead of the layer with Bullet.
const Vec3 kRayOrigin(game::town::RoadCentre(3), 30.0f, game::town::BlockCentre(0, 1).z);

void BM_Raycast(benchmark::State& state) {
  PackageTown town(30);
  for (int i = 0; i < kWarmUpSteps; ++i) town.Step();  // the broadphase settles in both
  const platform::PhysicsWorld& physics = *town.runtime.GetModule<platform::PhysicsWorld>();
  platform::RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.Raycast(kRayOrigin, Vec3(0, -1, 0), hit, 100.0f));
  }
  state.counters["distance"] = hit.distance;  // the same hit as the bare world's
}
BENCHMARK(BM_Raycast);

void BM_RawBulletRaycast(benchmark::State& state) {
  RawTown town(30);
  town.ground.SleepLikeTheLayer();
  for (int i = 0; i < kWarmUpSteps; ++i) town.Step();
  const btVector3 from = Bt(kRayOrigin);
  const btVector3 to = Bt(kRayOrigin + Vec3(0, -100, 0));
  float fraction = 0.0f;
  for (auto _ : state) {
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    town.world.rayTest(from, to, result);
    benchmark::DoNotOptimize(result.hasHit());
    fraction = result.m_closestHitFraction;
  }
  state.counters["distance"] = fraction * 100.0f;
}
BENCHMARK(BM_RawBulletRaycast);

// --- the catalogue's handling ---------------------------------------------------------------

// Not a timing: one road test per car, its figures as counters, so a run
// prints the table the tuning is read from.
void BM_Handling(benchmark::State& state, const testing_support::CatalogueCar* car) {
  testing_support::HandlingFigures f;
  for (auto _ : state) f = testing_support::MeasureHandling(car->build);
  state.counters["0-100_s"] = f.zeroToHundred;
  state.counters["100-0_m"] = f.hundredToZero;
  state.counters["grip_g"] = f.lateralGrip;
  state.counters["roll_deg"] = f.bodyRoll;
}

const bool kHandlingRegistered = [] {
  for (const testing_support::CatalogueCar& car : testing_support::CatalogueCars()) {
    benchmark::RegisterBenchmark(("BM_Handling/" + car.name).c_str(), BM_Handling, &car)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
