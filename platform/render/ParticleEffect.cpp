/*
 * Keeps active effects in one shared list. Playing has no part in it: a stopped effect stays
 * listed, so its particles can still fly out their lives.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/render/EnabledList.h"

namespace platform {
namespace {

EnabledList<ParticleEffect>& Enabled() {
  static EnabledList<ParticleEffect> effects;
  return effects;
}

}  // namespace

const std::vector<ParticleEffect*>& ParticleEffect::enabledEffects() {
  return Enabled().items();
}

void ParticleEffect::OnActivated() {
  Enabled().Join(this, enabledSlot_);
}

void ParticleEffect::OnDeactivated() {
  Enabled().Leave(enabledSlot_, &ParticleEffect::enabledSlot_);
}

}  // namespace platform
