/*
 * The mixer is reached in two ways: the static settings look it up in the current runtime at each
 * call, while activation takes it from the component's own runtime and keeps it, so that Detach
 * goes to the same mixer that got the Attach.
 */
#include "platform/audio/AudioListener.h"

#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

Audio* CurrentMixer() {
  Runtime* runtime = Runtime::CurrentOrNull();
  return runtime != nullptr ? runtime->GetModule<Audio>() : nullptr;
}

// For the setters, where a lost setting deserves an error line; the getters use CurrentMixer and
// quietly fall back to defaults.
Audio* MixerOrError(const char* setting) {
  Audio* mixer = CurrentMixer();
  if (mixer == nullptr) {
    log::Error(std::string("No audio mixer in this runtime; the listener ") + setting +
               " is not set");
  }
  return mixer;
}

}  // namespace

float AudioListener::volume() {
  Audio* mixer = CurrentMixer();
  return mixer != nullptr ? mixer->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (Audio* mixer = MixerOrError("volume")) mixer->SetVolume(volume);
}

bool AudioListener::pause() {
  Audio* mixer = CurrentMixer();
  return mixer != nullptr && mixer->isPaused();
}

void AudioListener::SetPause(bool paused) {
  Audio* mixer = MixerOrError("pause");
  if (mixer == nullptr) return;
  if (paused) {
    mixer->PauseAll();
  } else {
    mixer->ResumeAll();
  }
}

void AudioListener::OnActivated() {
  mixer_ = runtime().GetModule<Audio>();
  if (mixer_ != nullptr) mixer_->Attach(*this);
}

void AudioListener::OnDeactivated() {
  if (mixer_ != nullptr) mixer_->Detach(*this);
  mixer_ = nullptr;
}

}  // namespace platform
