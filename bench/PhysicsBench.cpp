// One fixed step of plain car-sized bodies resting on a small town, through
// the physics layer (PhysicsWorld::FixedStep called directly, so the rest of
// the frame is not measured) and in a bare Bullet world with the same bodies
// and ground. The vehicles on the real town are in VehicleBench.cpp.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/RawGround.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

TC_RATIO_GOAL({"BM_BodiesStep/30", "BM_RawBulletBodiesStep/30", 1.25, false});

using platform::Vec3;

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;
const Vec3 kChassis(1.8f, 1.2f, 4.2f);  // metres
constexpr float kCarMass = 1200.0f;     // kg

// A flat grid of road quads, 40 x 40 cells of 5 m (3200 triangles), and a
// block of buildings.
struct Town {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<Vec3> buildingCentres;
  Vec3 buildingSize{12.0f, 20.0f, 12.0f};

  Town() {
    constexpr int cells = 40;
    constexpr float cell = 5.0f;
    constexpr float half = cells * cell / 2;
    for (int z = 0; z <= cells; ++z) {
      for (int x = 0; x <= cells; ++x) {
        vertices.emplace_back(-half + cell * static_cast<float>(x), 0.0f,
                              -half + cell * static_cast<float>(z));
      }
    }
    constexpr uint32_t row = cells + 1;
    for (uint32_t z = 0; z < cells; ++z) {
      for (uint32_t x = 0; x < cells; ++x) {
        const uint32_t i = z * row + x;
        indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
      }
    }
    for (int bx = -2; bx <= 2; ++bx) {
      for (int bz = -1; bz <= 1; ++bz) {
        buildingCentres.emplace_back(40.0f * static_cast<float>(bx), 10.0f,
                                     60.0f * static_cast<float>(bz) + 30.0f);
      }
    }
  }
};

// Cars stand in rows along the roads, the chassis resting on the ground.
Vec3 CarPosition(int i) {
  return Vec3(-30.0f + 6.0f * static_cast<float>(i % 6), 0.0f,
              -20.0f + 8.0f * static_cast<float>(i / 6));
}

// --- through the layer ---------------------------------------------------------

struct LayerTown {
  explicit LayerTown(int cars) : world(runtime.AddModule<platform::PhysicsWorld>(runtime)) {
    const Town town;
    platform::Runtime::BuildScope scope(runtime);
    auto& ground = runtime.CreateObject("Ground").AddComponent<platform::MeshCollider>();
    ground.vertices = town.vertices;
    ground.indices = town.indices;
    for (const Vec3& centre : town.buildingCentres) {
      platform::GameObject& building = runtime.CreateObject("Building");
      building.transform().SetPosition(centre);
      building.AddComponent<platform::BoxCollider>().size = town.buildingSize;
    }
    for (int i = 0; i < cars; ++i) {
      platform::GameObject& car = runtime.CreateObject("Car" + std::to_string(i));
      car.transform().SetPosition(CarPosition(i));
      auto& body = car.AddComponent<platform::Rigidbody>();
      body.mass = kCarMass;
      // Like a vehicle: the chassis collider on a child object.
      platform::GameObject& chassis = runtime.CreateObject("Chassis", &car.transform());
      chassis.transform().SetLocalPosition(Vec3(0, kChassis.y / 2, 0));
      chassis.AddComponent<platform::BoxCollider>().size = kChassis;
      bodies.push_back(&body);
    }
  }

  void Settle() {
    world.FixedStep(kStep);
    // Cars never sleep: the vehicle package keeps its chassis awake.
    for (platform::Rigidbody* body : bodies) {
      body->bulletBody()->forceActivationState(DISABLE_DEACTIVATION);
    }
    for (int i = 0; i < kSettleSteps; ++i) world.FixedStep(kStep);
  }

  platform::Runtime runtime;
  platform::PhysicsWorld& world;
  std::vector<platform::Rigidbody*> bodies;
};

void BM_BodiesStep(benchmark::State& state) {
  LayerTown town(static_cast<int>(state.range(0)));
  town.Settle();
  for (auto _ : state) town.world.FixedStep(kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The same work as the bare world: one ground manifold per car.
  state.counters["manifolds"] = town.world.bulletWorld().getDispatcher()->getNumManifolds();
}
BENCHMARK(BM_BodiesStep)->Arg(30);

// --- bare Bullet -----------------------------------------------------------------

using bench::Bt;

struct RawTown {
  explicit RawTown(int cars)
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        ground(world, town.vertices, town.indices, 0.6f),
        chassisShape(Bt(kChassis * 0.5f)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const Vec3& centre : town.buildingCentres) ground.AddBox(town.buildingSize, centre);
    // Like a vehicle: the chassis a child of a compound, the body at its centre.
    compound.addChildShape(btTransform::getIdentity(), &chassisShape);
    btVector3 inertia;
    compound.calculateLocalInertia(kCarMass, inertia);
    for (int i = 0; i < cars; ++i) {
      const btTransform at(btQuaternion::getIdentity(),
                           Bt(CarPosition(i) + Vec3(0, kChassis.y / 2, 0)));
      btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &compound, inertia);
      info.m_startWorldTransform = at;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      auto& body = *bodies.emplace_back(std::make_unique<btRigidBody>(info));
      body.setFriction(0.6f);
      world.addRigidBody(&body);
      body.forceActivationState(DISABLE_DEACTIVATION);
    }
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  }
  ~RawTown() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  RawTown(const RawTown&) = delete;
  RawTown& operator=(const RawTown&) = delete;

  const Town town;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  bench::RawGround ground;  // the same ground as the layer's
  btBoxShape chassisShape;
  btCompoundShape compound{false};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_RawBulletBodiesStep(benchmark::State& state) {
  RawTown town(static_cast<int>(state.range(0)));
  for (auto _ : state) town.world.stepSimulation(kStep, 0, kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["manifolds"] = town.dispatcher.getNumManifolds();
}
BENCHMARK(BM_RawBulletBodiesStep)->Arg(30);

}  // namespace
