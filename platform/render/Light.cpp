/*
 * Lists the enabled lights for shading; each light carries its own list index, so leaving needs no
 * search.
 */
#include "platform/render/Light.h"

#include "platform/render/EnabledList.h"

namespace platform {
namespace {

EnabledList<Light>& Enabled() {
  static EnabledList<Light> lights;
  return lights;
}

}  // namespace

const std::vector<Light*>& Light::enabledLights() {
  return Enabled().items();
}

void Light::OnActivated() {
  Enabled().Join(this, enabledSlot_);
}

void Light::OnDeactivated() {
  Enabled().Leave(enabledSlot_, &Light::enabledSlot_);
}

}  // namespace platform
