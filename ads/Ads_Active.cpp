/*
 * Checks the connection each frame until the device is online, then enables the consent component
 * before the ad managers and disables itself.
 */
#include "ads/Ads_Active.h"

#include "ads/MediationHandler.h"
#include "ads/Online.h"
#include "platform/core/GameObject.h"

namespace game {

void Ads_Active::OnTick() {
  if (Active || !DeviceOnline(runtime())) return;
  Active = true;
  if (consent) consent->SetEnabled(true);
  for (MediationHandler* manager : gameObject().GetComponents<MediationHandler>()) {
    manager->SetEnabled(true);
  }
  SetEnabled(false);
}

}  // namespace game
