#pragma once
// How scene events and buttons reach the sound manager.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace game {

class SoundManagerCaller : public platform::Component {
 public:
  static constexpr float kShortDistance = 20.0f;  // m

  void PlayOneShotAudioClip(std::shared_ptr<platform::AudioClip> clip);
  // At this object's position in its parent, taken as a place in the world.
  void PlayOnShotAudioShortDistance(std::shared_ptr<platform::AudioClip> clip);
  void StopBackgroundSounds();
};

}  // namespace game
