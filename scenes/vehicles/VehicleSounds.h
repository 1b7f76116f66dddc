#pragma once
// What a car sounds like, read from its controller every frame: the engine
// loop pitched by the engine speed and louder with the throttle, tyres that
// squeal as the wheels slip (spinning or sliding sideways), the nitro's rush
// while it burns, a police car's siren once it is let go in a chase, and a
// crash for each hit, louder the harder it is, and a chime for a pickup.
// Every sound but the chime is positional on the car; the player's car is a
// little louder than the others.

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

class VehicleSounds : public platform::Component {
 public:
  // Engine pitch at idle and at the top of the rev range.
  static constexpr float kIdlePitch = 0.6f;
  static constexpr float kTopPitch = 2.6f;
  static constexpr float kSlipSquealStart = 2.5f;  // m/s of slip before the tyres squeal
  static constexpr float kSlipSquealFull = 7.5f;
  static constexpr float kCrashSpeed = 2.5f;     // m/s into the hit before it sounds
  static constexpr float kLoudestCrash = 15.0f;  // m/s for a crash at full volume
  static constexpr float kCrashGap = 0.3f;       // s: one crash per hit, not one per part

  platform::Ref<platform::VehicleController> car;
  platform::Ref<platform::Rigidbody> body;
  platform::Ref<platform::AudioSource> engine;
  platform::Ref<platform::AudioSource> tyres;
  platform::Ref<platform::AudioSource> boost;
  platform::Ref<platform::AudioSource> siren;
  platform::Ref<platform::AudioSource> crashes;
  platform::Ref<platform::AudioSource> chimes;  // flat: what the driver picks up

  // The engine's pitch for the controller's engine speed.
  float EnginePitch() const;
  // m/s the tyres slip: the faster of the sideways slide and the driven
  // wheels' spin against the ground.
  float Slip() const;

  // The pickup's chime, once.
  void PlayPickup();

  void OnLateTick() override;
  void OnImpact(const platform::Collision& collision) override;

 private:
  float Loudness() const;
  bool sirenWanted() const;

  double lastCrash_ = -1e9;  // game time of the latest crash sound
};

// Adds the car's sound sources (on a child "Sounds") and the component
// that plays them, with the runtime's clips; nothing without them.
void AddVehicleSounds(platform::Runtime& runtime, platform::GameObject& root);

}  // namespace game
