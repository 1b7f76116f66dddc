/*
 * Keeps the volumes, the pause state and the active sources and listeners, advances the sources at
 * frame start and hands the device one mix in Draw.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace platform {

Audio::Audio(Runtime& runtime, std::unique_ptr<AudioDevice> device) : runtime_(runtime) {
  SetDevice(std::move(device));
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  // Leaves device_ set even for null, so Draw calls it without a check.
  device_ = device != nullptr ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void Audio::SetVolume(float volume) {
  // NaN is ignored and the earlier volume stays; 1.5 becomes 1.
  if (!std::isnan(volume)) volume_ = Clamp01(volume);
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
  if (!std::isnan(volume)) busVolumes_[static_cast<int>(bus)] = Clamp01(volume);
}

void Audio::Detach(AudioSource& source) {
  std::erase(sources_, &source);
}

void Audio::Detach(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

void Audio::FrameStarted() {
  const float seconds = runtime_.clock().unscaledDeltaTime;
  // Advance must not activate or deactivate a source, as sources_ would change under this loop.
  for (AudioSource* source : sources_) {
    if (!paused_ || source->ignoreListenerPause) source->Advance(seconds);
  }
}

void Audio::Draw() {
  mix_.volume = volume_;
  mix_.busVolumes = busVolumes_;
  mix_.paused = paused_;
  mix_.hasListener = !listeners_.empty();
  // The listener that activated first counts. Without one, an earlier frame's position and
  // rotation stay in mix_, so hasListener decides whether they mean anything.
  if (mix_.hasListener) {
    const Transform& ears = listeners_.front()->transform();
    mix_.listenerPosition = ears.position();
    mix_.listenerRotation = ears.rotation();
  }
  for (const AudioSource* source : sources_) source->AddVoices(mix_.voices);
  device_->Mix(mix_, runtime_.clock().unscaledDeltaTime);
  mix_.voices.clear();  // lets go of the clips until the next frame
}

}  // namespace platform
