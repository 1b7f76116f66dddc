#include "platform/sdk/consent/ConsentForm.h"

#include "platform/sdk/consent/ConsentCore.h"

namespace platform::sdk {

void ConsentForm::Show(ConsentDone dismissed) {
  // A form outliving its service has nobody left to answer.
  if (std::shared_ptr<ConsentCore> core = core_.lock()) core->ShowForm(used_, std::move(dismissed));
}

}  // namespace platform::sdk
