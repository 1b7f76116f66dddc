#pragma once
// Where the mixed sound goes: the sound card, or nothing in headless runs.

#include "platform/audio/AudioMix.h"

namespace platform {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Once per frame, after the game logic: what sounds from now on.
  // `realDeltaTime` is the real time since the last call, in seconds. The mix
  // is valid during the call only; a device that mixes on its own thread
  // copies what it needs (voice ids tell a continuing playback from a new one).
  virtual void Mix(const AudioMix& mix, float realDeltaTime) = 0;
  // True for a device that plays nothing (the NullAudioDevice).
  virtual bool isNull() const { return false; }
};

}  // namespace platform
