/*
 * Gives each physics test its own runtime with a PhysicsWorld in it, and short calls to fill and
 * probe that world. A test builds objects by name, runs frames through the harness or steps the
 * world itself, then looks at bodies, ray hits or recorded hooks. The builders return references
 * to objects that live in the harness's runtime, so these are valid only while the fixture and the
 * object exist. Names matter, since ray hits and recorded lines are compared by them.
 */
#pragma once
// A runtime with a physics world, builders for the small scenes the physics
// tests use, and a component that writes down every physics hook it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Harness.h"

namespace physics_test {

using platform::BoxCollider;
using platform::Collider;
using platform::Collision;
using platform::Component;
using platform::GameObject;
using platform::MeshCollider;
using platform::PhysicsWorld;
using platform::RaycastHit;
using platform::Rigidbody;
using platform::SphereCollider;
using platform::Vec3;

// "<object> entered <other>", "<object> left <other>", "<object> hit <other>".
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& lines) : lines_(lines) {}
  void OnVolumeEntered(Collider& other) override { Note("entered", other); }
  void OnVolumeLeft(Collider& other) override { Note("left", other); }
  // Keeps a copy of the whole Collision besides the line, so a test can look at its details after
  // the step that reported it.
  void OnImpact(const Collision& collision) override {
    Note("hit", *collision.collider);
    impacts.push_back(collision);
  }

  std::vector<Collision> impacts;

 private:
  // The object carrying the recorder comes first and the other one last, so the same contact reads
  // differently from each side.
  void Note(const char* what, const Collider& other) {
    lines_.push_back(name() + " " + what + " " + other.name());
  }
  // Not owned: the list must outlive the last hook this component receives. Recorders given the
  // same list write to it in the order their hooks run.
  std::vector<std::string>& lines_;
};

struct PhysicsFixture : ::testing::Test {
  // The world is a module of the harness's runtime; the fixture only keeps a reference to it.
  PhysicsFixture() : world(h.runtime.AddModule<PhysicsWorld>(h.runtime)) {}

  // Builders set fields inside a build scope, before the components wake.
  GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size,
                  GameObject* parent = nullptr) {
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& o = h.Create(name, parent != nullptr ? &parent->transform() : nullptr);
    // A world position even under a parent: a box put at (0, 10, 2) under a car at (0, 10, 0) sits
    // 2 m along z from the car, not 10 m above it.
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }
  GameObject& Trigger(const std::string& name, const Vec3& position, const Vec3& size,
                      GameObject* parent = nullptr) {
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& o = h.Create(name, parent != nullptr ? &parent->transform() : nullptr);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o;
  }
  // A dynamic sphere of radius 0.5.
  Rigidbody& Ball(const std::string& name, const Vec3& position, float mass = 1.0f,
                  bool gravity = true) {
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& o = h.Create(name);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.mass = mass;
    body.useGravity = gravity;
    return body;
  }
  // A flat square of two triangles per cell, at height y.
  GameObject& MeshFloor(const std::string& name, float halfWidth, float y, int cells = 4) {
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& o = h.Create(name);
    auto& mesh = o.AddComponent<MeshCollider>();
    // A half width of 2 with 4 cells gives cells of 1 m. The division needs cells to be greater
    // than 0.
    const float cell = 2.0f * halfWidth / static_cast<float>(cells);
    // Both loops include the last line of the grid: n cells a side need n + 1 vertices a side,
    // stored row by row with x running fastest.
    for (int z = 0; z <= cells; ++z) {
      for (int x = 0; x <= cells; ++x) {
        mesh.vertices.emplace_back(-halfWidth + cell * static_cast<float>(x), y,
                                   -halfWidth + cell * static_cast<float>(z));
      }
    }
    const auto row = static_cast<uint32_t>(cells + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
      for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
        const uint32_t i = z * row + x;
        // With 4 cells a row has 5 vertices, so cell 0 gives (0, 5, 1) and (1, 5, 6). Both
        // triangles turn the same way, with their normals up, and share the diagonal from 1 to 5.
        mesh.indices.insert(mesh.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
      }
    }
    return o;
  }

  bool RayDown(const Vec3& from, RaycastHit& hit, float distance = 100.0f,
               uint32_t mask = platform::kAllLayers,
               platform::QueryTriggers triggers = platform::QueryTriggers::UseGlobal,
               const Rigidbody* ignore = nullptr) const {
    // The direction has length 1 and points straight down, so the hit distance is the height
    // difference between the start and the surface.
    return world.Raycast(from, Vec3(0, -1, 0), hit, distance, mask, triggers, ignore);
  }

  // Must stay declared before world: members are initialised in this order, and world is obtained
  // from h.runtime.
  testing_support::Harness h;
  PhysicsWorld& world;
};

}  // namespace physics_test
