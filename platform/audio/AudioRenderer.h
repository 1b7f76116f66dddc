#pragma once
// Mixes the voices of a MixFrame into interleaved stereo floats. It runs on
// the audio thread: it neither allocates nor blocks, and keeps each voice's
// place and gains between calls by its id, so a sound continues across
// frames without a click. A voice new to it starts at the frame's time into
// its clip; gains move in a ramp across each call; a voice that holds (the
// mix is paused) or is no longer listed fades out within the call, the held
// one keeping its place for when it plays on.

#include <array>
#include <cstdint>

#include "platform/audio/MixFrame.h"

namespace platform {

class AudioRenderer {
 public:
  // Overwrites `frames` stereo frames of `out` with the mix, in [-1, 1].
  void Render(const MixFrame& frame, float* out, int frames);

 private:
  struct Playing {
    uint64_t id = 0;
    bool used = false;
    bool listed = false;
    bool ended = false;  // a clip that does not loop ran out
    double position = 0.0;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    VoiceFrame voice;
  };

  Playing* Find(uint64_t id);
  Playing* Start(const VoiceFrame& voice);
  static void Add(Playing& playing, float targetLeft, float targetRight, float* out, int frames);
  template <int Channels>
  static void AddChannels(Playing& playing, float targetLeft, float targetRight, float* out,
                          int frames);

  std::array<Playing, kMaxMixVoices> playing_{};
};

}  // namespace platform
