// The consent flow against the simulated consent service: which players see
// the form, when the ad manager starts, the errors that stop the flow, the
// form that comes back while consent is still required, and the privacy
// button. The service answers on its own thread after a short real delay, so
// each test runs frames until the flow has reached the line it ends with.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "ads/ConsentFormPanel.h"
#include "ads/GDPRS.h"
#include "ads/privacypanel.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "tests/support/Harness.h"

namespace {

using game::ConsentFormPanel;
using game::GDPRS;
using platform::sdk::ConsentAnswer;
using platform::sdk::ConsentGeography;
using platform::sdk::ConsentSdk;
using platform::sdk::ConsentStatus;
using platform::sdk::PrivacyOptionsRequirementStatus;
using testing_support::Harness;

// The tests wait for these lines and count them, so the text must match what the flow logs; the
// first two are the possible ends of a run without errors.
constexpr char kAllowed[] = "QX >> Consent allows ads: starting the ad manager";
constexpr char kNotAllowed[] = "QX >> Ads may not be requested yet";
constexpr char kFormShown[] = "QX >> Consent form shown";

// The defaults describe a player outside the EEA who is online and needs no consent, so a case
// written {} sees no form. Cases fill the fields by position: {Eea, false, false} is an EEA player
// who is offline.
struct Player {
  ConsentGeography geography = ConsentGeography::Other;
  bool required = false;
  bool online = true;
};

struct FlowRig {
  // Call this before any other member, since the pointers are null until then. Without the form
  // panel `form` stays null, so UntilFormOpen must not be used in such a test.
  void SetUpFlow(const Player& player, bool withFormPanel = true) {
    platform::sdk::SdkBehaviour behaviour;
    behaviour.consent.geography = player.geography;
    behaviour.consent.required = player.required;
    behaviour.online = player.online;
    behaviour.seed = 11;
    sdk = &h.runtime.AddModule<ConsentSdk>(behaviour, platform::sdk::ConsentTiming{0.0, 0.002});
    gdprs = &h.Create("Ads").AddComponent<GDPRS>();
    // A counter stands in for starting the ad manager, so a test can tell one start from two or
    // none.
    gdprs->initAds = [this] { ++inits; };
    // Staying disabled until Enable also lets a test change testDeviceHashedId before the flow
    // begins.
    gdprs->SetEnabled(false);  // as the scene data leaves it
    if (withFormPanel) form = &h.Create("ConsentForm").AddComponent<ConsentFormPanel>();
  }

  // Frames, with the service's thread given time to answer, until `done` holds.
  bool Until(const std::function<bool()>& done) { return h.RunUntilAnswered(done); }
  // Counts from the start of the log or its last Clear, not from this call. To wait for a line
  // that was already logged once, ask for 2.
  bool UntilLogged(const std::string& line, int times = 1) {
    return Until([&] { return h.log->Count(line) >= times; });
  }
  bool UntilFormOpen() {
    return Until([&] { return form->open(); });
  }
  // The flow of the first frame after the component is enabled.
  void Enable() { gdprs->SetEnabled(true); }

  Harness h;
  // These point at objects that live in the runtime of `h`, so they must not be used beyond the
  // rig.
  ConsentSdk* sdk = nullptr;
  GDPRS* gdprs = nullptr;
  ConsentFormPanel* form = nullptr;
  int inits = 0;
};

// An empty answer means that no form is expected. `inits` also gives the expected permission:
// addpermission and canRequestAds must be true exactly when it is above 0.
struct FlowCase {
  const char* name;
  Player player;
  bool testDevice;                      // the game's test-device id is this device's
  std::optional<ConsentAnswer> answer;  // the player's answer when the form shows
  int inits;
  ConsentStatus status;
  PrivacyOptionsRequirementStatus privacy;
};

TEST(ConsentFlow, TheFormShowsWhereConsentAppliesAndAdsStartOnceTheyMayBeRequested) {
  // Declining is an answer too: the status becomes Obtained and ads start. Closing the form is
  // not, so the status stays Required and nothing starts. The last row has the default player,
  // outside the EEA, who gets a form only through the matching test-device id.
  const FlowCase cases[] = {
      {"no consent needed",
       {},
       false,
       std::nullopt,
       1,
       ConsentStatus::NotRequired,
       PrivacyOptionsRequirementStatus::NotRequired},
      {"EEA, consents",
       {ConsentGeography::Eea},
       false,
       ConsentAnswer::Consent,
       1,
       ConsentStatus::Obtained,
       PrivacyOptionsRequirementStatus::Required},
      {"required elsewhere, declines personalised ads",
       {ConsentGeography::Other, true},
       false,
       ConsentAnswer::DoNotConsent,
       1,
       ConsentStatus::Obtained,
       PrivacyOptionsRequirementStatus::Required},
      {"EEA, closes the form",
       {ConsentGeography::Eea},
       false,
       ConsentAnswer::Close,
       0,
       ConsentStatus::Required,
       PrivacyOptionsRequirementStatus::Required},
      {"debug EEA on the test device",
       {},
       true,
       ConsentAnswer::Consent,
       1,
       ConsentStatus::Obtained,
       PrivacyOptionsRequirementStatus::Required},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row starts the log, the consent status and the counter afresh.
    FlowRig flow;
    flow.SetUpFlow(c.player);
    if (c.testDevice) flow.gdprs->testDeviceHashedId = flow.sdk->deviceHashedId();
    flow.Enable();
    // Rows without an answer go straight to the wait for the log line, as waiting for a form would
    // only time out.
    if (c.answer) {
      ASSERT_TRUE(flow.UntilFormOpen());
      if (*c.answer == ConsentAnswer::Consent) flow.form->Consent();
      if (*c.answer == ConsentAnswer::DoNotConsent) flow.form->DoNotConsent();
      if (*c.answer == ConsentAnswer::Close) flow.form->Close();
    }
    // Waiting for either ending lets a wrong decision fail at the precise checks below instead of
    // as a timeout.
    ASSERT_TRUE(flow.Until(
        [&] { return flow.h.log->Contains(kAllowed) || flow.h.log->Contains(kNotAllowed); }));
    // The extra frames give a surplus form or a second start the chance to appear before the exact
    // counts are checked.
    flow.h.RunFrames(5);
    EXPECT_EQ(flow.h.log->Count(kFormShown), c.answer ? 1 : 0);
    EXPECT_EQ(flow.inits, c.inits);
    EXPECT_EQ(flow.gdprs->addpermission, c.inits > 0);
    EXPECT_EQ(flow.sdk->consentStatus(), c.status);
    EXPECT_EQ(flow.sdk->privacyOptionsRequirementStatus(), c.privacy);
    EXPECT_EQ(flow.sdk->canRequestAds(), c.inits > 0);
  }
}

// Errors of the update or of the form stop the flow before the ad manager starts.
TEST(ConsentFlow, AnErrorOfTheUpdateOrOfTheFormIsLoggedAndAdsDoNotStart) {
  // With formPanel false the rig has no ConsentFormPanel, so the consent update succeeds and the
  // failure comes only when the form is to be shown.
  struct Case {
    const char* name;
    Player player;
    const char* testDeviceId;
    bool formPanel;
    const char* error;
  } cases[] = {
      {"offline",
       {ConsentGeography::Eea, false, false},
       GDPRS::kTestDeviceHashedId,
       true,
       "QX >> Consent information update failed: Error making request"},
      {"a test-device id that is no hashed id",
       {},
       "8f3c2a9d",
       true,
       "QX >> Consent information update failed: Invalid test device hashed id: \"8f3c2a9d\""},
      {"no screen to show the form on",
       {ConsentGeography::Eea},
       GDPRS::kTestDeviceHashedId,
       false,
       "QX >> Consent form failed: There is no screen to show the form on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig flow;
    flow.SetUpFlow(c.player, c.formPanel);
    flow.gdprs->testDeviceHashedId = c.testDeviceId;
    flow.Enable();
    ASSERT_TRUE(flow.Until([&] { return !flow.h.log->ErrorLines().empty(); }));
    flow.h.RunFrames(5);
    ASSERT_EQ(flow.h.log->ErrorLines().size(), 1u);
    // rfind with position 0 can match only at the start of the line, so the result is 0 when the
    // line begins with c.error, whatever text follows it.
    EXPECT_EQ(flow.h.log->ErrorLines().front().rfind(c.error, 0), 0u)
        << flow.h.log->ErrorLines().front();
    EXPECT_EQ(flow.inits, 0);
    EXPECT_FALSE(flow.gdprs->addpermission);
    EXPECT_FALSE(flow.h.log->Contains(kFormShown));
  }
}

// While consent stays required each dismissal loads and shows a new form; once obtained
// the next form is loaded and kept but not shown. Asking again then starts the ads again.
TEST(ConsentFlow, TheFormComesBackUntilConsentIsObtainedAndAskingAgainStartsTheAdsAgain) {
  FlowRig r;
  r.SetUpFlow({ConsentGeography::Eea});
  r.Enable();
  ASSERT_TRUE(r.UntilFormOpen());
  // Closing leaves consent required, so the enabled flow ends here without starting the ads.
  r.form->Close();
  ASSERT_TRUE(r.UntilLogged(kNotAllowed));

  // Loading directly enters the form's own loop, where a dismissal leads to another load but not
  // to the ad start. That is why `inits` is still 0 after consent is given below.
  r.gdprs->LoadConsentForm();
  ASSERT_TRUE(r.UntilFormOpen());
  r.form->Close();
  // The three are the form of the enabled flow, the one loaded by hand and the one that followed
  // its dismissal.
  ASSERT_TRUE(r.UntilLogged(kFormShown, 3)) << "the dismissed form comes back";
  ASSERT_TRUE(r.UntilFormOpen());
  // Remembered before answering, because a changed _consentForm is the only sign that the next
  // form has loaded: it is not shown and logs no kFormShown line.
  const auto answered = r.gdprs->_consentForm;
  r.form->Consent();
  ASSERT_TRUE(r.Until([&] { return r.gdprs->_consentForm != answered; }));
  // Leaves the newly loaded form time to open by mistake before the checks that it did not.
  r.h.RunFrames(20);
  EXPECT_FALSE(r.form->open());
  EXPECT_EQ(r.h.log->Count(kFormShown), 3);
  EXPECT_EQ(r.sdk->consentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(r.inits, 0) << "the form's own loop does not start the ads";

  // With consent obtained, asking again passes straight to the permission check, so each call adds
  // one kAllowed line and one start but no form.
  r.gdprs->askconsentagain();
  ASSERT_TRUE(r.UntilLogged(kAllowed));
  EXPECT_EQ(r.inits, 1);
  r.gdprs->askconsentagain();
  ASSERT_TRUE(r.UntilLogged(kAllowed, 2));
  EXPECT_EQ(r.inits, 2);
  EXPECT_EQ(r.h.log->Count(kFormShown), 3) << "no form once consent was obtained";
  EXPECT_TRUE(r.h.log->ErrorLines().empty());
}

// The privacy button, decided at its first frame and refreshed after each options form.
TEST(ConsentFlow, ThePrivacyButtonShowsWhereOptionsAreRequiredAndReopensTheOptionsForm) {
  // `button` false leaves the panel's _privacyButton null. `shown` is the expected value of both
  // the button's active state and its interactable flag.
  struct Case {
    const char* name;
    Player player;
    bool button;
    bool shown;
  } cases[] = {
      {"no button", {ConsentGeography::Eea}, false, false},
      {"outside the regions that need options", {}, true, false},
      {"where options are required", {ConsentGeography::Eea}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig flow;
    flow.SetUpFlow(c.player);
    flow.Enable();
    // Only the EEA player gets a form here. Once it is answered, every row ends with ads allowed,
    // which makes the wait below common to all.
    if (c.player.geography == ConsentGeography::Eea) {
      ASSERT_TRUE(flow.UntilFormOpen());
      flow.form->Consent();
    }
    // The panel is created only after this, so that its first frame finds the privacy requirement
    // already settled.
    ASSERT_TRUE(flow.UntilLogged(kAllowed));
    platform::GameObject& menu = flow.h.Create("Menu");
    auto* button =
        c.button ? &flow.h.Create("PrivacyButton").AddComponent<platform::Button>() : nullptr;
    // Starting from false means that a true seen later was set by the panel.
    if (button != nullptr) button->interactable = false;
    auto& panel = menu.AddComponent<game::privacypanel>();
    panel._privacyButton = button;
    flow.h.RunFrames(2);
    // For the row without a button it is enough that the panel gets through its frames with a null
    // pointer.
    if (button == nullptr) continue;
    EXPECT_EQ(button->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(button->interactable, c.shown);

    // Drops the lines of the consent flow, so the checks below see only what the options form
    // logs.
    flow.h.log->Clear();
    panel.ShowPrivacyOptionsForm();
    EXPECT_TRUE(flow.h.log->Contains("QX >> Showing privacy options form."));
    if (c.shown) {
      ASSERT_TRUE(flow.UntilFormOpen());
      EXPECT_TRUE(flow.h.log->Contains("QX >> Privacy options form shown"));
      // Reset by hand so that the wait after the dismissal can end only through the panel's
      // refresh. Declining does not lift the requirement, so the refresh turns the button on
      // again.
      button->interactable = false;
      flow.form->DoNotConsent();
      ASSERT_TRUE(flow.Until([&] { return button->interactable; }));
      EXPECT_TRUE(flow.h.log->ErrorLines().empty());
    } else {
      // Set to the opposite of the expected result, so only a refresh can make it false.
      button->interactable = true;
      ASSERT_TRUE(flow.Until([&] { return !flow.h.log->ErrorLines().empty(); }));
      flow.h.RunFrames(2);
      EXPECT_EQ(flow.h.log->ErrorLines().front(),
                "QX >> Error showing privacy options form with error: Privacy options form is "
                "not required");
      EXPECT_FALSE(button->interactable) << "refreshed after the error all the same";
    }
  }
}

// As a phone's service does, it answers on its own thread; a form shows once.
TEST(ConsentService, AnswersOnItsOwnThreadAndShowsAFormOnce) {
  Harness h;
  platform::sdk::SdkBehaviour behaviour;
  behaviour.consent.geography = ConsentGeography::Eea;
  ConsentSdk sdk(behaviour, {0.0, 0.001});
  // Atomic because the presenter may run on the service's thread while the test's thread reads the
  // count.
  std::atomic<int> presented{0};
  sdk.SetFormPresenter([&](platform::sdk::ConsentFormKind, platform::sdk::ConsentAnswerFn answer) {
    ++presented;
    answer(ConsentAnswer::Close);
  });
  std::promise<std::thread::id> updatedOn;
  // The futures block the test's thread and no frames run, so an answer that needed a frame would
  // hang here. A second answer would make set_value throw.
  sdk.RequestConsentInfoUpdate({}, [&](const std::optional<platform::sdk::ConsentError>& error) {
    EXPECT_FALSE(error);
    updatedOn.set_value(std::this_thread::get_id());
  });
  EXPECT_NE(updatedOn.get_future().get(), std::this_thread::get_id());

  std::promise<std::shared_ptr<platform::sdk::ConsentForm>> loaded;
  sdk.LoadConsentForm([&](std::shared_ptr<platform::sdk::ConsentForm> form,
                          const std::optional<platform::sdk::ConsentError>&) {
    loaded.set_value(std::move(form));
  });
  const std::shared_ptr<platform::sdk::ConsentForm> form = loaded.get_future().get();
  ASSERT_NE(form, nullptr);
  // The same form is shown twice: the first Show must end without an error, written as 0, and the
  // second with FormAlreadyUsed.
  for (int expected : {0, static_cast<int>(platform::sdk::ConsentErrorCode::FormAlreadyUsed)}) {
    std::promise<int> dismissed;
    form->Show([&](const std::optional<platform::sdk::ConsentError>& error) {
      dismissed.set_value(error ? error->code : 0);
    });
    EXPECT_EQ(dismissed.get_future().get(), expected);
  }
  // Still 1 after two Shows, so the refused one never reached the presenter.
  EXPECT_EQ(presented.load(), 1);
}

}  // namespace
