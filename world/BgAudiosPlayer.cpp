#include "world/BgAudiosPlayer.h"

#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace game {

void BgAudiosPlayer::PlayBgAudio() {
  if (bgSoundsClips.empty() || !audio) return;
  // Drawn from a copy of the run's stream: the same seed picks the same clip, and the draws
  // of the racers and the rewards that follow stay as they were.
  platform::Random pick = runtime().random();
  audioClipIndex = pick.Range(0, static_cast<int32_t>(bgSoundsClips.size()));
  audio->clip = bgSoundsClips[static_cast<size_t>(audioClipIndex)];
  audio->Play();
}

}  // namespace game
