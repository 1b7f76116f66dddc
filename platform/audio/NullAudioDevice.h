#pragma once
// A device that plays nothing: headless runs and tests. It keeps count of
// the time it would have played and of what the latest mix held.

#include <cstddef>

#include "platform/audio/AudioDevice.h"

namespace platform {

class NullAudioDevice : public AudioDevice {
 public:
  void Mix(const AudioMix& mix, float realDeltaTime) override;
  bool isNull() const override { return true; }

  double secondsPlayed() const { return secondsPlayed_; }  // real time while not paused
  size_t voiceCount() const { return voiceCount_; }        // voices of the latest mix

 private:
  double secondsPlayed_ = 0.0;
  size_t voiceCount_ = 0;
};

}  // namespace platform
