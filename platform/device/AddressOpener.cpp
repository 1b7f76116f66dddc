/*
 * Logs an address and hands it to the runtime's AddressOpener; having no such module is a normal
 * case, so only a failed open logs an error.
 */
#include "platform/device/AddressOpener.h"

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {

void OpenAddress(Runtime& runtime, const std::string& address) {
  const AddressOpener* opener = runtime.GetModule<AddressOpener>();
  if (opener == nullptr) {
    log::Info("Open address (no browser here): " + address);
    return;
  }
  log::Info("Open address: " + address);
  if (!opener->OpenAddress(address)) log::Error("Could not open the address " + address);
}

}  // namespace platform
