#pragma once
// A sound that audio sources play: its length and sample format. The mixer
// reads the samples; headless runs only need the length.

#include <cstdint>
#include <vector>

#include "platform/assets/Asset.h"

namespace platform {

class AudioClip : public Asset {
 public:
  AudioClip(std::string name, float lengthSeconds, int rate = 44100, int channelCount = 2)
      : Asset(std::move(name)), length(lengthSeconds), frequency(rate), channels(channelCount) {}

  float length;   // seconds
  int frequency;  // samples per second
  int channels;
  std::vector<int16_t> samples;  // interleaved; empty until the mixer needs them
};

}  // namespace platform
