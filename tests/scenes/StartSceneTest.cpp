// The start scene in the game's real setup: entered again in the same run it
// opens the menu at once, without pictures; the agreement waits without a time
// limit and the pictures follow the agree button.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ads/AdmobAdsManager.h"
#include "ads/Ads_Active.h"
#include "ads/ConsentFormPanel.h"
#include "ads/GDPRS.h"
#include "ads/StartImagecontroller.h"
#include "core/SaveKeys.h"
#include "platform/device/Network.h"
#include "platform/input/Input.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameSetup.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/start/StartScene.h"
#include "tests/ads/AdsRun.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {

platform::sdk::SdkBehaviour ConsentInTheEea() {
  platform::sdk::SdkBehaviour behaviour;
  behaviour.consent.geography = platform::sdk::ConsentGeography::Eea;
  return behaviour;
}

struct StartGame {
  explicit StartGame(const platform::sdk::SdkBehaviour& behaviour = ConsentInTheEea()) {
    game::StartImagecontroller::firstcount = 0;  // a new run of the game
    game::SetUpGame(h.runtime, {dataDir.path(), behaviour});
  }
  ~StartGame() { game::StartImagecontroller::firstcount = 0; }

  std::string Active() { return h.runtime.scenes().GetActiveScene().name(); }
  bool Shown(const char* name) const { return h.runtime.Find(name) != nullptr; }

  testing_support::TempDir dataDir;
  testing_support::Harness h;
};

struct StartScene : ::testing::Test, StartGame {};

TEST_F(StartScene, EnteredAgainInTheSameRunItOpensTheMenuAtOnce) {
  h.runtime.save().SetInt(game::savekeys::kGDPRConsentAd, 1);
  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  h.RunFrames(2);
  ASSERT_EQ(Active(), game::kStartSceneName);
  EXPECT_TRUE(Shown("StartImage"));
  ASSERT_TRUE(h.RunUntil([&] { return Active() == game::kMainMenuSceneName; }, 600));

  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  ASSERT_TRUE(h.RunUntil([&] { return Active() == game::kStartSceneName; }, 10));
  EXPECT_FALSE(Shown("StartImage"));
  EXPECT_TRUE(h.RunUntil([&] { return Active() == game::kMainMenuSceneName; }, 5))
      << "the menu opens within a few frames";
}

TEST_F(StartScene, TheAgreementWaitsWithoutATimeLimitAndTheAgreeButtonStartsThePictures) {
  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  h.RunSeconds(60.0f);
  EXPECT_EQ(Active(), game::kStartSceneName);
  EXPECT_TRUE(Shown("PrivacyPanel"));
  EXPECT_FALSE(Shown("StartImage"));
  h.runtime.Find("AgreeButton")->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(h.runtime.save().GetInt(game::savekeys::kGDPRConsentAd), 1);
  h.RunSeconds(8.9f);
  EXPECT_EQ(Active(), game::kStartSceneName);
  EXPECT_TRUE(Shown("AssetLoading")) << "the game picture is on";
  EXPECT_TRUE(h.RunUntil([&] { return Active() == game::kMainMenuSceneName; }, 20));
}

enum class Hands { Pointer, Touch, Keyboard, Gamepad };

// Frames, with the consent service's thread given time to answer, until `done` holds.
bool Settles(testing_support::Harness& h, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    h.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The consent form opens over the start scene once the flow runs, and each kind of input
// answers it: the pointer and a finger on its consent button, Return and the pad's A on the
// button that has the focus, its first.
TEST(StartSceneConsent, TheConsentFormIsAPanelThatEveryKindOfInputAnswers) {
  for (Hands hands : {Hands::Pointer, Hands::Touch, Hands::Keyboard, Hands::Gamepad}) {
    SCOPED_TRACE(static_cast<int>(hands));
    StartGame game;
    testing_support::Harness& h = game.h;
    h.runtime.scenes().LoadScene(game::kStartBuildIndex);
    h.RunFrames(2);
    auto* consent = game::GDPRS::instance();
    ASSERT_NE(consent, nullptr);
    int inits = 0;
    consent->initAds = [&inits] { ++inits; };
    consent->SetEnabled(true);  // as on the first frame the device is online
    ASSERT_TRUE(Settles(h, [&] { return h.runtime.Find("ConsentFormPanel") != nullptr; }));
    h.RunFrames(2);  // laid out, and the focus on its first button
    auto& input = *h.runtime.GetModule<platform::Input>();
    const platform::Rect rect =
        platform::RectTransform::ScreenRectOf(*h.runtime.Find("ConsentButton"));
    const platform::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const std::function<void(bool)> press[] = {
        [&](bool down) { input.SetPointer(centre, down); },
        [&](bool down) { down ? input.TouchDown(1, centre) : input.TouchUp(1, centre); },
        [&](bool down) { input.SetKey(platform::Key::Return, down); },
        [&](bool down) { input.SetGamepadButton(1, platform::GamepadButton::A, down); },
    };
    input.ConnectGamepad(1, "pad");
    press[static_cast<int>(hands)](true);
    h.RunFrames(1);
    press[static_cast<int>(hands)](false);
    h.RunFrames(1);
    input.DisconnectGamepad(1);
    EXPECT_EQ(h.runtime.Find("ConsentFormPanel"), nullptr) << "answered";
    ASSERT_TRUE(Settles(h, [&] { return inits == 1; }));
    EXPECT_EQ(h.runtime.GetModule<platform::sdk::ConsentSdk>()->consentStatus(),
              platform::sdk::ConsentStatus::Obtained);
  }
}

// In the menu, where the region needs privacy options, the privacy button shows and opens the
// service's options form on the same panel; it can be pressed again after the form closes.
TEST(StartSceneConsent, TheMenusPrivacyButtonOpensThePrivacyOptionsForm) {
  StartGame game;
  testing_support::Harness& h = game.h;
  h.runtime.save().SetInt(game::savekeys::kGDPRConsentAd, 1);
  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  h.RunFrames(2);
  int inits = 0;
  game::GDPRS::instance()->initAds = [&inits] { ++inits; };
  game::GDPRS::instance()->SetEnabled(true);
  ASSERT_TRUE(Settles(h, [&] { return h.runtime.Find("ConsentFormPanel") != nullptr; }));
  h.runtime.Find("DoNotConsentButton")->GetComponent<platform::Button>()->Click();
  ASSERT_TRUE(Settles(h, [&] { return inits == 1; }));
  ASSERT_TRUE(h.RunUntil([&] { return h.runtime.Find("MenuPrivacyButton") != nullptr; }, 1000));
  auto* button = h.runtime.Find("MenuPrivacyButton")->GetComponent<platform::Button>();
  ASSERT_TRUE(button->IsInteractable());
  button->Click();
  ASSERT_TRUE(Settles(h, [&] { return h.runtime.Find("ConsentFormPanel") != nullptr; }));
  EXPECT_EQ(h.runtime.Find("ConsentFormPanel")
                ->transform()
                .Find("Title")
                ->gameObject()
                .GetComponent<platform::Text>()
                ->text,
            game::ConsentFormPanel::kOptionsTitle);
  h.runtime.Find("CloseConsentButton")->GetComponent<platform::Button>()->Click();
  button->interactable = false;
  EXPECT_TRUE(Settles(h, [&] { return button->interactable; })) << "refreshed after the form";
  EXPECT_TRUE(game.h.log->ErrorLines().empty());
}

// Where the device has the ad SDK, the start scene's lasting object carries the ad manager,
// the consent flow and Ads_Active: once online, the consent flow starts the manager, which
// goes on into the menu. Without the SDK the object has no ad manager and nothing starts.
TEST(StartSceneAds, TheAdManagerSitsOnTheStartScenesLastingObjectWhereTheSdkIs) {
  for (const bool sdk : {true, false}) {
    SCOPED_TRACE(sdk ? "with the ad SDK" : "without the ad SDK");
    testing_support::ResetAdStatics();
    StartGame game(platform::sdk::SdkBehaviour{});  // no consent form to answer
    testing_support::Harness& h = game.h;
    h.runtime.GetModule<platform::Network>()->SetReachabilityOverride(
        platform::Reachability::ReachableViaLocalAreaNetwork);
    if (sdk) {
      platform::sdk::MobileAdsSettings settings;
      settings.timeFactor = 1e-3;
      h.runtime.AddModule<platform::sdk::MobileAds>(h.runtime, settings);
    }
    h.runtime.save().SetInt(game::savekeys::kGDPRConsentAd, 1);
    h.runtime.scenes().LoadScene(game::kStartBuildIndex);
    ASSERT_TRUE(h.RunUntil([&] { return game.Active() == game::kMainMenuSceneName; }, 1200));
    platform::GameObject* lasting = h.runtime.Find(game::kAdsObjectName);
    ASSERT_NE(lasting, nullptr);
    ASSERT_NE(lasting->GetComponent<game::GDPRS>(), nullptr);
    auto* manager = lasting->GetComponent<game::AdmobAdsManager>();
    EXPECT_EQ(manager != nullptr, sdk);
    EXPECT_EQ(lasting->GetComponent<game::Ads_Active>() != nullptr, sdk);
    if (sdk) {
      EXPECT_EQ(game::AdmobAdsManager::Instance.get(), manager);
      EXPECT_TRUE(manager->enabled()) << "switched on once online";
      EXPECT_TRUE(Settles(h, [&] { return manager->isAdmobInitialized; }));
    } else {
      EXPECT_EQ(game::MediationHandler::AdManager(), nullptr);
      EXPECT_FALSE(lasting->GetComponent<game::GDPRS>()->enabled()) << "the flow never starts";
    }
    EXPECT_TRUE(h.log->ErrorLines().empty());
  }
  testing_support::ResetAdStatics();
}

}  // namespace
