/*
 * Asks the runtime's network module afresh on each call and stores nothing, so the answer can
 * change between calls.
 */
#include "ads/Online.h"

#include "platform/core/Runtime.h"
#include "platform/device/Network.h"

namespace game {

bool DeviceOnline(const platform::Runtime& runtime) {
  const platform::Network* network = runtime.GetModule<platform::Network>();
  return network != nullptr && network->reachability() != platform::Reachability::NotReachable;
}

}  // namespace game
