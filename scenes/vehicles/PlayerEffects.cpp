/*
 * Builds the nitro flames and rear-wheel trails as children of the player's car and hands them to
 * its PlayerVehicleStatus. Both groups start inactive, and the status receives pointers to the
 * group objects, not to the particle components, so activating one object shows the whole group.
 * Positions are worked out from the car's "Chassis" and wheel children, so those must exist before
 * this runs.
 */
#include <string>

#include "missions/PlayerVehicleStatus.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/GameLayers.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::ParticleEffect;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

constexpr Color kFlame{1.0f, 0.55f, 0.1f, 1.0f};
constexpr Color kTrail{0.85f, 0.9f, 1.0f, 0.6f};
constexpr float kTrailHeight = 0.15f;  // m above the ground, behind each rear tyre

// Hidden until the vehicle's status shows it.
GameObject& AddEffect(Runtime& runtime, Transform& parent, const char* name, const Vec3& at) {
  GameObject& effect = runtime.CreateObject(name, &parent);
  effect.SetLayer(layers::kVehicle);
  effect.transform().SetLocalPosition(at);
  effect.SetActive(false);
  return effect;
}

// The middle of the chassis' rear face, low down, where the exhaust is.
Vec3 ExhaustPoint(const GameObject& car) {
  const Transform* chassis = car.transform().Find("Chassis");
  const auto* box =
      chassis != nullptr ? chassis->gameObject().GetComponent<platform::BoxCollider>() : nullptr;
  // A car without the box still gets its flames, at the zero offset, so a wrongly named child
  // shows up in the log and does not stop the build.
  if (box == nullptr) {
    platform::log::Error("The " + car.name() +
                         " has no chassis box; its nitro flames sit at its origin");
    return Vec3(0.0f);
  }
  const Vec3 centre = chassis->localPosition() + box->center;
  // Backwards is negative z. A box 0.6 m high and 4.4 m long puts the point 0.15 m below its
  // centre and 2.2 m behind it.
  return centre + Vec3(0.0f, -box->size.y * 0.25f, -box->size.z * 0.5f);
}

void AddTrail(Runtime& runtime, GameObject& car, GameObject& trails, const char* wheel) {
  const Transform* mount = car.transform().Find(wheel);
  if (mount == nullptr) {
    platform::log::Error("The " + car.name() + " has no " + wheel + "; it leaves no trail there");
    return;
  }
  const Vec3 at = mount->localPosition();
  GameObject& trail = runtime.CreateObject(std::string(wheel) + "Trail", &trails.transform());
  trail.SetLayer(layers::kVehicle);
  // The trails object sits at the car's origin, so the wheel's x and z carry over unchanged; only
  // the height is replaced.
  trail.transform().SetLocalPosition(Vec3(at.x, kTrailHeight, at.z));
  auto& streak = trail.AddComponent<ParticleEffect>();
  streak.emissionRate = 60.0f;
  streak.lifetime = 0.6f;
  streak.areaSize = Vec3(0.05f, 0.05f, 0.3f);
  streak.velocity = Vec3(0.0f);  // left hanging in the air behind the car
  streak.color = kTrail;
}

}  // namespace

// The status must already be on the car: without it nothing is created.
void AddPlayerVehicleEffects(Runtime& runtime, GameObject& car) {
  auto* status = car.GetComponent<PlayerVehicleStatus>();
  if (status == nullptr) {
    platform::log::Error("The " + car.name() + " has no vehicle status to show its effects");
    return;
  }
  GameObject& flames = AddEffect(runtime, car.transform(), "NosFlames", ExhaustPoint(car));
  auto& fire = flames.AddComponent<ParticleEffect>();
  fire.emissionRate = 240.0f;
  fire.lifetime = 0.15f;
  fire.areaSize = Vec3(0.12f, 0.12f, 0.05f);
  // Over its 0.15 s life a flame particle covers about 0.9 m at this speed.
  fire.velocity = Vec3(0.0f, 0.0f, -6.0f);  // out of the exhaust, backwards
  fire.color = kFlame;
  status->nosFlamParticles = &flames;

  GameObject& trails = AddEffect(runtime, car.transform(), "SpeedTrails", Vec3(0.0f));
  AddTrail(runtime, car, trails, "RearLeftWheel");
  AddTrail(runtime, car, trails, "RearRightWheel");
  status->trails = &trails;
}

}  // namespace game
