// Particles: an effect emits at its rate in its box, its particles fly with
// its velocity turned with the object and die at the end of their life; a
// stopped effect empties as they die; a disabled one loses them at once.
// Drawing them never draws from the game's random numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSimulation.h"
#include "tests/support/Harness.h"

namespace {

using platform::ParticleEffect;
using platform::Vec3;
using testing_support::Harness;

constexpr float kStep = 0.02f;

ParticleEffect& MakeEffect(Harness& h) {
  auto& effect = h.Create("Exhaust").AddComponent<ParticleEffect>();
  effect.emissionRate = 100.0f;
  effect.lifetime = 0.5f;
  effect.areaSize = Vec3(2.0f, 0.0f, 2.0f);
  effect.velocity = Vec3(0.0f, 0.0f, 4.0f);  // forward, in the object's frame
  return effect;
}

TEST(ParticleSimulation, EmitsAtTheRateAndKeepsALifetimesWorth) {
  Harness h;
  ParticleEffect& effect = MakeEffect(h);
  platform::ParticleSimulation particles;
  for (int i = 0; i < 10; ++i) particles.Step(kStep);
  EXPECT_EQ(particles.particleCount(), 20u) << "100 a second for 0.2 s";
  for (int i = 0; i < 100; ++i) particles.Step(kStep);
  EXPECT_NEAR(static_cast<double>(particles.particleCount()), 50.0, 2.0)
      << "a lifetime's worth at 100 a second";

  effect.Stop();
  for (int i = 0; i < 24; ++i) particles.Step(kStep);
  EXPECT_GT(particles.particleCount(), 0u) << "those in the air live on";
  for (int i = 0; i < 2; ++i) particles.Step(kStep);
  EXPECT_EQ(particles.particleCount(), 0u);

  effect.Play();
  particles.Step(kStep);
  EXPECT_EQ(particles.particleCount(), 2u);
  effect.SetEnabled(false);
  particles.Step(kStep);
  EXPECT_EQ(particles.particleCount(), 0u);
}

TEST(ParticleSimulation, ParticlesStartInTheBoxAndFlyWithTheObjectsHeading) {
  Harness h;
  ParticleEffect& effect = MakeEffect(h);
  effect.transform().SetPositionAndRotation(Vec3(10.0f, 1.0f, 0.0f),
                                            platform::Euler(0.0f, 90.0f, 0.0f));  // facing +X
  platform::ParticleSimulation particles;
  particles.Step(kStep);
  particles.Step(kStep);  // the first two have flown one step
  std::vector<platform::FlatVertex> points;
  particles.AppendPoints(points);
  ASSERT_EQ(points.size(), 4u);
  for (const platform::FlatVertex& p : points) {
    EXPECT_NEAR(p.position[1], 1.0f, 1e-5f);
    EXPECT_LE(std::abs(p.position[2]), 1.0f + 1e-5f) << "within the box";
    EXPECT_GE(p.position[0], 9.0f - 1e-5f);
    EXPECT_LE(p.position[0], 11.0f + 4.0f * kStep + 1e-5f) << "flown along +X at most one step";
  }
}

// A seeded run must replay the same with a window or without one.
TEST(ParticleSimulation, DrawsNothingFromTheGamesRandomNumbers) {
  float untouched = 0.0f;
  {
    Harness plain;
    untouched = plain.runtime.random().Value();
  }
  Harness drawn;
  MakeEffect(drawn);
  platform::ParticleSimulation particles;
  for (int i = 0; i < 5; ++i) particles.Step(kStep);
  ASSERT_GT(particles.particleCount(), 0u);
  EXPECT_EQ(drawn.runtime.random().Value(), untouched);
}

}  // namespace
