/*
 * Decides at the first tick whether the button shows, and brings the form's result back to the
 * panel through a queue. ShowPrivacyOptionsForm posts the outcome into work_ and OnTick drains it,
 * so the button is changed from the panel's own tick.
 */
#include "ads/privacypanel.h"

#include <string>

#include "ads/GDPRS.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/consent/ConsentSdk.h"

namespace game {

bool privacypanel::OptionsRequired() const {
  const auto* sdk = runtime().GetModule<platform::sdk::ConsentSdk>();
  return sdk != nullptr && sdk->privacyOptionsRequirementStatus() ==
                               platform::sdk::PrivacyOptionsRequirementStatus::Required;
}

void privacypanel::OnFirstTick() {
  if (!_privacyButton) return;
  if (!OptionsRequired()) {
    _privacyButton->gameObject().SetActive(false);
    return;
  }
  if (GDPRS* consent = GDPRS::instance()) consent->LoadConsentForm();
  _privacyButton->gameObject().SetActive(true);
  _privacyButton->interactable = true;
}

void privacypanel::OnTick() {
  work_->Drain();
}

void privacypanel::ShowPrivacyOptionsForm() {
  platform::log::Info(std::string("QX >> ") + kShowingLine);
  auto* sdk = runtime().GetModule<platform::sdk::ConsentSdk>();
  if (sdk == nullptr) return platform::log::Error("QX >> No consent service on this device");
  sdk->ShowPrivacyOptionsForm(
      [work = work_, this](const std::optional<platform::sdk::ConsentError>& error) {
        // The callback holds its own share of the queue, so posting works even after the panel is
        // gone; the posted part uses this, and runs only when the panel itself drains.
        work->Post([this, error] {
          if (error) platform::log::Error(std::string("QX >> ") + kErrorLine + error->message);
          // The requirement is read anew, whether or not the form reported an error.
          if (_privacyButton) _privacyButton->interactable = OptionsRequired();
        });
      });
}

}  // namespace game
