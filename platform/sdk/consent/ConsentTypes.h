#pragma once
// The values the simulated user-consent service speaks in: what the game asks
// it, what it answers and the errors it reports.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
// Pretends the device is in that region; only on a registered test device.
enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentError {
  int code = 0;
  std::string message;
};

// Each error the service reports, with its code.
enum class ConsentErrorCode {
  Network = 1,           // the service cannot be reached
  BadTestDeviceId = 2,   // a test-device id that is no hashed id
  NotUpdated = 3,        // a form asked for before the consent information was updated
  NoFormAvailable = 4,   // consent does not apply here: there is no form to load
  FormAlreadyUsed = 5,   // a loaded form shows once
  AnotherFormShown = 6,  // one form at a time
  CannotPresent = 7,     // the game gave no way to show a form
};

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;  // 32 upper-case hexadecimal digits each
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

// Called with no error on success.
using ConsentDone = std::function<void(const std::optional<ConsentError>& error)>;

// The forms the player answers, and the answers.
enum class ConsentFormKind { Consent, PrivacyOptions };
enum class ConsentAnswer { Consent, DoNotConsent, Close };

// The game shows the form and calls `answer` once, from any thread, with the player's choice.
using ConsentAnswerFn = std::function<void(ConsentAnswer)>;
using ConsentFormPresenter = std::function<void(ConsentFormKind, ConsentAnswerFn answer)>;

}  // namespace platform::sdk
