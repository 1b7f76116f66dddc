/*
 * Passes clips and stop requests on to the shared sound manager, and drops them when there is
 * none.
 */
#include "world/SoundManagerCaller.h"

#include <utility>

#include "platform/core/Transform.h"
#include "world/SoundsManager.h"

namespace game {

void SoundManagerCaller::PlayOneShotAudioClip(std::shared_ptr<platform::AudioClip> clip) {
  if (SoundsManager* sounds = SoundsManager::instance()) sounds->PlayOneShotClip(std::move(clip));
}

void SoundManagerCaller::PlayOnShotAudioShortDistance(std::shared_ptr<platform::AudioClip> clip) {
  if (SoundsManager* sounds = SoundsManager::instance()) {
    // This overload sets the distance on reused sources too, so each such clip gets the 20 m
    // reach.
    sounds->PlayOneShotClip(transform().localPosition(), std::move(clip), kShortDistance);
  }
}

void SoundManagerCaller::StopBackgroundSounds() {
  if (SoundsManager* sounds = SoundsManager::instance()) sounds->StopBackGroundAmbiences();
}

}  // namespace game
