#pragma once
// A particle effect (rain, exhaust flames, speed trails): what it emits and
// whether it plays. The window draws the particles; game code starts and
// stops it.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class ParticleEffect : public Component {
 public:
  float emissionRate = 100.0f;       // particles per second
  float lifetime = 1.0f;             // seconds
  Vec3 areaSize{1.0f};               // emission box, object frame, m
  Vec3 velocity{0.0f, -1.0f, 0.0f};  // initial particle velocity, m/s
  Color color = Color::white;
  bool playOnAwake = true;

  bool isPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }

  void OnCreated() override { playing_ = playOnAwake; }

  // Every enabled effect, in no particular order.
  static const std::vector<ParticleEffect*>& enabledEffects();

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  bool playing_ = false;
  int enabledSlot_ = -1;
};

}  // namespace platform
