#pragma once
// A consent form the service loaded. It shows once; the dismissal comes on the
// service's thread once the player answered.

#include <atomic>
#include <memory>

#include "platform/sdk/consent/ConsentTypes.h"

namespace platform::sdk {

class ConsentCore;

class ConsentForm {
 public:
  explicit ConsentForm(std::weak_ptr<ConsentCore> core) : core_(std::move(core)) {}

  void Show(ConsentDone dismissed);

 private:
  std::weak_ptr<ConsentCore> core_;
  std::atomic<bool> used_{false};
};

}  // namespace platform::sdk
