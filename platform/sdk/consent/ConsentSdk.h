#pragma once
// The simulated user-consent service, standing where a phone's would: it
// updates the consent information for a request (with a debug geography that
// applies on registered test devices only), says whether consent is required,
// obtained or not needed, whether a privacy options entry point is required
// and whether ads may be requested, and loads and shows the consent and
// privacy options forms. Where the player is and whether consent applies come
// from the run's ConsentBehaviour; the delays from its seed. Every callback
// comes on the service's own thread. A form is shown by the game's presenter,
// which puts it in front of the player and passes back the answer; the
// dismissal follows on the service's thread. Release it on the main thread.

#include <memory>
#include <string>

#include "platform/core/RuntimeModule.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"
#include "platform/sdk/consent/ConsentCore.h"
#include "platform/sdk/consent/ConsentForm.h"
#include "platform/sdk/consent/ConsentTypes.h"

namespace platform::sdk {

class ConsentSdk : public RuntimeModule {
 public:
  explicit ConsentSdk(const SdkBehaviour& behaviour, ConsentTiming timing = {})
      : core_(std::make_shared<ConsentCore>(behaviour, timing)) {}

  // This device's hashed id, as developers register it for the debug settings.
  std::string deviceHashedId() const { return core_->deviceHashedId(); }
  void SetFormPresenter(ConsentFormPresenter presenter) {
    core_->SetPresenter(std::move(presenter));
  }

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentDone done) {
    core_->RequestUpdate(parameters, std::move(done));
  }
  ConsentStatus consentStatus() const { return core_->consentStatus(); }
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const {
    return core_->privacyStatus();
  }
  bool isConsentFormAvailable() const { return core_->formAvailable(); }
  bool canRequestAds() const { return core_->canRequestAds(); }

  void LoadConsentForm(ConsentCore::Loaded loaded) { core_->LoadForm(std::move(loaded)); }
  // Dismissed at once (no error) when consent is not required.
  void LoadAndShowConsentFormIfRequired(ConsentDone dismissed) {
    core_->LoadAndShowIfRequired(std::move(dismissed));
  }
  void ShowPrivacyOptionsForm(ConsentDone dismissed) {
    core_->ShowPrivacyOptions(std::move(dismissed));
  }

 private:
  std::shared_ptr<ConsentCore> core_;
};

}  // namespace platform::sdk
