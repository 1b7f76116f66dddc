/*
 * Keeps the playback state of a source as clocks: one for the main clip and one for each one-shot.
 * Play and PlayOneShot start them, Advance moves them on and drops those that ran out, and
 * AddVoices lists what is left as voices with the source's current settings. Starting anything
 * needs the mixer, which hands out the voice ids, so it works only between activation and
 * deactivation.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {

void AudioSource::SetVolume(float volume) {
  if (!std::isnan(volume)) volume_ = Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isnan(pitch)) pitch_ = Clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
  if (!std::isnan(blend)) spatialBlend_ = Clamp01(blend);
}

bool AudioSource::CanPlay(const AudioClip* what, const char* operation) const {
  std::string problem;
  if (what == nullptr) {
    problem = "has no clip";
  } else if (!(what->length > 0.0f)) {
    problem = "has the empty clip \"" + what->name + "\"";
  } else if (!isActiveAndEnabled()) {
    problem = "is not active";
  } else if (mixer_ == nullptr) {
    problem = "has no audio mixer in this runtime";
  }
  if (problem.empty()) return true;
  log::Error("AudioSource \"" + name() + "\" " + problem + "; " + operation + " ignored");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay(clip.get(), "Play")) return;
  // A share of its own, so changing `clip` later leaves this playback alone.
  playing_ = clip;
  paused_ = false;
  time_ = 0.0f;
  // A fresh id even for the same clip, so a device takes a restart as a new playback and not as
  // the old one continuing.
  voiceId_ = mixer_->NewVoiceId();
}

void AudioSource::Stop() {
  playing_.reset();
  paused_ = false;
  time_ = 0.0f;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Holds the whole source, even with nothing playing: one-shots added now wait until UnPause or
  // Play clears the flag, or Stop drops them.
  paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!CanPlay(oneShot.get(), "PlayOneShot")) return;
  const float scale = std::isnan(volumeScale) ? 1.0f : Clamp01(volumeScale);
  oneShots_.push_back(OneShot{std::move(oneShot), scale, 0.0f, mixer_->NewVoiceId()});
}

bool AudioSource::isPlaying() const {
  return (playing_ || !oneShots_.empty()) && !paused_;
}

void AudioSource::Advance(float realSeconds) {
  if (paused_) return;
  const float step = realSeconds * pitch_;
  if (playing_) {
    time_ += step;
    const float length = playing_->length;
    if (time_ >= length) {
      if (loop && length > 0.0f) {
        // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.9 s plus a step of 0.3 s
        // lands at 0.2 s. It also copes with a step longer than the clip.
        time_ = std::fmod(time_, length);
      } else {
        playing_.reset();
        time_ = 0.0f;
      }
    }
  }
  for (OneShot& shot : oneShots_) shot.time += step;
  // One-shots end at their length whatever `loop` says.
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.time >= shot.clip->length; });
}

void AudioSource::AddVoices(std::vector<AudioVoice>& voices) const {
  // A paused source lists no voices at all, unlike a paused mix, which still lists them as held.
  if (!isPlaying()) return;
  AudioVoice voice;
  voice.volume = volume_;
  voice.pitch = pitch_;
  voice.spatialBlend = spatialBlend_;
  voice.position = gameObject().transform().position();
  voice.minDistance = minDistance;
  voice.maxDistance = maxDistance;
  voice.rolloffMode = rolloffMode;
  voice.customRolloff = customRolloff;
  voice.bus = VoiceBus();
  voice.ignoreListenerPause = ignoreListenerPause;
  if (playing_) {
    voice.id = voiceId_;
    voice.clip = playing_;
    voice.time = time_;
    voice.loop = loop;
    voices.push_back(voice);
  }
  // The same voice is reused for the one-shots, so the main clip's loop flag must not carry over.
  voice.loop = false;
  for (const OneShot& shot : oneShots_) {
    voice.id = shot.id;
    voice.clip = shot.clip;
    voice.time = shot.time;
    voice.volume = volume_ * shot.volumeScale;
    voices.push_back(voice);
  }
}

AudioBus AudioSource::VoiceBus() const {
  // An empty music tag means no tagging, so the object's tag is not compared at all.
  const bool tagged = mixer_ != nullptr && !mixer_->musicTag().empty() &&
                      gameObject().CompareTag(mixer_->musicTag());
  return tagged ? AudioBus::Music : bus;
}

void AudioSource::OnActivated() {
  mixer_ = runtime().GetModule<Audio>();
  if (mixer_ != nullptr) mixer_->Attach(*this);
  // Comes after the mixer is set, since CanPlay refuses without one; checking `clip` first spares
  // a source without a clip the error line.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDeactivated() {
  Stop();
  if (mixer_ != nullptr) mixer_->Detach(*this);
  mixer_ = nullptr;
}

}  // namespace platform
