#pragma once
// The ears: positional sounds are heard from the first active listener's
// placement. The listener-wide volume and pause switch belong to the
// runtime's audio mixer (the Audio module); these statics reach it.

#include "platform/core/Component.h"

namespace platform {

class Audio;

class AudioListener : public Component {
 public:
  // 1 and false without a mixer; setting them then gets an error line.
  static float volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
  static bool pause();
  static void SetPause(bool paused);

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  Audio* mixer_ = nullptr;  // set while active
};

}  // namespace platform
