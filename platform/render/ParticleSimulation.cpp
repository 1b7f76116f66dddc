/*
 * Moves, ages, removes and emits particles for each enabled effect in Step, and turns the
 * survivors into points in AppendPoints. State is kept per effect, keyed by address and stamped
 * with the step number so that effects no longer listed can be dropped.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {
namespace {

// Enough for heavy rain without letting a huge rate stall a frame.
constexpr float kMostParticlesPerEffect = 20000.0f;

}  // namespace

// The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and below 1. The
// state must not be zero, or it would stay zero.
float ParticleSimulation::Random01() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 7;
  random_ ^= random_ << 17;
  return static_cast<float>(random_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSimulation::Emit(const ParticleEffect& effect, State& state, float dt) {
  const float lifetime = std::max(effect.lifetime, 0.0f);
  // About as many as can be alive at once: 100 per second living 1 s allow 101.
  const float most =
      std::min(std::max(effect.emissionRate, 0.0f) * lifetime + 1.0f, kMostParticlesPerEffect);
  // Fractions carry over between steps: at 100 per second and 0.016 s, 1.6 are owed, one is
  // emitted and 0.6 waits.
  state.owed += std::max(effect.emissionRate, 0.0f) * dt;
  const Transform& t = effect.transform();
  const Vec3 velocity = t.TransformDirection(effect.velocity);
  while (state.owed >= 1.0f && static_cast<float>(state.particles.size()) < most) {
    state.owed -= 1.0f;
    const Vec3 local((Random01() - 0.5f) * effect.areaSize.x,
                     (Random01() - 0.5f) * effect.areaSize.y,
                     (Random01() - 0.5f) * effect.areaSize.z);
    state.particles.push_back({t.TransformPoint(local), velocity, 0.0f});
  }
  state.owed = std::min(state.owed, 1.0f);  // a full effect does not build a backlog
}

void ParticleSimulation::Step(float dt) {
  ++step_;
  for (ParticleEffect* effect : ParticleEffect::enabledEffects()) {
    State& state = states_[effect];
    // Catches both a newly made entry and an address now used by a different effect, which must
    // not inherit old particles.
    if (state.effect.get() != effect) state = State{effect, {}, 0.0f, 0};
    state.seen = step_;
    for (Particle& p : state.particles) {
      p.age += dt;
      p.position += p.velocity * dt;
    }
    const float lifetime = effect->lifetime;
    std::erase_if(state.particles, [lifetime](const Particle& p) { return p.age >= lifetime; });
    // Emitting after the ageing and removal leaves new particles at age 0 where they were born,
    // and lets them use the room just freed.
    if (effect->isPlaying()) Emit(*effect, state, dt);
  }
  std::erase_if(states_, [this](const auto& entry) { return entry.second.seen != step_; });
}

void ParticleSimulation::AppendPoints(std::vector<FlatVertex>& out) const {
  for (const auto& [key, state] : states_) {
    const ParticleEffect* effect = state.effect.get();
    if (effect == nullptr) continue;
    const float lifetime = std::max(effect->lifetime, 1e-3f);
    for (const Particle& p : state.particles) {
      Color c = effect->color;
      // With a lifetime of 2 s, a particle aged 0.5 s keeps three quarters of the alpha.
      c.a *= 1.0f - p.age / lifetime;
      out.push_back(MakeFlatVertex(p.position, c));
    }
  }
}

size_t ParticleSimulation::particleCount() const {
  size_t count = 0;
  for (const auto& entry : states_) count += entry.second.particles.size();
  return count;
}

}  // namespace platform
