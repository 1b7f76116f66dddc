#pragma once
// Plays clips at its object's position: one main clip (Play, Stop, Pause,
// UnPause) and any number of overlapping one-shots. Playback runs on real
// time in the audio mixer (the Audio module), at `pitch` times normal speed;
// a clip that does not loop stops at its end. Disabling the source or its
// object stops it; enabling it again plays the clip when playOnAwake is set.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioRolloffMode.h"
#include "platform/core/Component.h"

namespace platform {

class Audio;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;  // what Play plays; a new clip takes effect at the next Play
  bool loop = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;  // keeps playing while all audio is paused (menu sounds)
  float minDistance = 1.0f;          // m: full volume up to here
  float maxDistance = 500.0f;        // m: the fade ends here
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  AudioRolloffCurve customRolloff;  // with AudioRolloffMode::Custom
  // Effects unless set; a source whose object carries the mixer's music tag
  // plays on the music bus whatever this says.
  AudioBus bus = AudioBus::Effects;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to [0, 3]; no reverse playback
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);  // clamped to [0, 1]: 0 flat, 1 positional

  // Plays `clip` from its start. A missing or empty clip, an inactive source
  // or a runtime without the Audio module get an error line.
  void Play();
  // Stops the main clip and every one-shot; time goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever plays, at volume times volumeScale
  // (clamped to [0, 1]); `clip` is not changed. It pauses with the source.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

  // Something plays and the source is not paused. Pausing all audio does
  // not change it: those sounds still play, they only hold.
  bool isPlaying() const;
  float time() const { return time_; }  // seconds into the main clip

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class Audio;

  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
    uint64_t id = 0;
  };

  bool CanPlay(const AudioClip* what, const char* operation) const;
  // Called by the mixer.
  void Advance(float realSeconds);
  void AddVoices(std::vector<AudioVoice>& voices) const;
  AudioBus VoiceBus() const;

  Audio* mixer_ = nullptr;  // set while active
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  std::shared_ptr<AudioClip> playing_;  // the main clip while it plays
  bool paused_ = false;
  float time_ = 0.0f;
  uint64_t voiceId_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace platform
