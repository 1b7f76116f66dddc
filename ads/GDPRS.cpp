/*
 * Runs the consent flow as a chain of callbacks. RequestConsent asks for an information update,
 * Updated has a form shown if one is required, and Dismissed calls initAds when ads may be
 * requested. The service's callbacks only post to work_, which OnTick drains, so a step waits for
 * this component's next tick. LoadConsentForm starts a separate path that loads a form and shows
 * it by hand.
 */
#include "ads/GDPRS.h"

#include <utility>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/consent/ConsentSdk.h"

namespace game {
namespace {

using platform::sdk::ConsentError;
using platform::sdk::ConsentForm;
using platform::sdk::ConsentStatus;
using Error = std::optional<ConsentError>;

std::string Describe(const ConsentError& error) {
  return error.message + " (code " + std::to_string(error.code) + ")";
}

}  // namespace

platform::Ref<GDPRS> GDPRS::instance_;

void GDPRS::OnCreated() {
  instance_ = this;
}

void GDPRS::OnDestroyed() {
  // A newer instance may have registered since; destroying an older one must not clear it.
  if (instance_ == this) instance_.reset();
}

void GDPRS::OnFirstTick() {
  RequestConsent();
}

void GDPRS::OnTick() {
  work_->Drain();
}

// Runs the whole flow again, so initAds can be called more than once.
void GDPRS::askconsentagain() {
  RequestConsent();
}

platform::sdk::ConsentSdk* GDPRS::Sdk() const {
  auto* sdk = runtime().GetModule<platform::sdk::ConsentSdk>();
  if (sdk == nullptr) platform::log::Error("QX >> No consent service on this device");
  return sdk;
}

void GDPRS::RequestConsent() {
  platform::sdk::ConsentSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  platform::sdk::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugSettings.debugGeography = platform::sdk::DebugGeography::Eea;
  request.debugSettings.testDeviceHashedIds = {testDeviceHashedId};
  platform::log::Info("QX >> Requesting a consent information update");
  // The callback holds a share of the queue, and only OnTick runs what it posts, so an answer that
  // comes after this component is gone is queued but never touches it.
  sdk->RequestConsentInfoUpdate(request, [work = work_, this](const Error& error) {
    work->Post([this, error] { Updated(error); });
  });
}

void GDPRS::Updated(const Error& error) {
  // An error ends the flow here: no form is shown and initAds is not called.
  if (error)
    return platform::log::Error("QX >> Consent information update failed: " + Describe(*error));
  platform::sdk::ConsentSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  sdk->LoadAndShowConsentFormIfRequired([work = work_, this](const Error& formError) {
    work->Post([this, formError] { Dismissed(formError); });
  });
}

void GDPRS::Dismissed(const Error& error) {
  if (error) return platform::log::Error("QX >> Consent form failed: " + Describe(*error));
  platform::sdk::ConsentSdk* sdk = Sdk();
  // A form closed without an error is not yet permission; the service has the last word.
  if (sdk == nullptr || !sdk->canRequestAds()) {
    platform::log::Info("QX >> Ads may not be requested yet");
    return;
  }
  addpermission = true;
  platform::log::Info("QX >> Consent allows ads: starting the ad manager");
  if (auto* analytics = runtime().GetModule<platform::Analytics>()) {
    analytics->LogEvent("Consent_AdsAllowed");
  }
  // Calling an empty std::function would throw, so an unbound initAds is logged instead.
  if (initAds) {
    initAds();
  } else {
    platform::log::Error("QX >> No ad manager to start");
  }
}

void GDPRS::LoadConsentForm() {
  platform::sdk::ConsentSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  sdk->LoadConsentForm([work = work_, this](std::shared_ptr<ConsentForm> form, const Error& error) {
    work->Post(
        [this, form = std::move(form), error]() mutable { FormLoaded(std::move(form), error); });
  });
}

void GDPRS::FormLoaded(std::shared_ptr<ConsentForm> form, const Error& error) {
  if (error) return platform::log::Error("QX >> Consent form load failed: " + Describe(*error));
  // The member keeps the form alive after this step returns, while the callback given to Show is
  // pending.
  _consentForm = std::move(form);
  platform::sdk::ConsentSdk* sdk = Sdk();
  if (sdk == nullptr || sdk->consentStatus() != ConsentStatus::Required) return;
  _consentForm->Show([work = work_, this](const Error& dismissError) {
    work->Post([this, dismissError] { FormDismissed(dismissError); });
  });
}

void GDPRS::FormDismissed(const Error& error) {
  // A dismissal error is no fault of the game: an ordinary line.
  if (error) return platform::log::Info("QX >> Consent form dismissed with: " + Describe(*error));
  // Fetches the next form ahead of need. FormLoaded shows it at once if consent is still required
  // and otherwise just keeps it.
  LoadConsentForm();
}

}  // namespace game
