/*
 * Runs the opening sequence as a chain of delayed calls in which each step schedules the next:
 * ShowPictures, companyimagefadein, load_gameimage, gameimagefadein, then the next scene.
 * OnCreated begins the chain when consent is already stored, otherwise On_AgreeButton does. The
 * static firstcount outlives the component, which lets a second visit skip the chain.
 */
#include "ads/StartImagecontroller.h"

#include "ads/FadeAnimator.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/device/AddressOpener.h"
#include "platform/device/ScreenSleep.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float kReturningCompanySeconds = 4.0f;
constexpr float kAgreedCompanySeconds = 3.0f;
constexpr float kPictureSeconds = 3.0f;

}  // namespace

int32_t StartImagecontroller::firstcount = 0;

void StartImagecontroller::OnCreated() {
  // Set before the early return, so a time scale left behind by another scene is reset on repeat
  // visits too.
  runtime().clock().timeScale = 1.0f;
  if (firstcount != 0) {
    runtime().scenes().LoadScene(kNextScene);
    return;
  }
  firstcount = 1;
  // Any stored value but 1 schedules nothing, and the scene waits for On_AgreeButton.
  if (runtime().save().GetInt(savekeys::kGDPRConsentAd) == 1) {
    ShowPictures(kReturningCompanySeconds);
  }
}

void StartImagecontroller::OnFirstTick() {
  if (auto* sleep = runtime().GetModule<platform::ScreenSleep>()) {
    sleep->sleepTimeout = platform::ScreenSleep::kNeverSleep;
  }
}

void StartImagecontroller::On_AgreeButton() {
  runtime().save().SetInt(savekeys::kGDPRConsentAd, 1);
  platform::log::Info("QX >> Privacy agreement accepted");
  if (auto* analytics = runtime().GetModule<platform::Analytics>()) {
    analytics->LogEvent("Privacy_Agreed");
  }
  ShowPictures(kAgreedCompanySeconds);
}

void StartImagecontroller::On_PrivacyButton() {
  platform::OpenAddress(runtime(), kPrivacyPolicyAddress);
}

// With the two later waits of 3 s, the next scene is requested about 10 s after this call for a
// returning player (4 + 3 + 3) and 9 s after agreeing.
void StartImagecontroller::ShowPictures(float companySeconds) {
  if (PrivacyObj) PrivacyObj->SetActive(false);
  if (startimage) startimage->SetActive(true);
  Trigger(FadeAnimator::kFadeOut);
  InvokeLater("companyimagefadein", companySeconds, [this] { companyimagefadein(); });
}

void StartImagecontroller::companyimagefadein() {
  Trigger(FadeAnimator::kFadeIn);
  InvokeLater("load_gameimage", kPictureSeconds, [this] { load_gameimage(); });
}

void StartImagecontroller::load_gameimage() {
  if (startimage) {
    if (auto* image = startimage->GetComponent<platform::Image>()) image->sprite = GameImg;
  }
  Trigger(FadeAnimator::kFadeOut);
  if (assetloading) assetloading->SetActive(true);
  InvokeLater("gameimagefadein", kPictureSeconds, [this] { gameimagefadein(); });
}

void StartImagecontroller::gameimagefadein() {
  Trigger(FadeAnimator::kFadeIn);
  runtime().scenes().LoadScene(kNextScene);
}

// A missing object or animator skips only the fade; the timers do not depend on it, so the scene
// change still comes.
void StartImagecontroller::Trigger(const char* trigger) {
  if (!startimage) return;
  if (auto* animator = startimage->GetComponent<FadeAnimator>()) animator->SetTrigger(trigger);
}

}  // namespace game
