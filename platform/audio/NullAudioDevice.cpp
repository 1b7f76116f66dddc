/*
 * Counts unpaused real time and the latest mix's voices, rendering nothing.
 */
#include "platform/audio/NullAudioDevice.h"

namespace platform {

void NullAudioDevice::Mix(const AudioMix& mix, float realDeltaTime) {
  if (!mix.paused) secondsPlayed_ += realDeltaTime;
  voiceCount_ = mix.voices.size();
}

}  // namespace platform
