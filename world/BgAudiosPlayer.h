#pragma once
// Plays one of its clips, chosen at random, on its own audio source.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class BgAudiosPlayer : public platform::Component {
 public:
  std::vector<std::shared_ptr<platform::AudioClip>> bgSoundsClips;
  platform::Ref<platform::AudioSource> audio;
  int32_t audioClipIndex = 0;  // the clip chosen

  // Without clips or a source nothing plays.
  void PlayBgAudio();

  void OnFirstTick() override { PlayBgAudio(); }
};

}  // namespace game
