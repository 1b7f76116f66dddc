#pragma once
// The rigid-body world: a Bullet dynamics world behind the engine's objects.
// Add it once with runtime.AddModule<PhysicsWorld>(runtime); Rigidbody and
// Collider components join it when they activate.
//
// FixedStep(dt), once per fixed step after the PhysicsTick hooks:
//   a. placements game code changed go to Bullet: static colliders, triggers
//      and kinematic bodies follow their objects, dynamic bodies are put there
//   b. drag: v *= max(0, 1 - drag * dt), ω likewise (Bullet's damping is off)
//   c. one Bullet step of exactly dt
//   d. dynamic bodies' poses go back to their objects
//   e. VolumeEntered, then VolumeLeft, then Impact hooks
//
// Pairs: a trigger pair needs a rigidbody (kinematic or not) on one side, a
// contact pair a dynamic body; the layer matrix can rule out either (a body
// meets others on its own object's layer, whatever its parts' layers). Hooks
// go to the collider's object and to its rigidbody's object when that
// differs, to every component there that overrides them, disabled ones
// included, so a handler can enable its component in response.
//
// Bullet's material and contact callbacks are process-wide; the world sets
// them: a pair's friction and bounciness are the means of its two sides, and
// contacts on triangle meshes are corrected at the meshes' inner edges.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeModule.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btVector3;

namespace platform {

class Collider;
class PhysicsEvents;
class Rigidbody;
class Runtime;

inline constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld : public RuntimeModule {
 public:
  static constexpr int kLayerCount = 32;

  explicit PhysicsWorld(Runtime& runtime);  // as every module is made; nothing kept yet
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s², read at every step
  bool queriesHitTriggers = true;    // what QueryTriggers::UseGlobal means

  // Colliders on layers a and b neither collide nor trigger each other.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  void FixedStep(float fixedDeltaTime) override;

  // The nearest collider along the ray, up to maxDistance metres. Colliders
  // count when their own object's layer is in layerMask; `ignore` skips one
  // body with its colliders and triggers. A zero direction or a non-positive
  // distance hits nothing. Placements moved by game code are seen after the
  // next step.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
               uint32_t layerMask = kAllLayers,
               QueryTriggers queryTriggers = QueryTriggers::UseGlobal,
               const Rigidbody* ignore = nullptr) const;
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggers queryTriggers = QueryTriggers::UseGlobal,
                                     const Rigidbody* ignore = nullptr) const;

  // For the vehicle package (actions, its ray caster).
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class PhysicsEvents;
  friend class PhysicsVehicleRaycaster;
  class PairFilter;
  class RayCollector;

  struct RayQuery {
    uint32_t layerMask = kAllLayers;
    bool hitTriggers = true;
    const Rigidbody* ignore = nullptr;
  };

  // --- membership (called by the components) -------------------------------
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void QueueResolve(Collider& c);
  void QueueRebuild(Rigidbody& b);

  // Decides pending attachments and rebuilds pending bodies.
  void Sync();
  // Queries bring pending structure up to date first; that changes no
  // observable state, so they stay const.
  void SyncForQuery() const;
  void Resolve(Collider& c);
  void Detach(Collider& c);
  Rigidbody* FindBody(const Collider& c) const;
  void AddStandalone(Collider& c);
  void RemoveStandalone(Collider& c);
  void Refilter(btCollisionObject& object);

  // --- the step --------------------------------------------------------------
  void PushPlacements();
  void ApplyDragAndRecordVelocities(float dt);
  void WriteBack();

  // --- filtering and lookup ---------------------------------------------------
  bool ShouldPair(const btCollisionObject& x, const btCollisionObject& y) const;
  static Collider* ColliderOf(const btCollisionObject& object, int part);
  bool RayAccepts(const Collider& c, const RayQuery& q) const;
  bool CastRay(const btVector3& from, const btVector3& to, const RayQuery& q, RaycastHit& hit,
               const btCollisionObject** object) const;
  RayQuery MakeQuery(uint32_t layerMask, QueryTriggers queryTriggers,
                     const Rigidbody* ignore) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<PairFilter> filter_;  // outlives the world that calls it
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::array<uint32_t, kLayerCount> ignored_{};  // bit b of row a: a and b ignore each other
  Vec3 appliedGravity_{0.0f};
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Ref<Collider>> resolveQueue_;
  std::vector<Ref<Rigidbody>> rebuildQueue_;
  bool refilterAll_ = false;
  bool stepping_ = false;
  std::unique_ptr<PhysicsEvents> events_;
};

}  // namespace platform
