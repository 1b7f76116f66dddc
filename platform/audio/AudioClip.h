#pragma once
// A sound that audio sources play: its length and sample format. The mixer
// reads the samples; headless runs only need the length. A clip may carry a
// recipe that makes its samples the first time a device that plays them
// needs them, so runs that play nowhere never pay for them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/assets/Asset.h"

namespace platform {

class AudioClip : public Asset {
 public:
  using Recipe = std::function<std::vector<int16_t>(const AudioClip&)>;

  AudioClip(std::string name, float lengthSeconds, int rate = 44100, int channelCount = 2)
      : Asset(std::move(name)), length(lengthSeconds), frequency(rate), channels(channelCount) {}

  float length;   // seconds
  int frequency;  // samples per second
  int channels;
  std::vector<int16_t> samples;  // interleaved; empty until the mixer needs them
  Recipe recipe;                 // fills `samples` on LoadSamples when set

  // Frames of `samples` (one sample per channel each).
  size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
  // Runs the recipe once when the samples are still empty. Main thread only:
  // devices call it before the mix that first plays the clip.
  void LoadSamples();
};

}  // namespace platform
