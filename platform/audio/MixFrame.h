#pragma once
// One frame's mix as the renderer reads it: a fixed block of voices with
// their samples and the stereo gains worked out on the main thread, so the
// audio thread only copies, resamples and adds. MixFramer builds it from the
// Audio module's AudioMix and keeps every clip it has listed alive, with the
// copy of its samples laid out as the renderer reads them, so the audio
// thread never holds the last reference to samples.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"

namespace platform {

inline constexpr int kMixRate = 44100;  // frames per second of every device
inline constexpr int kMixChannels = 2;  // interleaved left, right
inline constexpr int kMaxMixVoices = 128;

struct VoiceFrame {
  uint64_t id = 0;
  // The clip's samples, one channel after the other, each with its
  // first sample repeated after its last so that a loop reads across its
  // seam like anywhere else: channel c starts at samples + c * (frames + 1).
  const int16_t* samples = nullptr;
  uint32_t frames = 0;  // of the clip, without the repeated one
  uint16_t channels = 1;
  bool loop = false;
  bool holds = false;  // paused: fades out and keeps its place
  double start = 0.0;  // clip frames in, where a new playback begins
  float step = 1.0f;   // clip frames per mixed frame (pitch and rate)
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
};

struct MixFrame {
  int count = 0;
  std::array<VoiceFrame, kMaxMixVoices> voices;
};

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// What a voice adds to each side: its volume, its bus and the listener's,
// the distance roll-off and the pan, both blended by its spatial blend.
// Without a listener every voice is flat.
StereoGain VoiceGain(const AudioMix& mix, const AudioVoice& voice);

class MixFramer {
 public:
  // Fills `frame` from `mix`; voices past kMaxMixVoices, without samples or
  // of more than two channels are left out.
  void Build(const AudioMix& mix, MixFrame& frame);

 private:
  // A clip listed so far and its samples as the renderer reads them, laid
  // out once here rather than on the audio thread.
  struct Heard {
    std::shared_ptr<AudioClip> clip;
    std::vector<int16_t> samples;
  };

  const std::vector<int16_t>& Keep(const std::shared_ptr<AudioClip>& clip);

  std::vector<Heard> heard_;
};

}  // namespace platform
