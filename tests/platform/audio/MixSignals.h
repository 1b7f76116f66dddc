#pragma once
// Clips and measures for the mixer's tests: sines of a known pitch and level,
// and what a rendered stereo buffer holds.

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixFrame.h"

namespace testing_support {

// A mono sine at `hertz`, amplitude `level` of full scale, `seconds` long.
inline std::shared_ptr<platform::AudioClip> SineClip(float hertz, float level, float seconds,
                                                     int rate = platform::kMixRate) {
  auto clip = std::make_shared<platform::AudioClip>("sine", seconds, rate, 1);
  const int frames = static_cast<int>(seconds * rate);
  clip->samples.resize(frames);
  for (int i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * hertz * i / rate;
    clip->samples[i] = static_cast<int16_t>(std::lrint(32767.0 * level * std::sin(phase)));
  }
  return clip;
}

// One channel (0 left, 1 right) of interleaved stereo frames [from, to).
inline float Peak(const std::vector<float>& stereo, int channel, size_t from = 0,
                  size_t to = SIZE_MAX) {
  float peak = 0.0f;
  const size_t frames = std::min(to, stereo.size() / 2);
  for (size_t i = from; i < frames; ++i) peak = std::max(peak, std::fabs(stereo[2 * i + channel]));
  return peak;
}

// Upward zero crossings of one channel per second of kMixRate frames.
inline double CrossingsPerSecond(const std::vector<float>& stereo, int channel, size_t from,
                                 size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (stereo[2 * (i - 1) + channel] < 0.0f && stereo[2 * i + channel] >= 0.0f) ++crossings;
  }
  return crossings * static_cast<double>(platform::kMixRate) / static_cast<double>(to - from);
}

}  // namespace testing_support
