#pragma once
// Writes the mix to a 16-bit stereo WAV file at 44.1 kHz instead of playing
// it: each frame renders exactly the frame's time of sound (the fractions
// carried on), so a run faster or slower than real time still writes the
// whole stream in game time. Silence while the mix is paused is written too.
// The file is complete once the device is destroyed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioRenderer.h"
#include "platform/audio/MixFrame.h"

namespace platform {

class WavAudioDevice : public AudioDevice {
 public:
  // Null, with the reason in `failure`, when the file cannot be written.
  static std::unique_ptr<WavAudioDevice> Open(const std::filesystem::path& file,
                                              std::string& failure);
  ~WavAudioDevice() override;
  WavAudioDevice(const WavAudioDevice&) = delete;
  WavAudioDevice& operator=(const WavAudioDevice&) = delete;

  void Mix(const AudioMix& mix, float realDeltaTime) override;
  int64_t framesWritten() const { return framesWritten_; }

 private:
  explicit WavAudioDevice(std::ofstream file) : file_(std::move(file)) {}
  void WriteHeader();

  std::ofstream file_;
  MixFramer framer_;
  std::unique_ptr<MixFrame> frame_ = std::make_unique<MixFrame>();
  AudioRenderer renderer_;
  std::vector<float> mixed_;
  std::vector<int16_t> pcm_;
  double owed_ = 0.0;  // frames of time not yet rendered
  int64_t framesWritten_ = 0;
};

}  // namespace platform
