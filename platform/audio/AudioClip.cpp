/*
 * Makes a clip's samples on demand; a recipe that returns none runs again at the next call.
 */
#include "platform/audio/AudioClip.h"

namespace platform {

void AudioClip::LoadSamples() {
  if (samples.empty() && recipe) samples = recipe(*this);
}

}  // namespace platform
