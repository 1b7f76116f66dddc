#pragma once
// The game's one sound service, alive from its first use to the end of the
// run. One-shots play on a pool of sources ("audioSource" objects at the root
// of the scene active at the time) that grows by one whenever every source is
// busy; the pool's sources end with their scene while the manager lives on,
// so entries can be dead and each operation says how it treats them. The
// background ambience plays on pool sources tagged "BgSound", one looped
// sound (the rain) on an object of its own. The background volume is kept
// in the save store.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class SoundsManager : public platform::Component {
 public:
  static constexpr float kStartingBgSoundVolume = 0.6f;
  static constexpr char kSourceName[] = "audioSource";

  // The registered manager; while the game runs and none is, one is created on a new
  // "SoundManager" object. Null during teardown and inside a build scope.
  static SoundsManager* instance();

  platform::Ref<platform::GameObject> loopedAudioSource;
  std::vector<platform::Ref<platform::AudioSource>> shortClipSource;

  // Flat, heard alike everywhere: the screens' sounds. They play on while the game's
  // audio is paused, as the pause panel's own clicks must.
  void PlayOneShotClip(std::shared_ptr<platform::AudioClip> clip);
  // Positional, fading out at `distance` metres.
  void PlayOneShotClip(const platform::Vec3& audioEventPosition,
                       std::shared_ptr<platform::AudioClip> clip, float distance);
  // Positional on a new source; a reused one only moves there and keeps its settings.
  void PlayOneShotClip(const platform::Vec3& audioEventPosition,
                       std::shared_ptr<platform::AudioClip> clip);
  // Starts (state true) or ends the one looped sound.
  void PlayOrStoploopedSound(const platform::Vec3& audioEventPosition,
                             std::shared_ptr<platform::AudioClip> clip, bool state, float volume_);
  // One looped "BgSound" source per clip at the stored background volume, on a pool
  // that holds none yet; a pool that holds them resumes them.
  void PlayBackGroundAmbiences(const std::vector<std::shared_ptr<platform::AudioClip>>& clips);
  void StopBackGroundAmbiences();
  void SoundVolumeSlider(float volume);  // stores "SoundVolume"
  float GetBGSoundVolume() const;
  void SetBGSoundVolume(float volume);

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  struct Found {
    platform::AudioSource* source;
    bool created;      // a new source, not one of the pool's free ones
    bool poolWasUsed;  // the pool held entries before
  };
  Found FindSource();
  platform::AudioSource& NewSource() const;
  bool PoolEnded() const;  // entry 0's object went with its scene

  static platform::Ref<SoundsManager> _instance;
};

}  // namespace game
