#pragma once
// Mixes the voices of a MixFrame into interleaved stereo floats. It runs on
// the audio thread: it neither allocates nor blocks, and keeps each voice's
// place and gains between calls by its id, so a sound continues across
// frames without a click. A voice new to it starts at the frame's time into
// its clip; a change of gain moves in a ramp over the first kChunk frames of
// the call; a voice that holds (the mix is paused) or is no longer listed
// fades out the same way, the held one keeping its place for when it plays
// on.
//
// Each voice is resampled into a scratch block first, then added to the mix
// with its gains. The step through the clip holds for the block, so a run up
// to the clip's end or its loop's seam is read four frames at a time, and
// silent voices only move on through their clips; adding with the gains is a
// plain loop over arrays, which the compiler turns into vector code.

#include <array>
#include <cstdint>

#include "platform/audio/MixFrame.h"

namespace platform {

class AudioRenderer {
 public:
  static constexpr int kChunk = 512;  // frames mixed at a time (12 ms)

  // Overwrites `frames` stereo frames of `out` with the mix, in [-1, 1].
  void Render(const MixFrame& frame, float* out, int frames);

 private:
  struct Playing {
    uint64_t id = 0;
    bool used = false;
    bool listed = false;
    bool audible = false;   // adds to this call's mix
    bool ended = false;     // a clip that does not loop ran out
    uint64_t position = 0;  // clip frames in, 32.32 fixed point
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    VoiceFrame voice;
  };
  using Block = std::array<float, kChunk>;

  static bool Silent(const Playing& playing);
  static bool Wrap(Playing& playing);
  Playing* Find(uint64_t id);
  Playing* Start(const VoiceFrame& voice);
  void Prepare(const MixFrame& frame);
  // Resamples `frames` of the voice into the scratch blocks (right only for
  // two channels); past the end of a clip that does not loop, silence.
  void Resample(Playing& playing, int frames);
  static void Skip(Playing& playing, int frames);
  void AddVoice(Playing& playing, int frames);

  std::array<Playing, kMaxMixVoices> playing_{};
  Block sourceLeft_{};
  Block sourceRight_{};
  Block mixLeft_{};
  Block mixRight_{};
};

}  // namespace platform
