#pragma once
// The particles of every playing effect: emitted at the effect's rate in
// its box (object frame), launched with its velocity turned with the
// object, then left to fly in the world until their lifetime ends. Drawing
// keeps its own random numbers, so the game's seeded runs are the same with
// or without a window.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/FlatBatch.h"
#include "platform/render/ParticleEffect.h"

namespace platform {

class ParticleSimulation {
 public:
  // Advances every enabled effect by dt seconds of game time; effects that
  // are no longer enabled lose their particles.
  void Step(float dt);
  // One point per live particle, fading out over its life.
  void AppendPoints(std::vector<FlatVertex>& out) const;
  size_t particleCount() const;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
  };
  struct State {
    Ref<ParticleEffect> effect;
    std::vector<Particle> particles;
    float owed = 0.0f;  // particles due but not yet emitted
    int64_t seen = 0;   // the step that last found the effect enabled
  };

  void Emit(const ParticleEffect& effect, State& state, float dt);
  float Random01();

  std::unordered_map<const ParticleEffect*, State> states_;
  int64_t step_ = 0;
  uint64_t random_ = 0x2545f4914f6cdd1dull;
};

}  // namespace platform
