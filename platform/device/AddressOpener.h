#pragma once
// Opening an address (a web page, a store page) in the system's browser or store. A window
// adds the module with the way its platform opens addresses; without one (headless, tests)
// the address is only logged. Nothing here goes through a shell.

#include <functional>
#include <string>

#include "platform/core/RuntimeModule.h"

namespace platform {

class Runtime;

class AddressOpener : public RuntimeModule {
 public:
  // Opens the address; false when it could not.
  using Open = std::function<bool(const std::string& address)>;

  explicit AddressOpener(Open open) : open_(std::move(open)) {}

  bool OpenAddress(const std::string& address) const { return open_ && open_(address); }

 private:
  Open open_;
};

// Through the runtime's AddressOpener when it has one; a line names the address either way,
// and an error line says when it could not be opened.
void OpenAddress(Runtime& runtime, const std::string& address);

}  // namespace platform
