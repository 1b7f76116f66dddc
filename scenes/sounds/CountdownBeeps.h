#pragma once
// The start countdown's beeps: one as each of its counts shows, and a higher
// one when the last count goes and the cars are let go. It watches the
// screens' countdown images, so it beeps whenever a mission counts down.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class CountdownBeeps : public platform::Component {
 public:
  static constexpr float kGoPitch = 2.0f;  // an octave above the counts

  std::shared_ptr<platform::AudioClip> beep;
  platform::Ref<platform::AudioSource> speaker;  // flat, on this object

  void OnCreated() override;
  void OnLateTick() override;

 private:
  int shown_ = -1;  // the count on screen, -1 none
};

}  // namespace game
