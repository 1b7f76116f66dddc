#pragma once
// The simulated consent service's state and its answers, shared by the
// service's front (ConsentSdk) and the forms it hands out. Every answer comes
// on the service's own thread after a seeded delay of real time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "platform/sdk/behaviour/SdkBehaviour.h"
#include "platform/sdk/consent/CallbackThread.h"
#include "platform/sdk/consent/ConsentTypes.h"

namespace platform::sdk {

class ConsentForm;

// Real seconds between a request and its answer, drawn evenly from the range.
struct ConsentTiming {
  double minSeconds = 0.05;
  double maxSeconds = 0.25;
};

class ConsentCore : public std::enable_shared_from_this<ConsentCore> {
 public:
  using Loaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)>;

  ConsentCore(const SdkBehaviour& behaviour, ConsentTiming timing);

  std::string deviceHashedId() const { return deviceId_; }
  void SetPresenter(ConsentFormPresenter presenter);

  void RequestUpdate(const ConsentRequestParameters& parameters, ConsentDone done);
  ConsentStatus consentStatus() const;
  PrivacyOptionsRequirementStatus privacyStatus() const;
  bool formAvailable() const;
  bool canRequestAds() const;
  void LoadForm(Loaded loaded);
  void LoadAndShowIfRequired(ConsentDone dismissed);
  void ShowPrivacyOptions(ConsentDone dismissed);
  // `used` is the form's own flag: a form shows once.
  void ShowForm(std::atomic<bool>& used, ConsentDone dismissed);

 private:
  std::optional<ConsentError> CheckUpdate(const ConsentRequestParameters& parameters);
  void Present(ConsentFormKind kind, ConsentDone dismissed);  // on the service's thread
  void Answered(ConsentAnswer answer, const ConsentDone& dismissed);
  void Later(std::function<void()> job);
  void Fail(ConsentErrorCode code, std::string message, ConsentDone done);

  const SdkBehaviour behaviour_;
  const ConsentTiming timing_;
  const std::string deviceId_;

  mutable std::mutex mutex_;
  std::mt19937_64 random_;
  ConsentFormPresenter presenter_;
  bool updated_ = false;
  bool applies_ = false;   // consent is asked for where the player is
  bool obtained_ = false;  // the player answered a form
  bool showing_ = false;

  CallbackThread thread_;  // last: joined before the rest goes
};

}  // namespace platform::sdk
