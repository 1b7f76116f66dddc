#pragma once
// Whether the device counts as online for ads: the network is reachable
// through mobile data or a local network. Without a network module, offline.

namespace platform {
class Runtime;
}

namespace game {

bool DeviceOnline(const platform::Runtime& runtime);

}  // namespace game
