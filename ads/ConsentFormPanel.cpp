/*
 * Connects the consent service to a panel in the scene. The presenter set in OnCreated posts each
 * request to a queue, OnTick drains it into Open, and a button's Answer hands the result back.
 * answer_ holds the waiting callback and also marks the form as open.
 */
#include "ads/ConsentFormPanel.h"

#include <utility>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/consent/ConsentSdk.h"

namespace game {

using platform::sdk::ConsentAnswer;
using platform::sdk::ConsentAnswerFn;
using platform::sdk::ConsentFormKind;

void ConsentFormPanel::OnCreated() {
  auto* sdk = runtime().GetModule<platform::sdk::ConsentSdk>();
  if (sdk == nullptr) return;
  sdk->SetFormPresenter([work = work_, this](ConsentFormKind kind, ConsentAnswerFn answer) {
    work->Post(
        [this, kind, answer = std::move(answer)]() mutable { Open(kind, std::move(answer)); });
  });
}

void ConsentFormPanel::OnDestroyed() {
  // The order matters: the presenter goes first, the drain turns a queued request into an open
  // form, and the line after it closes that form.
  if (auto* sdk = runtime().GetModule<platform::sdk::ConsentSdk>()) sdk->SetFormPresenter(nullptr);
  work_->Drain();  // a form asked for just now gets its answer too
  if (answer_) std::exchange(answer_, nullptr)(ConsentAnswer::Close);
}

void ConsentFormPanel::OnTick() {
  work_->Drain();
}

void ConsentFormPanel::Open(ConsentFormKind kind, ConsentAnswerFn answer) {
  if (answer_) {  // the service shows one at a time; refuse rather than lose the first
    platform::log::Error("QX >> A consent form is already open");
    return answer(ConsentAnswer::Close);
  }
  answer_ = std::move(answer);
  // Any kind other than Consent gets the privacy options texts.
  const bool consent = kind == ConsentFormKind::Consent;
  if (title) title->text = consent ? kConsentTitle : kOptionsTitle;
  if (body) body->text = consent ? kConsentBody : kOptionsBody;
  if (panel) panel->SetActive(true);
  platform::log::Info(consent ? "QX >> Consent form shown" : "QX >> Privacy options form shown");
  if (auto* analytics = runtime().GetModule<platform::Analytics>()) {
    analytics->LogEvent(consent ? "Consent_FormShown" : "Consent_PrivacyOptionsShown");
  }
}

void ConsentFormPanel::Answer(ConsentAnswer answer) {
  if (!answer_) return;
  if (panel) panel->SetActive(false);
  // answer_ is emptied before the call, so the callback runs with the panel already free and a
  // second button press finds nothing to answer.
  std::exchange(answer_, nullptr)(answer);
}

}  // namespace game
