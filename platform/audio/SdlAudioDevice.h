#pragma once
// The sound card, through SDL's audio device: 44.1 kHz stereo floats mixed
// on SDL's audio thread. Each frame the main thread publishes the mix; the
// callback renders from the newest one (LiveMix), without locks or
// allocation.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/LiveMix.h"

namespace platform {

class SdlAudioDevice : public AudioDevice {
 public:
  // The system's default output, already playing; null, with the reason in
  // `failure`, when none opens.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& failure);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Mix(const AudioMix& mix, float realDeltaTime) override;
  // Frames the callback has rendered so far.
  int64_t framesFilled() const { return live_.framesFilled(); }

 private:
  SdlAudioDevice() = default;
  static void Callback(void* device, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  LiveMix live_;
};

}  // namespace platform
