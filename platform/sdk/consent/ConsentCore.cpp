/*
 * Keeps the consent state and answers each request through a job posted to the callback thread
 * after a random delay. RequestUpdate has to succeed first: CheckUpdate then sets updated_ and
 * applies_, from which the status queries and the form calls work out their answers. The calls
 * that show a form meet in Present, which claims the single form slot and calls the game's
 * presenter; the player's answer goes to Answered, which frees the slot and reports the dismissal.
 * The mutex guards the changing state and is released before any callback runs.
 */
#include "platform/sdk/consent/ConsentCore.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/log/Log.h"
#include "platform/sdk/consent/ConsentForm.h"

namespace platform::sdk {
namespace {

constexpr size_t kHashedIdDigits = 32;

bool IsHashedId(const std::string& id) {
  return id.size() == kHashedIdDigits && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

// The device's hashed id, the same for the same seed.
std::string HashedIdOf(uint64_t seed) {
  // A separate generator with an altered seed, so that making the id uses up none of the draws
  // random_ gives for the delays.
  std::mt19937_64 bits(seed ^ 0x5eedc0de5eedc0deULL);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string id;
  while (id.size() < kHashedIdDigits) id += kDigits[bits() % 16];
  return id;
}

}  // namespace

ConsentCore::ConsentCore(const SdkBehaviour& behaviour, ConsentTiming timing)
    : behaviour_(behaviour),
      timing_(timing),
      deviceId_(HashedIdOf(behaviour.seed)),
      random_(behaviour.seed) {}

void ConsentCore::SetPresenter(ConsentFormPresenter presenter) {
  std::lock_guard<std::mutex> lock(mutex_);
  presenter_ = std::move(presenter);
}

// Takes the mutex for the draw, because random_ is shared between threads, so callers must not
// hold it. With the default range a draw of 0.1 gives 0.15 s, posted as 150000 microseconds.
void ConsentCore::Later(std::function<void()> job) {
  double seconds = timing_.minSeconds;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seconds += std::uniform_real_distribution<double>(
        0.0, std::max(0.0, timing_.maxSeconds - timing_.minSeconds))(random_);
  }
  thread_.Post(std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6)), std::move(job));
}

void ConsentCore::Fail(ConsentErrorCode code, std::string message, ConsentDone done) {
  Later([code, message = std::move(message), done = std::move(done)] {
    done(ConsentError{static_cast<int>(code), message});
  });
}

// An error returns before any field is written, so a failed update leaves the state of an earlier
// successful one in force.
std::optional<ConsentError> ConsentCore::CheckUpdate(const ConsentRequestParameters& parameters) {
  if (!behaviour_.online) {
    return ConsentError{static_cast<int>(ConsentErrorCode::Network),
                        "Error making request: the consent service cannot be reached"};
  }
  const std::vector<std::string>& ids = parameters.debugSettings.testDeviceHashedIds;
  for (const std::string& id : ids) {
    if (!IsHashedId(id)) {
      return ConsentError{static_cast<int>(ConsentErrorCode::BadTestDeviceId),
                          "Invalid test device hashed id: \"" + id + "\""};
    }
  }
  const bool testDevice = std::find(ids.begin(), ids.end(), deviceId_) != ids.end();
  const DebugGeography debug = parameters.debugSettings.debugGeography;
  if (debug != DebugGeography::Disabled && !testDevice) {
    log::Info("Consent: the debug geography applies to test devices only; add \"" + deviceId_ +
              "\" to the test-device hashed ids to use it on this device");
  }
  bool eea = behaviour_.consent.geography == ConsentGeography::Eea;
  // On a test device the debug setting replaces the configured geography, but required still wins
  // below: Eea configured with NotEea as debug gives eea false, and applies_ is then true only if
  // required is set.
  if (testDevice && debug != DebugGeography::Disabled) eea = debug == DebugGeography::Eea;
  std::lock_guard<std::mutex> lock(mutex_);
  updated_ = true;
  applies_ = eea || behaviour_.consent.required;
  return std::nullopt;
}

void ConsentCore::RequestUpdate(const ConsentRequestParameters& parameters, ConsentDone done) {
  Later([this, parameters, done = std::move(done)] { done(CheckUpdate(parameters)); });
}

ConsentStatus ConsentCore::consentStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!updated_) return ConsentStatus::Unknown;
  if (!applies_) return ConsentStatus::NotRequired;
  // CheckUpdate never clears obtained_, so an answer given once still counts after later updates.
  return obtained_ ? ConsentStatus::Obtained : ConsentStatus::Required;
}

PrivacyOptionsRequirementStatus ConsentCore::privacyStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!updated_) return PrivacyOptionsRequirementStatus::Unknown;
  return applies_ ? PrivacyOptionsRequirementStatus::Required
                  : PrivacyOptionsRequirementStatus::NotRequired;
}

bool ConsentCore::formAvailable() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return updated_ && applies_;
}

bool ConsentCore::canRequestAds() const {
  const ConsentStatus status = consentStatus();
  return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void ConsentCore::LoadForm(Loaded loaded) {
  Later([this, loaded = std::move(loaded)] {
    std::optional<ConsentError> error;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!updated_) {
        error = ConsentError{static_cast<int>(ConsentErrorCode::NotUpdated),
                             "Consent information was not updated before loading a form"};
      } else if (!applies_) {
        error = ConsentError{static_cast<int>(ConsentErrorCode::NoFormAvailable),
                             "No available form can be built"};
      }
    }
    if (error) return loaded(nullptr, error);
    loaded(std::make_shared<ConsentForm>(weak_from_this()), std::nullopt);
  });
}

void ConsentCore::LoadAndShowIfRequired(ConsentDone dismissed) {
  Later([this, dismissed = std::move(dismissed)] {
    // Read when the job runs, not when the call was made, so an update that finishes in between
    // counts.
    const ConsentStatus status = consentStatus();
    if (status == ConsentStatus::Unknown) {
      return dismissed(ConsentError{static_cast<int>(ConsentErrorCode::NotUpdated),
                                    "Consent information was not updated before loading a form"});
    }
    if (status != ConsentStatus::Required) return dismissed(std::nullopt);
    Present(ConsentFormKind::Consent, dismissed);
  });
}

void ConsentCore::ShowPrivacyOptions(ConsentDone dismissed) {
  // Checked at the call itself; the refusal still arrives later, on the callback thread.
  if (privacyStatus() != PrivacyOptionsRequirementStatus::Required) {
    return Fail(ConsentErrorCode::NoFormAvailable, "Privacy options form is not required",
                std::move(dismissed));
  }
  Later([this, dismissed = std::move(dismissed)] {
    Present(ConsentFormKind::PrivacyOptions, dismissed);
  });
}

void ConsentCore::ShowForm(std::atomic<bool>& used, ConsentDone dismissed) {
  // The exchange lets just one of several simultaneous calls through. The flag stays set even if
  // Present then refuses to show the form.
  if (used.exchange(true)) {
    return Fail(ConsentErrorCode::FormAlreadyUsed, "The consent form was already used",
                std::move(dismissed));
  }
  Later([this, dismissed = std::move(dismissed)] { Present(ConsentFormKind::Consent, dismissed); });
}

void ConsentCore::Present(ConsentFormKind kind, ConsentDone dismissed) {
  ConsentFormPresenter presenter;
  std::optional<ConsentErrorCode> refused;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (showing_) {
      refused = ConsentErrorCode::AnotherFormShown;
    } else if (!presenter_) {
      refused = ConsentErrorCode::CannotPresent;
    } else {
      // Set under the same lock as the test, so two forms cannot both claim the slot; it stays
      // claimed until Answered runs.
      showing_ = true;
      presenter = presenter_;
    }
  }
  if (refused) {
    return Fail(*refused,
                *refused == ConsentErrorCode::AnotherFormShown
                    ? "Another form is being shown"
                    : "There is no screen to show the form on",
                std::move(dismissed));
  }
  auto once = std::make_shared<std::atomic<bool>>(false);
  // The presenter may keep the answer function longer than the core lives, so it holds the core
  // weakly, and once makes a second answer do nothing.
  std::weak_ptr<ConsentCore> self = weak_from_this();
  presenter(kind, [self, once, dismissed](ConsentAnswer answer) {
    if (once->exchange(true)) return;
    if (std::shared_ptr<ConsentCore> core = self.lock()) {
      ConsentCore* raw = core.get();
      // The queued job holds a raw pointer: thread_ is joined before the other members go, so the
      // job cannot outlast them.
      raw->Later([raw, answer, dismissed] { raw->Answered(answer, dismissed); });
    }
  });
}

void ConsentCore::Answered(ConsentAnswer answer, const ConsentDone& dismissed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Freed before the callback, so dismissed may ask for another form. Close leaves an earlier
    // answer standing; DoNotConsent counts as an answer just as Consent does.
    showing_ = false;
    if (answer != ConsentAnswer::Close) obtained_ = true;
  }
  dismissed(std::nullopt);
}

}  // namespace platform::sdk
