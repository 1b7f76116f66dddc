/*
 * Turns the state of a car's controller and rigidbody into loops and one-shot sounds.
 * AddVehicleSounds builds the sources once and hands them to a component on the car's root; after
 * that each late tick works out pitch and volumes and lets Keep start, adjust or stop the loops.
 * Crashes and pickups go round that cycle and play a one-shot when they happen. Without an audio
 * module, a source or a clip the sound is skipped.
 */
#include "scenes/vehicles/VehicleSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameTags.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/vehicle/WheelCollider.h"
#include "scenes/sounds/GameSounds.h"

namespace game {
namespace {

using platform::AudioSource;
using platform::Ref;

constexpr float kPlayerLoudness = 1.0f;
constexpr float kOtherLoudness = 0.7f;
constexpr float kEngineIdleVolume = 0.35f;
constexpr float kEngineThrottleVolume = 0.4f;
constexpr float kCarHearing = 120.0f;    // m: a car's own sounds fade out by here
constexpr float kSirenHearing = 300.0f;  // m: a siren carries further

AudioSource& AddSource(platform::GameObject& object, std::shared_ptr<platform::AudioClip> clip,
                       bool loop, float hearing) {
  auto& source = object.AddComponent<AudioSource>();
  source.clip = std::move(clip);
  source.loop = loop;
  source.playOnAwake = false;
  source.SetSpatialBlend(1.0f);
  source.rolloffMode = platform::AudioRolloffMode::Custom;
  source.maxDistance = hearing;
  return source;
}

// Plays the loop at `volume` while `wanted`, stops it otherwise.
void Keep(const Ref<AudioSource>& source, bool wanted, float volume) {
  // Runs every late tick, so Play and Stop are called only on a change of state; a loop already
  // running just gets its new volume.
  if (!source || !source->clip || !source->isActiveAndEnabled()) return;
  if (!wanted) {
    if (source->isPlaying()) source->Stop();
    return;
  }
  source->SetVolume(volume);
  if (!source->isPlaying()) source->Play();
}

// Signed rim speed in m/s: a 0.32 m wheel at 600 rpm turns 10 times a second over 2.01 m, about
// 20.1 m/s.
float WheelGroundSpeed(const platform::WheelCollider& wheel) {
  return wheel.rpm * 2.0f * std::numbers::pi_v<float> * wheel.radius / 60.0f;
}

}  // namespace

float VehicleSounds::Loudness() const {
  return gameObject().CompareTag(tags::kPlayer) ? kPlayerLoudness : kOtherLoudness;
}

// Linear between the rev limits and clamped outside them: halfway gives 0.6 + 2.0 * 0.5 = 1.6. The
// range is at least 1 rpm, so equal limits don't divide by zero.
float VehicleSounds::EnginePitch() const {
  if (!car) return kIdlePitch;
  const float range = std::max(car->maxEngineRPM - car->minEngineRPM, 1.0f);
  const float share = std::clamp((car->engineRPM() - car->minEngineRPM) / range, 0.0f, 1.0f);
  return kIdlePitch + (kTopPitch - kIdlePitch) * share;
}

float VehicleSounds::Slip() const {
  if (!car || !body) return 0.0f;
  const platform::Vec3 velocity = body->velocity();
  const float along = platform::Dot(velocity, transform().forward());
  float slip = 0.0f;
  bool grounded = false;
  for (const auto* wheel :
       {&car->frontLeftWheel, &car->frontRightWheel, &car->rearLeftWheel, &car->rearRightWheel}) {
    // A wheel in the air may spin freely without scrubbing the road, so only grounded wheels
    // count; with none grounded, even a sideways flight gives 0.
    if (!*wheel || !(*wheel)->isGrounded()) continue;
    grounded = true;
    slip = std::max(slip, std::fabs(WheelGroundSpeed(**wheel) - along));
  }
  if (!grounded) return 0.0f;
  return std::max(slip, std::fabs(platform::Dot(velocity, transform().right())));
}

// Reads car unchecked: OnLateTick, its caller, has already returned when there is no car.
bool VehicleSounds::sirenWanted() const {
  return gameObject().CompareTag(tags::kCop) && car->acceptsInput && car->engineRunning();
}

void VehicleSounds::OnLateTick() {
  if (!car || runtime().GetModule<platform::Audio>() == nullptr) return;
  const float loudness = Loudness();
  if (engine) engine->SetPitch(EnginePitch());
  const float throttle = std::clamp(car->throttleInput, 0.0f, 1.0f);
  // Idle plays at 0.35 and full throttle at 0.75, before loudness. A negative throttle counts as
  // idle.
  Keep(engine, car->engineRunning(),
       loudness * (kEngineIdleVolume + kEngineThrottleVolume * throttle));
  // 5 m/s of slip gives (5 - 2.5) / 5 = 0.5; at 2.5 or less the result is 0, which stops the loop.
  const float squeal =
      std::clamp((Slip() - kSlipSquealStart) / (kSlipSquealFull - kSlipSquealStart), 0.0f, 1.0f);
  Keep(tyres, squeal > 0.0f, loudness * 0.6f * squeal);
  Keep(boost, car->isBoosting(), loudness * 0.7f);
  Keep(siren, sirenWanted(), 0.8f);
}

void VehicleSounds::OnImpact(const platform::Collision& collision) {
  if (!crashes || !crashes->clip || !crashes->isActiveAndEnabled()) return;
  if (runtime().GetModule<platform::Audio>() == nullptr) return;
  float speed = glm::length(collision.relativeVelocity);
  if (collision.contactCount > 0) {
    // Only the speed along the first contact's normal counts, so a fast scrape along a wall stays
    // quiet. Without contacts the whole relative speed is used.
    speed = std::fabs(platform::Dot(collision.relativeVelocity, collision.contacts[0].normal));
  }
  const double now = runtime().clock().time;
  if (speed < kCrashSpeed || now - lastCrash_ < kCrashGap) return;
  // Set only when a crash sounds, so soft touches don't extend the gap.
  lastCrash_ = now;
  crashes->PlayOneShot(crashes->clip, Loudness() * std::clamp(speed / kLoudestCrash, 0.1f, 1.0f));
}

void VehicleSounds::PlayPickup() {
  if (!chimes || !chimes->clip || !chimes->isActiveAndEnabled()) return;
  if (runtime().GetModule<platform::Audio>() == nullptr) return;
  chimes->PlayOneShot(chimes->clip);
}

void AddVehicleSounds(platform::Runtime& runtime, platform::GameObject& root) {
  const SoundsData* bank = GameSounds::In(runtime);
  if (bank == nullptr) return;
  const SoundsData& clips = *bank;
  platform::GameObject& object = runtime.CreateObject("Sounds", &root.transform());
  auto& sounds = root.AddComponent<VehicleSounds>();
  sounds.car = root.GetComponent<platform::VehicleController>();
  sounds.body = root.GetComponent<platform::Rigidbody>();
  sounds.engine = &AddSource(object, clips.engineLoop, true, kCarHearing);
  sounds.tyres = &AddSource(object, clips.tyreSqueal, true, kCarHearing);
  sounds.boost = &AddSource(object, clips.nitro, true, kCarHearing);
  sounds.siren = &AddSource(object, clips.siren, true, kSirenHearing);
  sounds.crashes = &AddSource(object, clips.crash, false, kCarHearing);
  sounds.chimes = &AddSource(object, clips.pickup, false, kCarHearing);
  // AddSource makes each source positional, so the chime is flattened afterwards.
  sounds.chimes->SetSpatialBlend(0.0f);
}

}  // namespace game
