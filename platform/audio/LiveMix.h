#pragma once
// The hand-off between the main thread and an audio thread that mixes on its
// own: each frame Publish builds the mix into a triple buffer, and Fill (the
// audio callback) renders from the newest one published. Fill takes no lock
// and allocates nothing; the main thread never waits for it.

#include <atomic>
#include <cstdint>

#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioRenderer.h"
#include "platform/audio/MixFrame.h"
#include "platform/audio/TripleBuffer.h"

namespace platform {

class LiveMix {
 public:
  void Publish(const AudioMix& mix);  // main thread
  void Fill(float* out, int frames);  // audio thread: `frames` stereo frames
  int64_t framesFilled() const { return framesFilled_.load(std::memory_order_relaxed); }

 private:
  MixFramer framer_;
  TripleBuffer<MixFrame> frames_;
  AudioRenderer renderer_;
  std::atomic<int64_t> framesFilled_{0};
};

}  // namespace platform
