/*
 * Opens an SDL output whose callback pulls samples from live_ on SDL's audio thread, while Mix
 * publishes to it from the caller's thread. Playback starts before Open returns, so the callback
 * may run before the first Mix.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

constexpr Uint16 kCallbackFrames = 1024;  // about 23 ms a call

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& failure) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  SDL_AudioSpec wanted{};
  wanted.freq = kMixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kMixChannels;
  wanted.samples = kCallbackFrames;
  wanted.callback = &SdlAudioDevice::Callback;
  // SDL hands this raw pointer to each callback, so the object must stay at this address until the
  // device is closed.
  wanted.userdata = device.get();
  // No changes allowed: SDL converts to whatever the card takes.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device->device_ == 0) {
    failure = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; 0 sets the callbacks going.
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* device, uint8_t* stream, int bytes) {
  // A stereo float frame takes 8 bytes: 1024 frames come as 8192 bytes.
  const int frames = bytes / static_cast<int>(sizeof(float) * kMixChannels);
  static_cast<SdlAudioDevice*>(device)->live_.Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Mix(const AudioMix& mix, float /*realDeltaTime*/) {
  live_.Publish(mix);
}

}  // namespace platform
